#pragma once
// AutoUpdateWindow "自动更新行为设定": the sources, zones, remarks, interval, runs and output
// picture of the automatic update, and its start and stop buttons. Not modal; hiding keeps it
// (and a run going on), only the close button's confirmation destroys it, and none of its
// values is saved. Its timer runs RunAutoUpdateCycle: 2 s after Start, then the chosen minutes
// after each cycle has ended, a counted number of times or without end.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "windows/draw/auto_update_cycle.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vantorel {

class WindowTexts;

// What the window needs of the main window; each may be empty.
struct AutoUpdateWindowHooks {
  // The five main-menu items and the three zoom controls a started run keeps disabled.
  std::function<void(bool enabled)> set_main_controls_enabled;
  // Runs a cycle as a guarded drawing run (an exit meanwhile waits for it, drops are refused);
  // false when another run is active. Empty: the cycle runs directly.
  std::function<bool(const std::function<void()>& cycle)> run_guarded;
  // The cycle's own hooks; an empty run_slot runs the b-deck window's automatic mode with
  // every transfer on a worker while this thread keeps handling events.
  AutoCycleHooks cycle;
};

class AutoUpdateWindow : public QDialog {
  Q_OBJECT
 public:
  AutoUpdateWindow(QWidget* parent, AutoUpdateWindowHooks hooks);
  ~AutoUpdateWindow() override;

  // Size and place over `centre_over`, the sources from the settings, the output path, stopped.
  void OnAutoUpdateWindowCreated(QWidget* centre_over);
  void ApplyAutoUpdateWindowLanguage();

  // Start refuses an interval the timer cannot count (below 0 or above 35,791 minutes).
  void OnAutoUpdateStartClicked();
  void OnAutoUpdateStopClicked();
  void OnAutoUpdateHideClicked();
  // Disables the close button and asks, once this handler has returned, whether to close.
  void OnAutoUpdateCloseClicked();
  // The question: Yes closes (destroys) the window unless a run is started.
  void ConfirmCloseAutoUpdate();
  void OnAutoUpdateBrowseClicked();
  void OnAutoUpdateTimerTick();
  void OnAutoUpdateUnlimitedToggled(bool checked);
  void OnAutoUpdateSaveImageToggled(bool checked);
  void OnAutoUpdateOutputPathChanged(const QString& text);

  // Started: Start was pressed and neither Stop nor the last counted cycle has ended it.
  bool Started() const;
  bool CycleRunning() const { return cycle_running_; }
  int RunCount() const { return run_count_; }  // AutoUpdateRunCount
  const AutoCycleReport& LastCycle() const { return last_cycle_; }
  // What a cycle started now would use.
  AutoCycleSettings CycleSettings() const;
  // The save dialog's file name (follows the path box).
  const std::string& DialogFileName() const { return dialog_file_name_; }

  QGroupBox* 分组框1 = nullptr;  // sources
  QLabel* 标签1 = nullptr;
  QComboBox* 组合框1 = nullptr;  // DAT source
  QLabel* 标签2 = nullptr;
  QComboBox* 组合框2 = nullptr;  // FST source
  QLabel* 标签5 = nullptr;
  QLineEdit* 编辑框4 = nullptr;  // DAT zone, hours
  QLabel* 标签7 = nullptr;
  QLineEdit* 编辑框6 = nullptr;  // local zone, hours
  QGroupBox* 分组框2 = nullptr;  // remarks
  QCheckBox* 选择框1 = nullptr;  // template remarks
  QCheckBox* 选择框2 = nullptr;  // storm labels and time
  QGroupBox* 分组框3 = nullptr;  // general
  QLabel* 标签3 = nullptr;
  QLineEdit* 编辑框1 = nullptr;  // interval, minutes
  QLabel* 标签4 = nullptr;
  QLineEdit* 编辑框2 = nullptr;  // number of runs
  QCheckBox* 选择框3 = nullptr;  // unlimited
  QGroupBox* 分组框4 = nullptr;  // output
  QCheckBox* 选择框4 = nullptr;  // export the picture
  QLineEdit* 编辑框3 = nullptr;  // output path
  QPushButton* 按钮4 = nullptr;  // browse
  QPushButton* 按钮1 = nullptr;  // hide
  QPushButton* 按钮5 = nullptr;  // close
  QPushButton* 按钮2 = nullptr;  // stop
  QPushButton* 按钮3 = nullptr;  // start
  QTimer* 时钟1 = nullptr;

 protected:
  // OnAutoUpdateWindowCloseQuery: the frame's close only hides the window.
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetStartedControls(bool started);
  void ShowTitle();
  void SetTimerInterval(int milliseconds);

  AutoUpdateWindowHooks hooks_;
  std::unique_ptr<WindowTexts> texts_;
  std::string dialog_title_;
  std::string dialog_filter_;
  std::string dialog_file_name_;
  AutoCycleReport last_cycle_;
  int run_count_ = 0;
  bool started_ = false;
  bool cycle_running_ = false;
};

// The window while it exists, else null.
AutoUpdateWindow* AutoUpdateWindowInstance();

// The menu command "&A.自动更新（F12）": shows the window again when it exists (also when it
// was only hidden), else creates it over `main_window` and shows it.
AutoUpdateWindow* ShowAutoUpdateWindow(QWidget* main_window, const AutoUpdateWindowHooks& hooks);

}  // namespace vantorel
