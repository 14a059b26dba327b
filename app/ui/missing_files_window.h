#pragma once
// MissingFilesWindow: lists the required files of the program folder that are missing. At
// start-up it stays up only when an important file is missing; opened from the menu it always
// shows its findings.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/startup.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vantorel {

class WindowTexts;

class MissingFilesWindow : public QWidget {
  Q_OBJECT
 public:
  MissingFilesWindow();
  ~MissingFilesWindow() override;

  // The creation handler: runs the check and decides what follows.
  void OnMissingFilesWindowCreated();
  void ContinueAfterFileCheck();     // "继续运行"
  void OnMissingFilesExitClicked();  // "退出程序"
  void OnMissingFilesListDoubleClicked();
  void ApplyMissingFilesWindowLanguage();

  FileCheckOutcome Outcome() const { return outcome_; }
  QListWidget* List() const { return missing_list_; }
  QLabel* CountLabel() const { return count_label_; }
  QPushButton* ContinueButton() const { return continue_button_; }
  QPushButton* ExitButton() const { return exit_button_; }

  // Ends the program for the exit button; tests replace it. Default: at once, nothing saved.
  std::function<void(int)> end_program;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* headline_label_ = nullptr;
  QListWidget* missing_list_ = nullptr;
  QLabel* count_label_ = nullptr;
  QPushButton* continue_button_ = nullptr;
  QPushButton* exit_button_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  FileCheckOutcome outcome_ = FileCheckOutcome::kContinueAtOnce;
  bool finished_ = false;
};

// The file name of the window toolkit's widgets library this program runs with.
std::string ToolkitLibraryName();

// Loads the window, not modal and without a parent, and runs its creation handler. At start-up
// with nothing important missing it hands over at once and is gone by the next event loop turn.
QPointer<MissingFilesWindow> LoadMissingFilesWindow();

}  // namespace vantorel
