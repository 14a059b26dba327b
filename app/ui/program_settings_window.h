#pragma once
// ProgramSettingsWindow (title "程序设置"): the drawing options of the main window's settings
// menu, the display scale, the show-map switch and the eleven menu colours on one window,
// with a roll-up list of nine pages. It holds no option of its own: it copies the main menu's
// captions and check marks when it opens and applies them by running the same commands.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/program_settings.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

namespace vantorel {

class ColourSwatchButton;
class MainMenu;
class WindowTexts;

// What the window runs of the main window.
struct ProgramSettingsHooks {
  std::function<void()> view_mode_settings;  // the main menu's "&S.模式设置" command
  std::function<void()> draw_grid_now;       // "&N.立刻标记"
  std::function<void()> terrain_method;      // the map-drawing-method window, modal over the main window
  std::function<void()> apply_menu_style;    // ApplyMenuStyle on the main window's menu bar
};

class ProgramSettingsWindow : public QDialog {
  Q_OBJECT
 public:
  ProgramSettingsWindow(const MainMenu& menu, ProgramSettingsHooks hooks, QWidget* parent = nullptr);
  ~ProgramSettingsWindow() override;

  // Client 400 x 240 centred over `centre_over`, everything copied from the main menu, on the
  // page of settings_start_page (then reset to -1).
  void OnProgramSettingsWindowCreated(QWidget* centre_over);
  void ApplyProgramSettingsWindowLanguage();
  void OnProgramSettingsBarItemClicked(int item);
  void OnProgramSettingsZoomSliderChanged();
  void OnProgramSettingsColourItemSelected();
  void OnProgramSettingsColourPicked(std::uint32_t colour);
  void OnProgramSettingsSliderColourChanged();
  void OnProgramSettingsOkClicked();
  void OnProgramSettingsCancelClicked();
  void OnProgramSettingsApplyClicked();
  void OnProgramSettingsRevertAllClicked();
  void OnProgramSettingsTerrainMethodClicked();
  void reject() override;  // Escape: the same as "取消"

  // The controls, for tests.
  QStackedWidget* Pages() const { return pages_; }
  QListWidget* RollUp() const { return roll_up_; }
  QRadioButton* OptionRadio(OptionGroup group, int item) const;
  QCheckBox* AutoMarkBox() const { return auto_mark_; }
  QCheckBox* ShowMapBox() const { return show_map_; }
  QSlider* ZoomSlider() const { return zoom_slider_; }
  QLabel* ZoomText() const { return zoom_text_; }
  QComboBox* ColourList() const { return colour_list_; }
  ColourSwatchButton* ColourPicker() const { return colour_picker_; }
  QSlider* ColourSlider(int channel) const { return colour_sliders_[static_cast<std::size_t>(channel)]; }
  QLabel* HexText() const { return hex_text_; }
  QPushButton* ViewModeButton() const { return view_mode_button_; }
  QPushButton* GridNowButton() const { return grid_now_button_; }
  QPushButton* TerrainMethodButton() const { return terrain_button_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* RevertAllButton() const { return revert_all_; }
  QPushButton* ApplyAllButton() const { return apply_all_; }
  bool ScaleSettingsChanged() const { return form_.scale_changed; }
  const ProgramSettingsForm& Form() const { return form_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildPages();
  QVBoxLayout* AddPage(QGroupBox*& group);
  void BuildEmptyPage();
  // One page of the stack; `page` is its place in the roll-up list.
  void BuildOptionGroupPage(int page, QGroupBox* group, QVBoxLayout* layout);
  void BuildGridPage(int page, QGroupBox* group, QVBoxLayout* layout);
  void BuildZoomPage(int page, QGroupBox* group, QVBoxLayout* layout);
  void BuildColourPage(int page, QGroupBox* group, QVBoxLayout* layout);
  void BuildOtherPage(int page, QGroupBox* group, QVBoxLayout* layout);
  void BuildRollUp();
  void CopyFromMainMenu();
  void MarkSettingsModified();
  void ShowSchemeColour();
  void ShowZoomSliderText();
  void SyncZoomSlider();
  void ReadControls();
  bool Modified() const;

  const MainMenu& menu_;
  ProgramSettingsHooks hooks_;
  ProgramSettingsForm form_;
  bool loading_ = false;  // controls being filled: not a change of the user's
  bool closing_ = false;

  QStackedWidget* pages_ = nullptr;
  QGroupBox* roll_up_box_ = nullptr;
  QListWidget* roll_up_ = nullptr;
  QGroupBox* empty_group_ = nullptr;
  QLabel* empty_text_ = nullptr;
  std::array<QGroupBox*, 9> page_groups_{};
  std::array<std::vector<QRadioButton*>, 5> option_radios_;
  QCheckBox* auto_mark_ = nullptr;
  QCheckBox* show_map_ = nullptr;
  QSlider* zoom_slider_ = nullptr;
  QLabel* zoom_text_ = nullptr;
  QLabel* colour_list_caption_ = nullptr;
  QComboBox* colour_list_ = nullptr;
  ColourSwatchButton* colour_picker_ = nullptr;
  QLabel* adjust_caption_ = nullptr;
  std::array<QLabel*, 3> colour_slider_captions_{};
  std::array<QSlider*, 3> colour_sliders_{};
  QLabel* hex_text_ = nullptr;
  QPushButton* view_mode_button_ = nullptr;
  QPushButton* grid_now_button_ = nullptr;
  QPushButton* terrain_button_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* revert_all_ = nullptr;
  QPushButton* apply_all_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Opens the window modally over `parent` and returns when it is closed.
void RunProgramSettingsWindow(const MainMenu& menu, const ProgramSettingsHooks& hooks, QWidget* parent);

}  // namespace vantorel
