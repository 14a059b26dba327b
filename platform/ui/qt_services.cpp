#include "platform/ui/qt_services.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QWindow>
#include <memory>

#include "platform/ui/qt_text.h"

namespace vantorel {

namespace {

std::string S(const QString& s) { return s.toUtf8().toStdString(); }

struct ButtonChoice {
  QMessageBox::StandardButton button;
  MsgResult result;
};

std::vector<ButtonChoice> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
      return {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel: return {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
      return {{QMessageBox::Abort, MsgResult::Abort}, {QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Ignore, MsgResult::Ignore}};
  }
  return {{QMessageBox::Ok, MsgResult::Ok}};
}

}  // namespace

// The box belongs to the window the user works in (a secondary window asking its own
// question), else to the owner; it is raised once shown, since without a window manager
// nothing else would put it above the main window.
QWidget* QtServices::MessageOwner() const {
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isVisible() && active->windowType() != Qt::Popup) return active;
  return owner_;
}

MsgResult QtServices::MessageBox(const MessageRequest& request) {
  QMessageBox box(MessageOwner());
  // Outside texts (file names, translations, server replies) are never taken as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(Q(request.text));
  box.setWindowTitle(Q(request.caption));
  switch (request.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  const auto choices = ButtonsOf(request.buttons);
  QMessageBox::StandardButtons all;
  for (const auto& choice : choices) all |= choice.button;
  box.setStandardButtons(all);
  if (request.default_button >= 0 && request.default_button < static_cast<int>(choices.size())) {
    box.setDefaultButton(choices[static_cast<std::size_t>(request.default_button)].button);
  }
  box.show();
  box.raise();
  box.activateWindow();
  const int answer = box.exec();
  for (const auto& choice : choices) {
    if (answer == choice.button) return choice.result;
  }
  // Closing the box counts as its cancelling button, or the only one.
  for (const auto& choice : choices) {
    if (choice.result == MsgResult::Cancel || choice.result == MsgResult::No) return choice.result;
  }
  return choices.front().result;
}

std::optional<std::string> QtServices::InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(owner_, Q(title), Q(prompt), QLineEdit::Normal, Q(initial), &ok);
  if (!ok) return std::nullopt;
  return S(text);
}

namespace {
// The descriptions carry their patterns where the language file wants them; the patterns
// appended for filtering (platform/dialog_filter.h) are not shown a second time.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::HideNameFilterDetails;
}  // namespace

std::vector<std::string> QtServices::OpenFileDialog(const FileDialogRequest& request) {
  std::vector<std::string> out;
  if (request.multi_select) {
    for (const QString& f : QFileDialog::getOpenFileNames(owner_, Q(request.title), Q(request.folder),
                                                          Q(request.filter), nullptr, kFileDialogOptions)) {
      out.push_back(S(f));
    }
  } else {
    const QString f = QFileDialog::getOpenFileName(owner_, Q(request.title), Q(request.folder), Q(request.filter),
                                                   nullptr, kFileDialogOptions);
    if (!f.isEmpty()) out.push_back(S(f));
  }
  return out;
}

std::optional<std::string> QtServices::SaveFileDialog(const FileDialogRequest& request) {
  QString start = Q(request.folder);
  if (!request.file_name.empty()) start = start.isEmpty() ? Q(request.file_name) : start + "/" + Q(request.file_name);
  const QString f =
      QFileDialog::getSaveFileName(owner_, Q(request.title), start, Q(request.filter), nullptr, kFileDialogOptions);
  if (f.isEmpty()) return std::nullopt;
  return S(f);
}

std::optional<std::string> QtServices::FolderDialog(const std::string& title, const std::string& folder) {
  const QString f = QFileDialog::getExistingDirectory(owner_, Q(title), Q(folder));
  if (f.isEmpty()) return std::nullopt;
  return S(f);
}

std::optional<std::uint32_t> QtServices::ColourDialog(std::uint32_t initial) {
  const QColor start(static_cast<int>(initial & 0xFF), static_cast<int>((initial >> 8) & 0xFF),
                     static_cast<int>((initial >> 16) & 0xFF));
  const QColor c = QColorDialog::getColor(start, owner_);
  if (!c.isValid()) return std::nullopt;
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

void QtServices::Beep() { QApplication::beep(); }

bool QtServices::OpenDocument(const std::string& path_or_url) {
  const QString text = Q(path_or_url);
  const QUrl url(text);
  if (url.scheme() == "http" || url.scheme() == "https") return QDesktopServices::openUrl(url);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(text));
}

void QtServices::OpenFileReporting(const std::string& path, std::function<void(bool opened)> done) {
  // The desktop open reports success as soon as its opener starts, even when the opener then
  // finds no program for the file; running the opener ourselves lets its exit status tell.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (done) done(false);
    return;
  }
  // No parent: a viewer the opener still waits on at the program's end is not killed with it.
  auto* process = new QProcess();
  process->setProgram(opener);
  process->setArguments({Q(path)});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  auto report = std::make_shared<std::function<void(bool)>>(std::move(done));
  QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    if (*report) (*report)(status == QProcess::NormalExit && code == 0);
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;  // the others end in finished()
    process->deleteLater();
    if (*report) (*report)(false);
  });
  process->start();
}

bool QtServices::StartProgram(const std::string& executable, const std::vector<std::string>& args) {
  QStringList list;
  for (const auto& a : args) list << Q(a);
  return QProcess::startDetached(Q(executable), list);
}

void QtServices::Alert() {
  if (owner_) QApplication::alert(owner_);
}

void QtServices::StopAlert() {
  // QWindow clears its alert state only through this private slot (its timed alerts use it);
  // it is in the meta-object, so it is reached by name. Unknown to a future Qt: nothing happens.
  if (owner_ && owner_->windowHandle() != nullptr) {
    QMetaObject::invokeMethod(owner_->windowHandle(), "_q_clearAlert", Qt::DirectConnection);
  }
}

void QtServices::DrawingPause(int milliseconds) {
  // Keeps the window responsive between fixes: handle what is pending, then sleep in short
  // steps until the pause is over.
  QElapsedTimer timer;
  timer.start();
  while (true) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const qint64 left = milliseconds - timer.elapsed();
    if (left <= 0) break;
    QThread::msleep(static_cast<unsigned long>(left < 2 ? left : 2));
  }
}

std::int64_t QtServices::MonotonicMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

std::int64_t QtServices::WallClockSeconds() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace vantorel
