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

  QLabel* CountLabel() const { return 标签1; }
  QRadioButton* SaveEachRadio() const { return 单选框1; }
  QRadioButton* MergeSaveRadio() const { return 单选框2; }
  QRadioButton* MergeNoSaveRadio() const { return 单选框3; }
  QRadioButton* TrackAreaRadio() const { return 单选框4; }
  QRadioButton* LatestPositionRadio() const { return 单选框5; }
  QPushButton* StartButton() const { return 按钮1; }
  QPushButton* SkipButton() const { return 按钮2; }
  QPushButton* ExitButton() const { return 按钮3; }

  // Ends the program for the exit button and the close box; tests replace it. Default: at once
  // with code 0, nothing saved (the main window never existed).
  std::function<void(int)> end_program;
  // Loads the main window (LoadMainWindow); tests may replace it.
  std::function<void()> load_main_window;

 protected:
  void closeEvent(QCloseEvent* event) override;  // OnCommandLineWindowCloseQuery

 private:
  void GoOn(BatchMode mode, BatchImageKind kind);

  QLabel* 标签1 = nullptr;
  QFrame* 外形框2 = nullptr;
  QRadioButton* 单选框1 = nullptr;
  QRadioButton* 单选框2 = nullptr;
  QRadioButton* 单选框3 = nullptr;
  QPushButton* 按钮1 = nullptr;
  QPushButton* 按钮2 = nullptr;
  QPushButton* 按钮3 = nullptr;
  QFrame* 外形框1 = nullptr;
  QRadioButton* 单选框4 = nullptr;
  QRadioButton* 单选框5 = nullptr;
  QLabel* 标签2 = nullptr;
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
