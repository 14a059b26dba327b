#include "app/ui/version_check_command.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>

#include "app/startup.h"
#include "app/ui/main_menu.h"
#include "platform/ui/qt_text.h"
#include "state/globals.h"

namespace vantorel {

namespace {

std::string OwnVersion() {
  const std::string& version = Globals().program_version;
  return version.empty() ? BuiltProgramVersion() : version;
}
}  // namespace

VersionCheckCommand::VersionCheckCommand(QMainWindow& window, QAction& item)
    : QObject(&window), window_(&window), item_(&item) {
  setObjectName(QStringLiteral("VersionCheckCommand"));
  // The program may end without deleting its main window: the worker is joined either way.
  connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { StopWorker(); });
}

VersionCheckCommand::~VersionCheckCommand() { StopWorker(); }

void VersionCheckCommand::StopWorker() {
  closing_ = true;
  worker_.Stop();
}

void VersionCheckCommand::OnMainMenuCheckNewVersion() {
  if (checking_ || closing_) return;
  // Read here: settings belong to the user-interface thread.
  const std::string host = UpdateHost();
  if (!worker_.Start(host, [this](UpdateInfo info) {
        // On the worker: `this` outlives the thread (the destructor joins it); a call still
        // queued when this object goes is dropped by Qt.
        QMetaObject::invokeMethod(
            this, [this, info = std::move(info)] { OnUpdateInfo(info); }, Qt::QueuedConnection);
      })) {
    return;
  }
  checking_ = true;
  if (item_) {
    item_->setEnabled(false);
    item_->setText(Q(CheckingNewCaption()));
  }
  if (window_) window_->setWindowTitle(Q(CheckingNewTitleText()));
}

void VersionCheckCommand::OnUpdateInfo(const UpdateInfo& info) {
  if (closing_) return;
  if (window_) window_->setWindowTitle(Q(MainTitleText()));
  const VersionCheckReport report = MakeVersionCheckReport(info, OwnVersion());
  QPointer<VersionCheckCommand> self(this);
  ShowVersionCheckReport(report);
  // The box runs its own event loop: the window may have gone meanwhile.
  if (self.isNull()) return;
  checking_ = false;
  if (item_) {
    item_->setText(Q(CheckNewCaptionAfterCheck()));
    item_->setEnabled(true);
  }
}

VersionCheckCommand* ConnectVersionCheck(QMainWindow& window, MainMenu& menu) {
  QAction* item = menu.Action("main.menu.help.check_new");
  if (item == nullptr) return nullptr;
  auto* command = new VersionCheckCommand(window, *item);
  QPointer<VersionCheckCommand> guard(command);
  menu.Connect("main.menu.help.check_new", [guard] {
    if (guard) guard->OnMainMenuCheckNewVersion();
  });
  return command;
}

}  // namespace vantorel
