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
  void ContinueAfterFileCheck();      // 按钮继续运行
  void OnMissingFilesExitClicked();   // 按钮退出程序
  void OnMissingFilesListDoubleClicked();
  void ApplyMissingFilesWindowLanguage();

  FileCheckOutcome Outcome() const { return outcome_; }
  QListWidget* List() const { return 列表框1; }
  QLabel* CountLabel() const { return 标签2; }
  QPushButton* ContinueButton() const { return 按钮继续运行; }
  QPushButton* ExitButton() const { return 按钮退出程序; }

  // Ends the program for the exit button; tests replace it. Default: at once, nothing saved.
  std::function<void(int)> end_program;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* 标签1 = nullptr;
  QListWidget* 列表框1 = nullptr;
  QLabel* 标签2 = nullptr;
  QPushButton* 按钮继续运行 = nullptr;
  QPushButton* 按钮退出程序 = nullptr;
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
