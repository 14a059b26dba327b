#pragma once
// LauncherWindow: the uninstall launcher's only window, "正在初始化，请稍后 .." and Cancel,
// shown while a worker writes the carried uninstaller to a private temporary folder and starts
// it for the installation folder. It closes (and the launcher ends) once that is done.
#include <QWidget>
#include <atomic>
#include <span>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QPushButton;

namespace vantorel {

class LauncherWindow : public QWidget {
  Q_OBJECT
 public:
  // `uninstaller`: the carried program's bytes; they must outlive the window.
  explicit LauncherWindow(std::span<const unsigned char> uninstaller);
  ~LauncherWindow() override;  // stops and joins the worker

  // The folder to uninstall (by default the launcher's own folder) and where the copy goes
  // (by default the system's temporary folder); set before OnLauncherWindowCreated.
  void SetInstallFolder(std::string folder) { install_folder_ = std::move(folder); }
  void SetCopyBaseFolder(std::string folder) { copy_base_ = std::move(folder); }

  void OnLauncherWindowCreated();  // lays the controls out and starts the worker
  void OnLauncherCancelClicked();  // "取消": ends at once, leaving no copy that was not started

  // The worker's result on the user-interface thread: the failure box when the copy could not
  // be started, then the window closes.
  void ApplyStartResult(bool started);

  bool WorkerRunning() const { return worker_.joinable(); }
  QLabel* MessageLabel() const { return message_label_; }
  QPushButton* CancelButton() const { return cancel_button_; }

 private:
  void RunUninstaller();  // the worker
  void StopWorker();

  QLabel* message_label_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  std::span<const unsigned char> uninstaller_;
  std::string install_folder_;
  std::string copy_base_;
  std::vector<std::string> environment_;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
};

}  // namespace vantorel
