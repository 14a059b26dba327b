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
  int RunCount() const { return run_count_; }  // cycles counted toward the limit
  const AutoCycleReport& LastCycle() const { return last_cycle_; }
  // What a cycle started now would use.
  AutoCycleSettings CycleSettings() const;
  // The save dialog's file name (follows the path box).
  const std::string& DialogFileName() const { return dialog_file_name_; }

  // The boxes, buttons and timer, for tests and the unattended benchmark.
  QGroupBox* SourcesGroup() const { return sources_group_; }
  QGroupBox* RemarksGroup() const { return remarks_group_; }
  QGroupBox* GeneralGroup() const { return general_group_; }
  QGroupBox* OutputGroup() const { return output_group_; }
  QComboBox* DatSourceBox() const { return dat_source_box_; }
  QComboBox* FstSourceBox() const { return fst_source_box_; }
  QLineEdit* DatZoneBox() const { return dat_zone_box_; }
  QLineEdit* LocalZoneBox() const { return local_zone_box_; }
  QCheckBox* TemplateRemarksCheck() const { return template_remarks_check_; }
  QLineEdit* IntervalBox() const { return interval_box_; }
  QLineEdit* RunsBox() const { return runs_box_; }
  QCheckBox* UnlimitedCheck() const { return unlimited_check_; }
  QCheckBox* ExportImageCheck() const { return export_image_check_; }
  QLineEdit* OutputPathBox() const { return output_path_box_; }
  QPushButton* BrowseButton() const { return browse_button_; }
  QPushButton* HideButton() const { return hide_button_; }
  QPushButton* CloseButton() const { return close_button_; }
  QPushButton* StopButton() const { return stop_button_; }
  QPushButton* StartButton() const { return start_button_; }
  QTimer* CycleTimer() const { return cycle_timer_; }

 protected:
  // The frame's close only hides the window.
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetStartedControls(bool started);
  void ShowTitle();
  void SetTimerInterval(int milliseconds);

  QGroupBox* sources_group_ = nullptr;
  QLabel* dat_source_label_ = nullptr;
  QComboBox* dat_source_box_ = nullptr;
  QLabel* fst_source_label_ = nullptr;
  QComboBox* fst_source_box_ = nullptr;
  QLabel* dat_zone_label_ = nullptr;
  QLineEdit* dat_zone_box_ = nullptr;  // hours
  QLabel* local_zone_label_ = nullptr;
  QLineEdit* local_zone_box_ = nullptr;  // hours
  QGroupBox* remarks_group_ = nullptr;
  QCheckBox* template_remarks_check_ = nullptr;
  QCheckBox* storm_remarks_check_ = nullptr;  // storm labels and time
  QGroupBox* general_group_ = nullptr;
  QLabel* interval_label_ = nullptr;
  QLineEdit* interval_box_ = nullptr;  // minutes
  QLabel* runs_label_ = nullptr;
  QLineEdit* runs_box_ = nullptr;
  QCheckBox* unlimited_check_ = nullptr;
  QGroupBox* output_group_ = nullptr;
  QCheckBox* export_image_check_ = nullptr;  // export the map picture
  QLineEdit* output_path_box_ = nullptr;
  QPushButton* browse_button_ = nullptr;
  QPushButton* hide_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* stop_button_ = nullptr;
  QPushButton* start_button_ = nullptr;
  QTimer* cycle_timer_ = nullptr;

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
