#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QUrl>

#include "app/globals.h"
#include "app/language.h"
#include "app/main_commands.h"
#include "app/main_window_creation.h"
#include "app/open_files.h"
#include "app/restart.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/ui/about_window.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/missing_files_window.h"
#include "app/ui/program_main.h"
#include "app/ui/runtime_error_alert.h"
#include "app/ui/start_window.h"
#include "app/ui/window_texts.h"
#include "build_info.h"
#include "platform/ui/qt_services.h"

namespace vantorel {

namespace {
QPointer<MainWindow> g_main_window;
}

MainWindow::MainWindow() : QMainWindow(nullptr), texts_(std::make_unique<WindowTexts>()) {
  g_main_window = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Kestrava"));
  resize(800, 600);
  menu_ = new MainMenu(this);

  MainCommandHooks& hooks = CommandHooks();
  hooks.close_main_window = [this] { close(); };
  hooks.options_changed = [this] { menu_->SyncFromOptions(); };
  hooks.set_top_menus_enabled = [this](bool enabled) { menu_->SetTopMenusEnabled(enabled); };
  OpenFileHooks& open = OpenHooks();
  open.set_open_enabled = [this](bool enabled) { menu_->Action("main.menu.file.open")->setEnabled(enabled); };
  open.focus_main_window = [this] { activateWindow(); };

  menu_->Connect("main.menu.window.fullscreen", [this] { ToggleFullScreen(); });
  menu_->Connect("main.menu.help.appinfo", [] { ShowAboutWindow(); });
  menu_->Connect("main.menu.tool.other.lost_check", [] { LoadMissingFilesWindow(); });

  texts_->AddWindowTitle(this, "main.title");
  menu_->AddTexts(*texts_);
  ApplyOnFirstActivation(this, [this] { ApplyMainWindowLanguage(); });
}

MainWindow::~MainWindow() {
  // Hooks into a window that is gone would be dangling.
  CommandHooks() = MainCommandHooks{};
  OpenHooks() = OpenFileHooks{};
  if (QtServices* services = ProgramQtServices()) services->SetOwner(nullptr);
}

void MainWindow::ApplyMainWindowLanguage() { texts_->Apply(); }

bool MainWindow::OnMainWindowCreated() {
  CreationSteps steps;
  steps.register_runtime_error = [this] {
    InstallRuntimeErrorAlert();
    if (QtServices* services = ProgramQtServices()) services->SetOwner(this);
  };
  steps.status_line = WriteStartStatus;
  steps.restart_program = RestartProgram;
  steps.end_program = [](int code) { EndProgramAtOnce(code); };
  steps.register_drop_target = [this] { setAcceptDrops(true); };
  steps.show_options = [this] { menu_->SyncFromOptions(); };
  steps.show_fault_notice = [this] { ShowFaultNoticeIfNeeded(this); };
  steps.process_events = [] { QApplication::processEvents(QEventLoop::AllEvents, 1); };
  steps.close_start_window = CloseStartWindow;
  return RunMainWindowCreation(steps, BuiltProgramVersion(), VANTOREL_CONTACT_ADDRESS) == CreationOutcome::kRunning;
}

void MainWindow::ToggleFullScreen() {
  QAction* item = menu_->Action("main.menu.window.fullscreen");
  if (!(windowFlags() & Qt::FramelessWindowHint)) {
    saved_window_state_ = windowState();
    setWindowFlag(Qt::FramelessWindowHint, true);
    const QRect screen = this->screen() != nullptr ? this->screen()->geometry() : QRect(0, 0, 800, 600);
    setWindowState(Qt::WindowNoState);
    setGeometry(0, 0, screen.width(), screen.height());
    show();
    item->setChecked(true);
  } else {
    setWindowFlag(Qt::FramelessWindowHint, false);
    setWindowState(saved_window_state_);
    show();
    item->setChecked(false);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (Globals().queue_run_active) {
    // The run is drawing on this window: let it unwind first, then close.
    RequestExit(ExitKind::kExit);
    event->ignore();
    return;
  }
  SaveSettingsAndExit();
  event->accept();
}

void MainWindow::SaveSettingsAndExit() {
  if (saved_) return;
  saved_ = true;
  setWindowTitle(QString::fromStdString(SavingSettingsTitle()));
  // The map area (its canvas position) and the form theme arrive with the map view.
  SaveSettingsForExit(CanvasPosition{}, {});
  setWindowTitle(QString::fromStdString(ExitingTitle()));
  if (Globals().restart_requested) RestartProgram();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Only local files; anything else would become a bogus path.
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
  if (!paths.empty()) OnMainFilesDropped(paths);
}

MainWindow* MainWindowInstance() { return g_main_window.data(); }

MainWindow* LoadMainWindow() {
  auto* window = new MainWindow();
  if (!window->OnMainWindowCreated()) {
    delete window;
    return nullptr;
  }
  window->show();
  // Shown first, so the program always has a window open while the start window goes.
  CloseStartWindow();
  return window;
}

}  // namespace vantorel
