#pragma once
// CommandLineWindow: asks, before the main window opens, how to process the files given on the
// command line (each drawn and saved, all on one map saved once, all on one map not saved, or
// not drawn at all); the batch run then happens at the end of the main window's creation.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "state/options.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vantorel {

class MainWindow;
class WindowTexts;

class CommandLineWindow : public QWidget {
  Q_OBJECT
 public:
  CommandLineWindow();
  ~CommandLineWindow() override;

  // The creation handler: false (and the window is on its way out) when no path is queued.
  bool OnCommandLineWindowCreated();
  void OnCommandLineSaveEachSelected();
  void OnCommandLineMergeSaveSelected();
  void OnCommandLineMergeNoSaveSelected();
  void OnCommandLineStartClicked();
  void OnCommandLineSkipClicked();
  void OnCommandLineExitClicked();
  void ApplyCommandLineWindowLanguage();

  QLabel* CountLabel() const { return count_label_; }
  QRadioButton* SaveEachRadio() const { return save_each_radio_; }
  QRadioButton* MergeSaveRadio() const { return merge_save_radio_; }
  QRadioButton* MergeNoSaveRadio() const { return merge_no_save_radio_; }
  QRadioButton* TrackAreaRadio() const { return track_area_radio_; }
  QRadioButton* LatestPositionRadio() const { return latest_position_radio_; }
  QPushButton* StartButton() const { return start_button_; }
  QPushButton* SkipButton() const { return skip_button_; }
  QPushButton* ExitButton() const { return exit_button_; }

  // Ends the program for the exit button and the close box; tests replace it. Default: at once
  // with code 0, nothing saved (the main window never existed).
  std::function<void(int)> end_program;
  // Loads the main window (LoadMainWindow); tests may replace it.
  std::function<void()> load_main_window;

 protected:
  void closeEvent(QCloseEvent* event) override;  // OnCommandLineExitClicked, as "取消"

 private:
  void GoOn(BatchMode mode, BatchImageKind kind);

  QLabel* count_label_ = nullptr;
  QFrame* mode_frame_ = nullptr;
  QRadioButton* save_each_radio_ = nullptr;
  QRadioButton* merge_save_radio_ = nullptr;
  QRadioButton* merge_no_save_radio_ = nullptr;
  QPushButton* start_button_ = nullptr;
  QPushButton* skip_button_ = nullptr;
  QPushButton* exit_button_ = nullptr;
  QFrame* image_kind_frame_ = nullptr;
  QRadioButton* track_area_radio_ = nullptr;
  QRadioButton* latest_position_radio_ = nullptr;
  QLabel* hint_label_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  bool finished_ = false;
};

// The command-line window while it exists, else null.
CommandLineWindow* CommandLineWindowInstance();

// Loads the window, not modal and without a parent, and runs its creation handler.
QPointer<CommandLineWindow> LoadCommandLineWindow();

// The batch run of the main window's creation, on `window`.
void RunCommandLineBatchOn(MainWindow& window);

}  // namespace vantorel
