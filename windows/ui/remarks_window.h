#pragma once
// RemarksWindow ("备注标记"): the remarks files of the folder "Remarks", their items with
// check marks, the selected item's text, position, size and colour, and the button that writes
// the checked items on the map canvas. The handlers call RemarksEditor; this class only shows
// its state. The window is modal, opened from "&R.备注标记（F4）".
#include <QDialog>
#include <functional>
#include <memory>

#include "windows/remarks_editor.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantorel {

class Canvas;
class WindowTexts;

class RemarksWindow : public QDialog {
  Q_OBJECT
 public:
  // Writes on `map_canvas`, which must outlive the window.
  RemarksWindow(Canvas& map_canvas, QWidget* parent = nullptr);
  ~RemarksWindow() override;

  // Client area 360 x 252 centred over `centre_over`, then RefillRemarkFiles.
  void OnRemarksWindowCreated(QWidget* centre_over);
  void ApplyRemarksWindowLanguage();

  void RefillRemarkFiles();
  void OnRemarksFileSelected(int index);
  void OnRemarksItemSelected(int index);
  void OnRemarksNewFileClicked();
  void OnRemarksNewItemClicked();
  void OnRemarksSaveItemClicked();
  void OnRemarksRevertClicked();
  void OnRemarksDeleteItemClicked();
  void OnRemarksSelectAllClicked();
  void OnRemarksUnselectAllClicked();
  void OnRemarksColourClicked();
  // An item field got the focus: Enter saves now, not draws.
  void OnRemarksFieldFocused();
  // Writes the checked items on the map with every control disabled, then closes.
  void OnRemarksDrawClicked();

  RemarksEditor& Editor() { return editor_; }
  // The fields as the boxes hold them now.
  RemarkItem TypedItem() const;

  // The controls, for the language texts and the tests.
  QLabel* file_label = nullptr;
  QComboBox* file_list = nullptr;
  QPushButton* new_file_button = nullptr;
  QGroupBox* list_group = nullptr;
  QListWidget* item_list = nullptr;
  QPushButton* select_all_button = nullptr;
  QPushButton* unselect_all_button = nullptr;
  QGroupBox* option_group = nullptr;
  QLabel* text_label = nullptr;
  QLineEdit* text_box = nullptr;
  QLabel* position_label = nullptr;
  QLineEdit* x_box = nullptr;
  QLineEdit* y_box = nullptr;
  QLabel* size_label = nullptr;
  QLineEdit* size_box = nullptr;
  QLabel* colour_label = nullptr;
  QPushButton* colour_picker = nullptr;
  QPushButton* delete_button = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* save_button = nullptr;
  QPushButton* create_button = nullptr;
  QPushButton* draw_button = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFiles();
  void ShowItems();
  void ShowChecks();
  void ShowItem();
  void SetPickerColour(std::uint32_t colour);
  void MakeSaveDefault(bool save);

  Canvas& map_canvas_;
  RemarksEditor editor_;
  std::uint32_t picked_colour_ = 0;  // 0x00BBGGRR
  std::unique_ptr<WindowTexts> texts_;
};

// Runs the window modally over `parent`. When auto_remark_file is set no window is made: that file
// is written on the map at once and the name cleared.
void RunRemarksWindow(Canvas& map_canvas, QWidget* parent);

// The menu command "&R.备注标记（F4）". In the automatic cycle (auto_remark_file set) the file is
// written on the map at once, without a window, the modal helper or any menu change; otherwise
// `run_modal` runs the window's opening inside the main window's modal helper.
void OnMainMenuRemarks(Canvas& map_canvas, QWidget* parent,
                       const std::function<void(const std::function<void()>& open_modal)>& run_modal);

}  // namespace vantorel
