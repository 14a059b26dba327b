#pragma once
// UninstallerWindow: the four-page uninstall wizard (confirm, progress, report, finish). Its
// handlers call the routines of uninstall/; the removal runs on a worker thread whose window
// changes reach the window through queued calls.
#include <QWidget>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "uninstall/tree_removal.h"
#include "uninstall/uninstall_plan.h"
#include "uninstall/uninstall_run.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace vantorel {

class UninstallerWindow : public QWidget {
  Q_OBJECT
 public:
  enum Page { kConfirmPage = 0, kProgressPage = 1, kReportPage = 2, kFinishPage = 3 };

  UninstallerWindow();
  ~UninstallerWindow() override;  // stops and joins a running worker

  // Sizes and centres the window and works out what to remove. With no argument or a refused
  // installation it shows the box and returns false: the program then ends without a change.
  bool OnUninstallerWindowCreated(const std::vector<std::string>& arguments, const UserFolders& user);

  void OnStartClicked();   // 按钮1: the progress page, then the worker
  void OnCancelClicked();  // 按钮2: ends without removing anything
  void OnNextClicked();    // 按钮3: the finish page
  void OnDoneClicked();    // 按钮4: ends
  void OnListDoubleClicked();
  void OnSearchTimerTick();

  // Unattended (a scripted removal): confirms at once and closes itself when done.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  // Reaches every removal (tests make entries undeletable with it).
  void SetRemovalVeto(RemovalVeto veto) { veto_ = std::move(veto); }

  int CurrentPage() const;
  bool WorkerRunning() const { return worker_.joinable(); }
  const UninstallPlan& Plan() const { return plan_; }

  QTabWidget* Pages() const { return 选择夹1; }
  QLabel* ConfirmLabel() const { return 标签1; }
  QPushButton* StartButton() const { return 按钮1; }
  QPushButton* CancelButton() const { return 按钮2; }
  QLabel* StatusLabel() const { return 标签3; }
  QLabel* DetailLabel() const { return 标签5; }
  QProgressBar* ProgressBar() const { return 进度条1; }
  QListWidget* FailedList() const { return 列表框1; }
  QLabel* FailedCountLabel() const { return 标签10; }
  QPushButton* NextButton() const { return 按钮3; }
  QPushButton* DoneButton() const { return 按钮4; }
  QTimer* SearchTimer() const { return 时钟1; }

  // The worker's window changes, run on the user-interface thread.
  void ApplyStatus(const QString& text);
  void ApplyDetail(const QString& text);
  void ApplySearchTimer(bool running);
  void ApplyProgressMaximum(int maximum);
  void ApplyAdvance();
  void ApplyFinish(const std::vector<std::string>& failed_paths);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void StopWorker();

  QTabWidget* 选择夹1 = nullptr;
  QLabel* 标签1 = nullptr;
  QPushButton* 按钮1 = nullptr;
  QPushButton* 按钮2 = nullptr;
  QLabel* 标签2 = nullptr;
  QGroupBox* 分组框1 = nullptr;
  QLabel* 标签3 = nullptr;
  QProgressBar* 进度条1 = nullptr;
  QLabel* 标签5 = nullptr;
  QLabel* 标签4 = nullptr;
  QLabel* 标签9 = nullptr;
  QGroupBox* 分组框2 = nullptr;
  QLabel* 标签7 = nullptr;
  QLabel* 标签8 = nullptr;
  QListWidget* 列表框1 = nullptr;
  QLabel* 标签10 = nullptr;
  QLabel* 标签6 = nullptr;
  QPushButton* 按钮3 = nullptr;
  QTimer* 时钟1 = nullptr;
  QLabel* 标签11 = nullptr;
  QLabel* 标签12 = nullptr;
  QPushButton* 按钮4 = nullptr;

  UninstallPlan plan_;
  UninstallCounters counters_;
  RemovalVeto veto_;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
  std::unique_ptr<UninstallSink> sink_;
  bool unattended_ = false;
};

}  // namespace vantorel
