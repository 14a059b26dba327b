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

  // The language files found (LanguageListItems()), item by item.
  const std::vector<LanguageListItem>& Items() const { return items_; }
  QComboBox* List() const { return language_list_; }
  QPlainTextEdit* DescriptionBox() const { return description_box_; }
  QPlainTextEdit* ExampleBox() const { return example_box_; }
  QLabel* CharsetLabel() const { return charset_label_; }
  QPushButton* SaveButton() const { return save_button_; }
  QPushButton* CloseButton() const { return close_button_; }

 private:
  void PlaceControls(int widen, int narrow);
  void FitListToItems();
  void KeepWidenedWindowOnScreen();

  QWidget* centre_over_;
  std::vector<std::function<void()>> apply_to_open_windows_;
  std::vector<LanguageListItem> items_;
  QGroupBox* info_group_ = nullptr;
  QLabel* pack_caption_ = nullptr;
  QComboBox* language_list_ = nullptr;
  QLabel* description_caption_ = nullptr;
  QPlainTextEdit* description_box_ = nullptr;
  QGroupBox* example_group_ = nullptr;
  QPlainTextEdit* example_box_ = nullptr;
  QLabel* charset_label_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  bool filling_ = false;
};

// Opens the window modally over `centre_over` and returns when it is closed.
void RunLanguageWindow(QWidget* centre_over, std::vector<std::function<void()>> apply_to_open_windows);

}  // namespace vantorel
