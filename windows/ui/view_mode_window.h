#pragma once
// ViewModeWindow (title "模式设置"): how the VKSR and WikiProject looks draw, on three tab
// pages. It writes the keys of "VKSRMode", "WikipediaMode" and "GenMode" only on OK, after
// every size has passed its check; the mark colours it edits reach the program at once on
// OK and "Settings.ini" at exit.
#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

#include "windows/view_mode_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QTabWidget;

namespace vantorel {

class ColourSwatchButton;
class WindowTexts;

class ViewModeWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ViewModeWindow(QWidget* parent = nullptr);
  ~ViewModeWindow() override;

  // Client 288 x 336 centred over `centre_over`; every control from "Settings.ini", the
  // colours from mark_colours, the page of view_mode_page in front.
  void OnViewModeWindowCreated(QWidget* centre_over);
  void ApplyViewModeWindowLanguage();
  void ShowViewModeWidthCaptions();
  void OnViewModeChangeWidthClicked();
  void OnViewModeColourItemSelected();
  void OnViewModeColourPicked(std::uint32_t colour);
  void OnViewModeOkClicked();
  void OnViewModeCancelClicked();

  // The controls, for tests and the language texts.
  QTabWidget* Tabs() const { return tabs_; }
  QRadioButton* Only00zRadio() const { return only_00z_; }
  QRadioButton* AllFixesRadio() const { return all_fixes_; }
  QComboBox* ColourList() const { return colour_list_; }
  ColourSwatchButton* ColourPicker() const { return colour_picker_; }
  QGroupBox* WideGroup() const { return wide_group_; }
  QGroupBox* NarrowGroup() const { return narrow_group_; }
  QPushButton* ChangeWidthButton() const { return change_width_; }
  // The box of "Result" element k (1..16).
  QCheckBox* FlagBox(int element) const;
  QLineEdit* PointBox() const { return point_box_; }
  QComboBox* PointUnitList() const { return point_unit_; }
  QLineEdit* LineBox() const { return line_box_; }
  QComboBox* LineUnitList() const { return line_unit_; }
  QCheckBox* VksrAntiAliasBox() const { return vksr_aa_; }
  QCheckBox* WikiAntiAliasBox() const { return wiki_aa_; }
  QCheckBox* AutoSaveBox() const { return auto_save_; }
  QCheckBox* AutoDrawBox() const { return auto_draw_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  int EditedWidthThreshold() const { return edited_width_threshold_; }
  const std::array<std::uint32_t, 7>& EditedMarkColours() const { return edited_mark_colours_; }

 private:
  QWidget* BuildVksrPage();
  QWidget* BuildWikiPage();
  QWidget* BuildGdipPage();
  ViewModeForm FormFromControls() const;
  // The narrow group's last row as high as the wide group's button, so the rows of both stay in line.
  void MatchButtonRow();

  QTabWidget* tabs_ = nullptr;
  QRadioButton* only_00z_ = nullptr;
  QRadioButton* all_fixes_ = nullptr;
  QComboBox* colour_list_ = nullptr;
  ColourSwatchButton* colour_picker_ = nullptr;
  QGroupBox* wide_group_ = nullptr;
  QGroupBox* narrow_group_ = nullptr;
  QPushButton* change_width_ = nullptr;
  QSpacerItem* button_row_ = nullptr;  // the narrow group's room under its boxes
  std::array<QCheckBox*, 16> flag_boxes_{};  // element k at index k - 1
  QLineEdit* point_box_ = nullptr;
  QComboBox* point_unit_ = nullptr;
  QLineEdit* line_box_ = nullptr;
  QComboBox* line_unit_ = nullptr;
  QCheckBox* vksr_aa_ = nullptr;
  QCheckBox* wiki_aa_ = nullptr;
  QCheckBox* auto_save_ = nullptr;
  QCheckBox* auto_draw_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;

  ViewModeForm loaded_;             // as read at opening: units nobody chose are written back as they were
  int edited_width_threshold_ = 0;  // pixels
  std::array<std::uint32_t, 7> edited_mark_colours_{};
  std::unique_ptr<WindowTexts> texts_;
};

// Opens the window modally over `parent` and returns when it is closed.
void RunViewModeWindow(QWidget* parent);

}  // namespace vantorel
