#include "uninstall/ui/launcher_window.h"

#include <unistd.h>
#include <QLabel>
#include <QPushButton>

#include "platform/program_folder.h"
#include "platform/services.h"
#include "uninstall/uninstaller_copy.h"

extern char** environ;

namespace vantorel {

LauncherWindow::LauncherWindow(std::span<const unsigned char> uninstaller)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), uninstaller_(uninstaller) {
  setGeometry(50, 50, 320, 32);
  message_label_ = new QLabel(QStringLiteral("正在初始化，请稍后 .."), this);
  message_label_->setGeometry(0, 0, 248, 24);
  cancel_button_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_button_->setGeometry(248, 0, 64, 24);
  connect(cancel_button_, &QPushButton::clicked, this, &LauncherWindow::OnLauncherCancelClicked);
}

LauncherWindow::~LauncherWindow() { StopWorker(); }

void LauncherWindow::OnLauncherWindowCreated() {
  const int w = width();
  const int h = height();
  message_label_->setGeometry(0, 0, w - 64, h);
  cancel_button_->setGeometry(w - 64, 0, 64, h);
  if (install_folder_.empty()) install_folder_ = ProgramFolder();
  if (copy_base_.empty()) copy_base_ = CopyBaseFolder(install_folder_);
  // Read here: the user-interface thread is the only one that may change the environment.
  environment_ = CopyEnvironment(environ, install_folder_);
  if (!worker_.joinable()) worker_ = std::thread([this] { RunUninstaller(); });
}

void LauncherWindow::RunUninstaller() {
  bool started = false;
  if (std::optional<UninstallerCopy> copy = WriteUninstallerCopy(uninstaller_, copy_base_, &cancel_)) {
    if (!cancel_) started = StartUninstallerCopy(*copy, install_folder_, environment_);
    // A copy that never ran is not left behind; a running one removes itself.
    if (!started) RemoveUninstallerCopy(*copy);
  }
  if (cancel_) return;
  QMetaObject::invokeMethod(
      this, [this, started] { ApplyStartResult(started); }, Qt::QueuedConnection);
}

void LauncherWindow::ApplyStartResult(bool started) {
  if (cancel_) return;                     // cancelled after the worker sent this: the window is closing already
  if (worker_.joinable()) worker_.join();  // its last act was to send this
  if (!started) {
    // The box must not hide behind a window that stays on top.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    ShowMessage("卸载程序启动失败！", "卸载失败", MsgButtons::Ok, MsgIcon::Error);
  }
  close();
}

void LauncherWindow::OnLauncherCancelClicked() {
  StopWorker();
  close();
}

void LauncherWindow::StopWorker() {
  if (!worker_.joinable()) return;
  cancel_ = true;
  worker_.join();
}

}  // namespace vantorel
