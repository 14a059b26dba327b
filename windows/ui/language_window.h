#pragma once
// LanguageWindow: picks one of the language files (or the built-in texts), shows its description
// and sample text, saves the choice and applies the new texts at once to itself and, through the
// appliers its opener hands in, to the main window and the other windows that are open.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "windows/language_choice.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vantorel {

class WindowTexts;

class LanguageWindow : public QDialog {
  Q_OBJECT
 public:
  // `centre_over`: the window it is centred over (the main window). `apply_to_open_windows`: run
  // in order after a save, once this window's own texts are applied; each does nothing when its
  // window is not open.
  LanguageWindow(QWidget* centre_over, std::vector<std::function<void()>> apply_to_open_windows);
  ~LanguageWindow() override;

  void OnLanguageWindowCreated();
  void FillLanguageList();
  void OnLanguageSelected(int index);
  void OnLanguageSaveClicked();
  void OnLanguageCloseClicked();
  void ApplyLanguageWindowLanguage();

  // LanguageStems, item by item.
  const std::vector<LanguageListItem>& Items() const { return items_; }
  QComboBox* List() const { return 组合框1; }
  QPlainTextEdit* DescriptionBox() const { return 编辑框1; }
  QPlainTextEdit* ExampleBox() const { return 编辑框2; }
  QLabel* CharsetLabel() const { return 标签3; }
  QPushButton* SaveButton() const { return 按钮1; }
  QPushButton* CloseButton() const { return 按钮2; }

 private:
  void PlaceControls(int widen, int narrow);
  void FitListToItems();

  QWidget* centre_over_;
  std::vector<std::function<void()>> apply_to_open_windows_;
  std::vector<LanguageListItem> items_;
  QGroupBox* 分组框1 = nullptr;
  QLabel* 标签1 = nullptr;
  QComboBox* 组合框1 = nullptr;
  QLabel* 标签2 = nullptr;
  QPlainTextEdit* 编辑框1 = nullptr;
  QGroupBox* 分组框2 = nullptr;
  QPlainTextEdit* 编辑框2 = nullptr;
  QLabel* 标签3 = nullptr;
  QPushButton* 按钮1 = nullptr;
  QPushButton* 按钮2 = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  bool filling_ = false;
};

// Opens the window modally over `centre_over` and returns when it is closed.
void RunLanguageWindow(QWidget* centre_over, std::vector<std::function<void()>> apply_to_open_windows);

}  // namespace vantorel
