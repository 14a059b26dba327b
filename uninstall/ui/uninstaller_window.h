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

  void OnStartClicked();   // "&Y.确定": the progress page, then the worker
  void OnCancelClicked();  // "&C.取消": ends without removing anything
  void OnNextClicked();    // "&N.下一步": the finish page
  void OnDoneClicked();    // "&O.确定": ends
  void OnListDoubleClicked();
  void OnSearchTimerTick();

  // Unattended (a scripted removal): confirms at once and closes itself when done.
  void SetUnattended(bool unattended) { unattended_ = unattended; }
  // Reaches every removal (tests make entries undeletable with it).
  void SetRemovalVeto(RemovalVeto veto) { veto_ = std::move(veto); }

  int CurrentPage() const;
  bool WorkerRunning() const { return worker_.joinable(); }
  const UninstallPlan& Plan() const { return plan_; }

  QTabWidget* Pages() const { return pages_; }
  QLabel* ConfirmLabel() const { return confirm_label_; }
  QPushButton* StartButton() const { return start_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }
  QLabel* StatusLabel() const { return status_label_; }
  QLabel* DetailLabel() const { return detail_label_; }
  QProgressBar* ProgressBar() const { return progress_bar_; }
  QListWidget* FailedList() const { return failed_list_; }
  QLabel* FailedCountLabel() const { return failed_count_label_; }
  QPushButton* NextButton() const { return next_button_; }
  QPushButton* DoneButton() const { return done_button_; }
  QTimer* SearchTimer() const { return search_timer_; }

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

  QTabWidget* pages_ = nullptr;
  QLabel* confirm_label_ = nullptr;
  QPushButton* start_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QLabel* progress_title_label_ = nullptr;
  QGroupBox* progress_box_ = nullptr;
  QLabel* status_label_ = nullptr;
  QProgressBar* progress_bar_ = nullptr;
  QLabel* detail_label_ = nullptr;
  QLabel* keep_open_label_ = nullptr;
  QLabel* report_title_label_ = nullptr;
  QGroupBox* report_box_ = nullptr;
  QLabel* report_ended_label_ = nullptr;
  QLabel* failed_list_caption_ = nullptr;
  QListWidget* failed_list_ = nullptr;
  QLabel* failed_count_label_ = nullptr;
  QLabel* list_overlay_label_ = nullptr;
  QPushButton* next_button_ = nullptr;
  QTimer* search_timer_ = nullptr;
  QLabel* finish_title_label_ = nullptr;
  QLabel* thanks_label_ = nullptr;
  QPushButton* done_button_ = nullptr;

  UninstallPlan plan_;
  UninstallCounters counters_;
  RemovalVeto veto_;
  std::atomic<bool> cancel_{false};
  std::thread worker_;
  std::unique_ptr<UninstallSink> sink_;
  bool unattended_ = false;
};

}  // namespace vantorel
