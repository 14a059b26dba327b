/*
 * A modal dialog that edits the program settings in a form copied from the main menu's captions
 * and the stored settings. A stacked widget on the left holds an empty placeholder page and then
 * one page per item of the roll-up list on the right: item i shows stacked page i + 1.
 * CopyFromMainMenu loads the form and the captions. Edits to the controls enable "恢复全部" and
 * "应用全部", and "应用全部" reads the controls back and applies the form. The loading_ flag keeps updates
 * made by the code itself from counting as edits. The closing_ flag makes sure a discard
 * confirmation is asked at most once on each close path.
 */
#include "app/ui/program_settings_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <span>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "platform/ui/qt_text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"
#include "windows/ui/colour_swatch_button.h"
#include "windows/ui/compact_window.h"

namespace vantorel {

namespace {

// The number of roll-up items; the stacked widget holds one page more for the empty placeholder.
constexpr int kPageCount = 9;

// What each page holds, in roll-up order: the five option groups (with the grid marks between
// the first two), the display scale, the menu colours and the other settings.
enum class PageKind { kOptionGroup, kGrid, kZoom, kColour, kOther };
// Option groups sit at pages 0, 2, 3, 4 and 5, the grid marks at 1, the display scale at 6, the
// menu colours at 7 and the other settings at 8.
constexpr PageKind kPageKinds[kPageCount] = {
    PageKind::kOptionGroup, PageKind::kGrid, PageKind::kOptionGroup, PageKind::kOptionGroup, PageKind::kOptionGroup,
    PageKind::kOptionGroup, PageKind::kZoom, PageKind::kColour,      PageKind::kOther,
};

// The roll-up items 0..6 are the settings menu's submenus.
constexpr const char* kPageMenus[7] = {
    "main.menu.setting.view",     "main.menu.setting.grid",  "main.menu.setting.intensity",
    "main.menu.setting.forecast", "main.menu.setting.radii", "main.menu.setting.tracking",
    "main.menu.setting.zoom",
};
// Indexed like kPageKinds; each string becomes the tooltip of one roll-up item.
constexpr const char* kPageHints[kPageCount] = {
    "切换地图上绘画的路径类型", "在地图上标记经纬度线",   "在地图上标记风速信息",
    "在地图上标记预报信息",     "在地图上绘画风圈",       "路径绘画时是否跟踪路径的定位",
    "修改地图的显示比例",       "设置应用程序的菜单颜色", "更多设置",
};
// The combo box index picks the form's menu_style entry; indexes beyond that vector's size are
// ignored where colours are read or written.
constexpr const char* kColourItems[11] = {
    "1 - 底色",           "2 - 文本颜色",    "3 - 禁止文本颜色",    "4 - 点燃颜色",
    "5 - 渐变条颜色1",    "6 - 渐变条颜色2", "7 - 菜单条点燃颜色1", "8 - 菜单条点燃颜色2",
    "9 - 点燃区边框颜色", "10 - 分隔条颜色", "11 - 菜单条背景色",
};

// A menu caption in a list item, where "&" marks nothing.
QString WithoutMnemonic(QString text) {
  // Each "&" not followed by another "&" is dropped, so "&C.菜单颜色" becomes "C.菜单颜色".
  text.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString());
  return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// An empty text when the menu has no action with that key.
QString ActionText(const MainMenu& menu, const std::string& key) {
  const QAction* action = menu.Action(key);
  return action != nullptr ? action->text() : QString();
}

QString MenuTitle(const MainMenu& menu, const std::string& key) {
  const QMenu* sub = menu.Menu(key);
  return sub != nullptr ? sub->title() : QString();
}

}  // namespace

// The dialog is built complete here but stays empty of values until OnProgramSettingsWindowCreated
// copies them in.
ProgramSettingsWindow::ProgramSettingsWindow(const MainMenu& menu, ProgramSettingsHooks hooks, QWidget* parent)
    : QDialog(parent), menu_(menu), hooks_(std::move(hooks)), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("程序设置"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  UseCompactFont(this);
  texts_->AddWindowTitle(this, "setting.title");
  BuildPages();

  ok_ = new QPushButton(QStringLiteral("确定"), this);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  revert_all_ = new QPushButton(QStringLiteral("恢复全部"), this);
  apply_all_ = new QPushButton(QStringLiteral("应用全部"), this);
  // The four buttons sit 79 pixels apart at x 84, 163, 242 and 321, each 76 wide, on the row at y
  // 212.
  int x = 84;
  for (QPushButton* button : {ok_, cancel_, revert_all_, apply_all_}) {
    button->setGeometry(x, 212, 76, 24);
    x += 79;
  }
  // Enter presses OK, which applies and closes.
  ok_->setDefault(true);
  texts_->Add(ok_, "setting.unit.ok");
  texts_->Add(cancel_, "setting.unit.cancel");
  texts_->Add(revert_all_, "setting.unit.revoke_all");
  texts_->Add(apply_all_, "setting.unit.apply_all");
  connect(ok_, &QPushButton::clicked, this, [this] { OnProgramSettingsOkClicked(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { OnProgramSettingsCancelClicked(); });
  connect(revert_all_, &QPushButton::clicked, this, [this] { OnProgramSettingsRevertAllClicked(); });
  connect(apply_all_, &QPushButton::clicked, this, [this] { OnProgramSettingsApplyClicked(); });
  ApplyOnFirstActivation(this, [this] { ApplyProgramSettingsWindowLanguage(); });
}

ProgramSettingsWindow::~ProgramSettingsWindow() = default;

void ProgramSettingsWindow::BuildPages() {
  pages_ = new QStackedWidget(this);
  pages_->setGeometry(0, 0, 280, 208);
  // Built first so that it takes stacked index 0, which places roll-up page p at index p + 1.
  BuildEmptyPage();
  // The shared zoom page index has to name the zoom page, or the creation handler would focus the
  // wrong slider.
  static_assert(kPageKinds[kSettingsZoomPage] == PageKind::kZoom);
  for (int page = 0; page < kPageCount; ++page) {
    QGroupBox*& group = page_groups_[static_cast<std::size_t>(page)];
    QVBoxLayout* layout = AddPage(group);
    switch (kPageKinds[page]) {
      case PageKind::kOptionGroup:
        BuildOptionGroupPage(page, group, layout);
        break;
      case PageKind::kGrid:
        BuildGridPage(page, group, layout);
        break;
      case PageKind::kZoom:
        BuildZoomPage(page, group, layout);
        break;
      case PageKind::kColour:
        BuildColourPage(page, group, layout);
        break;
      case PageKind::kOther:
        BuildOtherPage(page, group, layout);
        break;
    }
    layout->addStretch(1);
  }
  // Built last, because items 7 and 8 bind to page_groups_ entries filled in by the loop.
  BuildRollUp();
}

// The new group is written into the caller's slot through the reference; the returned layout is
// the group's inner one, which is where controls are added.
QVBoxLayout* ProgramSettingsWindow::AddPage(QGroupBox*& group) {
  auto* page = new QWidget(pages_);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 2, 4, 2);
  group = new QGroupBox(page);
  layout->addWidget(group);
  auto* inner = new QVBoxLayout(group);
  inner->setContentsMargins(8, 4, 8, 4);
  pages_->addWidget(page);
  return inner;
}

void ProgramSettingsWindow::BuildEmptyPage() {
  // Nothing chosen yet.
  QVBoxLayout* empty = AddPage(empty_group_);
  empty_group_->setTitle(ToCaption(Translate("setting.no_current", "当前无设置选项")));
  empty_text_ = new QLabel(QStringLiteral("单击右侧菜单显示设置选项。"), empty_group_);
  empty_text_->setWordWrap(true);
  empty->addWidget(empty_text_);
  empty->addStretch(1);
  texts_->Add(empty_group_, "setting.unit.loading");
  texts_->Add(empty_text_, "setting.unit.none");
}

void ProgramSettingsWindow::BuildOptionGroupPage(int page, QGroupBox* group, QVBoxLayout* layout) {
  // Option-group pages 0, 2, 3, 4 and 5 map to groups 0, 1, 2, 3 and 4; the grid page at 1 shifts
  // the later ones down by one.
  const std::size_t g = page == 0 ? 0 : static_cast<std::size_t>(page - 1);
  auto* buttons = new QButtonGroup(group);
  // One radio button for each of the group's menu items, whose captions they show.
  for (std::size_t item = 0; item < OptionGroupItemKeys(kAllOptionGroups[g]).size(); ++item) {
    auto* radio = new QRadioButton(group);
    buttons->addButton(radio);
    layout->addWidget(radio);
    option_radios_[g].push_back(radio);
    connect(radio, &QRadioButton::clicked, this, [this] { MarkSettingsModified(); });
  }
  // Only the first option group also gets a button, which calls the view-mode hook when one is
  // set.
  if (page == 0) {
    view_mode_button_ = new QPushButton(group);
    layout->addWidget(view_mode_button_, 0, Qt::AlignLeft);
    connect(view_mode_button_, &QPushButton::clicked, this, [this] {
      if (hooks_.view_mode_settings) hooks_.view_mode_settings();
    });
  }
}

void ProgramSettingsWindow::BuildGridPage(int /*page*/, QGroupBox* group, QVBoxLayout* layout) {
  grid_now_button_ = new QPushButton(group);
  auto_mark_ = new QCheckBox(group);
  layout->addWidget(grid_now_button_, 0, Qt::AlignLeft);
  layout->addWidget(auto_mark_);
  connect(grid_now_button_, &QPushButton::clicked, this, [this] {
    if (hooks_.draw_grid_now) hooks_.draw_grid_now();
  });
  connect(auto_mark_, &QCheckBox::clicked, this, [this] { MarkSettingsModified(); });
}

void ProgramSettingsWindow::BuildZoomPage(int /*page*/, QGroupBox* group, QVBoxLayout* layout) {
  zoom_slider_ = new QSlider(Qt::Horizontal, group);
  // A page step of 1 makes a click in the groove move one scale position.
  zoom_slider_->setRange(0, kZoomSliderLastPosition);
  zoom_slider_->setPageStep(1);
  zoom_slider_->setTickPosition(QSlider::TicksBelow);
  zoom_text_ = new QLabel(group);
  zoom_text_->setTextFormat(Qt::PlainText);
  zoom_text_->setAlignment(Qt::AlignHCenter);
  show_map_ = new QCheckBox(group);
  layout->addWidget(zoom_slider_);
  layout->addWidget(zoom_text_);
  layout->addWidget(show_map_);
  connect(zoom_slider_, &QSlider::valueChanged, this, [this] { OnProgramSettingsZoomSliderChanged(); });
  connect(show_map_, &QCheckBox::clicked, this, [this] {
    // Toggling the map marks the scale as changed even when the slider has not moved.
    form_.scale_changed = true;
    MarkSettingsModified();
  });
}

void ProgramSettingsWindow::BuildColourPage(int /*page*/, QGroupBox* group, QVBoxLayout* layout) {
  group->setTitle(QStringLiteral("&C.菜单颜色"));
  auto* grid = new QGridLayout();
  grid->setVerticalSpacing(2);
  colour_list_caption_ = new QLabel(QStringLiteral("&M.配色方案："), group);
  colour_list_ = new QComboBox(group);
  for (const char* item : kColourItems) colour_list_->addItem(Q(item));
  colour_list_caption_->setBuddy(colour_list_);
  colour_picker_ = new ColourSwatchButton(group);
  colour_picker_->setFixedWidth(40);
  adjust_caption_ = new QLabel(QStringLiteral("&A.调节颜色："), group);
  // The scheme's caption has a row of its own, so the list beside the colour button is wide
  // enough for its longest item ("11 - Menu bar background").
  grid->addWidget(colour_list_caption_, 0, 0, 1, 3);
  grid->addWidget(colour_list_, 1, 0, 1, 2);
  grid->addWidget(colour_picker_, 1, 2);
  grid->addWidget(adjust_caption_, 2, 0, 1, 3);
  const char* channels[3] = {"&Red", "&Green", "&Blue"};
  for (int c = 0; c < 3; ++c) {
    const auto k = static_cast<std::size_t>(c);
    colour_slider_captions_[k] = new QLabel(Q(channels[c]), group);
    colour_sliders_[k] = new QSlider(Qt::Horizontal, group);
    colour_sliders_[k]->setRange(0, 255);
    colour_slider_captions_[k]->setBuddy(colour_sliders_[k]);
    grid->addWidget(colour_slider_captions_[k], 3 + c, 0);
    grid->addWidget(colour_sliders_[k], 3 + c, 1, 1, 2);
    // Every slider change writes the whole colour back, so ShowSchemeColour raises loading_ while
    // it moves all three sliders.
    connect(colour_sliders_[k], &QSlider::valueChanged, this, [this] { OnProgramSettingsSliderColourChanged(); });
  }
  adjust_caption_->setBuddy(colour_sliders_[0]);
  hex_text_ = new QLabel(QStringLiteral("#000000"), group);
  hex_text_->setTextFormat(Qt::PlainText);
  grid->addWidget(hex_text_, 6, 1);
  layout->addLayout(grid);
  connect(colour_list_, &QComboBox::currentIndexChanged, this, [this] { OnProgramSettingsColourItemSelected(); });
  connect(colour_picker_, &ColourSwatchButton::colourPicked, this,
          [this](std::uint32_t colour) { OnProgramSettingsColourPicked(colour); });
  texts_->Add(colour_list_caption_, "setting.unit.color_method");
  texts_->AddListItems(colour_list_, "setting.unit.color_method.");
  texts_->Add(adjust_caption_, "setting.unit.adjust_color");
  texts_->Add(colour_slider_captions_[0], "setting.unit.R");
  texts_->Add(colour_slider_captions_[1], "setting.unit.G");
  texts_->Add(colour_slider_captions_[2], "setting.unit.B");
}

void ProgramSettingsWindow::BuildOtherPage(int /*page*/, QGroupBox* group, QVBoxLayout* layout) {
  group->setTitle(QStringLiteral("其他设置"));
  terrain_button_ = new QPushButton(group);
  layout->addWidget(terrain_button_, 0, Qt::AlignLeft);
  connect(terrain_button_, &QPushButton::clicked, this, [this] { OnProgramSettingsTerrainMethodClicked(); });
}

void ProgramSettingsWindow::BuildRollUp() {
  roll_up_box_ = new QGroupBox(this);
  roll_up_box_->setGeometry(280, 0, 120, 208);
  roll_up_box_->setToolTip(QStringLiteral("设置"));
  auto* roll_layout = new QVBoxLayout(roll_up_box_);
  roll_layout->setContentsMargins(2, 2, 2, 2);
  roll_up_ = new QListWidget(roll_up_box_);
  // A page name longer than the narrow list takes a second line rather than a sideways scroll.
  roll_up_->setWordWrap(true);
  roll_up_->setTextElideMode(Qt::ElideNone);
  roll_up_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  roll_layout->addWidget(roll_up_);
  for (int i = 0; i < kPageCount; ++i) {
    auto* item = new QListWidgetItem(roll_up_);
    item->setToolTip(Q(kPageHints[i]));
  }
  // Items 0 to 6 get their texts from menu titles in CopyFromMainMenu; items 7 and 8 have fixed
  // captions.
  roll_up_->item(7)->setText(WithoutMnemonic(QStringLiteral("&C.菜单颜色")));
  roll_up_->item(8)->setText(QStringLiteral("其他设置"));
  roll_up_->item(8)->setForeground(Qt::blue);
  connect(roll_up_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { OnProgramSettingsBarItemClicked(roll_up_->row(item)); });

  // Each hint is registered with its current tooltip and a setter, so a language change writes
  // only the tooltip.
  QGroupBox* box = roll_up_box_;
  texts_->AddHint(box, "setting.unit.roller.hint.0", box->toolTip(),
                  [box](const QString& shown) { box->setToolTip(shown); });
  QListWidget* list = roll_up_;
  for (int i = 0; i < kPageCount; ++i) {
    texts_->AddHint(list, "setting.unit.roller.hint.0." + std::to_string(i), list->item(i)->toolTip(),
                    [list, i](const QString& shown) { list->item(i)->setToolTip(shown); });
  }
  // Items 7 and 8 keep their own captions, shared with their page groups.
  for (int i = 7; i < kPageCount; ++i) {
    QGroupBox* group = page_groups_[static_cast<std::size_t>(i)];
    // The getter reads the group title; the setter keeps the group title and the roll-up text in
    // step, with the mnemonic dropped from the list.
    texts_->AddCustom(
        list, "setting.unit.roller.text.0." + std::to_string(i), [group] { return group->title(); },
        [list, group, i](const QString& text) {
          group->setTitle(text);
          list->item(i)->setText(WithoutMnemonic(text));
        });
  }
}

QRadioButton* ProgramSettingsWindow::OptionRadio(OptionGroup group, int item) const {
  // Searches the five groups for the one asked; a group not found, or an item outside its radios,
  // gives null.
  for (std::size_t g = 0; g < 5; ++g) {
    if (kAllOptionGroups[g] != group) continue;
    const auto& radios = option_radios_[g];
    return item >= 0 && item < static_cast<int>(radios.size()) ? radios[static_cast<std::size_t>(item)] : nullptr;
  }
  return nullptr;
}

void ProgramSettingsWindow::CopyFromMainMenu() {
  // Held for the whole copy, so none of the setChecked or setValue calls below counts as an edit.
  loading_ = true;
  form_ = LoadProgramSettingsForm();
  roll_up_box_->setTitle(MenuTitle(menu_, "main.menu.setting"));
  for (int page = 0; page < 7; ++page) {
    const QString caption = MenuTitle(menu_, kPageMenus[page]);
    page_groups_[static_cast<std::size_t>(page)]->setTitle(caption);
    roll_up_->item(page)->setText(WithoutMnemonic(caption));
  }
  for (std::size_t g = 0; g < 5; ++g) {
    const std::span<const char* const> keys = OptionGroupItemKeys(kAllOptionGroups[g]);
    auto& radios = option_radios_[g];
    // Qt cannot uncheck the last radio of an exclusive group; a group may have none checked.
    QButtonGroup* buttons = radios.front()->group();
    buttons->setExclusive(false);
    for (std::size_t i = 0; i < radios.size(); ++i) {
      radios[i]->setText(ActionText(menu_, keys[i]));
      // A stored value of -1, or any index past the last radio, leaves the group with nothing
      // checked.
      radios[i]->setChecked(static_cast<int>(i) == form_.groups[g]);
    }
    buttons->setExclusive(true);
  }
  view_mode_button_->setText(ActionText(menu_, "main.menu.setting.view.setting"));
  grid_now_button_->setText(ActionText(menu_, "main.menu.setting.grid.now"));
  auto_mark_->setText(ActionText(menu_, "main.menu.setting.grid.auto"));
  auto_mark_->setChecked(form_.auto_mark);
  show_map_->setText(ActionText(menu_, "main.menu.setting.zoom.display"));
  show_map_->setChecked(form_.show_map);
  terrain_button_->setText(MenuTitle(menu_, "main.menu.setting.method"));
  SyncZoomSlider();
  ShowSchemeColour();
  // Both buttons start disabled, since the form now matches what is in force.
  revert_all_->setEnabled(false);
  apply_all_->setEnabled(false);
  loading_ = false;
}

void ProgramSettingsWindow::OnProgramSettingsWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 400, 240, centre_over);
  CopyFromMainMenu();
  pages_->setCurrentIndex(0);
  AppGlobals& g = Globals();
  // A start page set before opening is used once and then cleared. For example, 6 shows stacked
  // page 7, selects row 6 and focuses the zoom slider.
  if (g.settings_start_page >= 0 && g.settings_start_page < kPageCount) {
    pages_->setCurrentIndex(g.settings_start_page + 1);
    roll_up_->setCurrentRow(g.settings_start_page);
    if (g.settings_start_page == kSettingsZoomPage) zoom_slider_->setFocus();
  }
  // Reset even when it was out of range, so the next opening starts on the empty page.
  g.settings_start_page = -1;
}

void ProgramSettingsWindow::ApplyProgramSettingsWindowLanguage() {
  texts_->Apply();
  FitDropDownsOf(this);
  FitComboBoxToItems(colour_list_);
}

void ProgramSettingsWindow::OnProgramSettingsBarItemClicked(int item) {
  if (item >= 0 && item < kPageCount) pages_->setCurrentIndex(item + 1);
}

void ProgramSettingsWindow::MarkSettingsModified() {
  if (loading_) return;
  revert_all_->setEnabled(true);
  apply_all_->setEnabled(true);
}

// The enabled state of "应用全部" serves as the modified flag, so there is no separate field to keep
// in step.
bool ProgramSettingsWindow::Modified() const { return apply_all_->isEnabled(); }

void ProgramSettingsWindow::SyncZoomSlider() {
  // The previous loading_ state is saved and restored, so this works both inside CopyFromMainMenu
  // and after Apply. The text is set explicitly because setValue emits nothing when the value is
  // unchanged.
  const bool was_loading = loading_;
  loading_ = true;
  zoom_slider_->setValue(form_.zoom_position);
  loading_ = was_loading;
  ShowZoomSliderText();
}

void ProgramSettingsWindow::ShowZoomSliderText() {
  zoom_text_->setText(QString::fromStdString(ZoomSliderText(zoom_slider_->value())));
}

void ProgramSettingsWindow::OnProgramSettingsZoomSliderChanged() {
  ShowZoomSliderText();
  if (loading_) return;
  form_.zoom_position = zoom_slider_->value();
  form_.scale_changed = true;
  MarkSettingsModified();
}

void ProgramSettingsWindow::ShowSchemeColour() {
  const int item = colour_list_->currentIndex();
  if (item < 0 || item >= static_cast<int>(form_.menu_style.size())) return;
  // Channels sit in the low three bytes, with red lowest. For example, 0x336699 gives red 153,
  // green 102 and blue 51.
  const std::uint32_t colour = MaskColour(form_.menu_style[static_cast<std::size_t>(item)]);
  const bool was_loading = loading_;
  loading_ = true;
  colour_picker_->SetColour(colour);
  colour_sliders_[0]->setValue(static_cast<int>(colour & 0xFFu));
  colour_sliders_[1]->setValue(static_cast<int>((colour >> 8) & 0xFFu));
  colour_sliders_[2]->setValue(static_cast<int>((colour >> 16) & 0xFFu));
  loading_ = was_loading;
  hex_text_->setText(QString::fromStdString(SchemeColourHex(colour)));
  // Repainted at once so the hex text follows a drag on a slider without waiting.
  hex_text_->repaint();
}

void ProgramSettingsWindow::OnProgramSettingsColourItemSelected() {
  // Focus moves to the colour button, so a keyboard user can pick a colour for the item just
  // chosen.
  colour_picker_->setFocus();
  ShowSchemeColour();
}

void ProgramSettingsWindow::OnProgramSettingsColourPicked(std::uint32_t colour) {
  const int item = colour_list_->currentIndex();
  if (item < 0 || item >= static_cast<int>(form_.menu_style.size())) return;
  // Only the low 24 colour bits are stored.
  form_.menu_style[static_cast<std::size_t>(item)] = static_cast<std::int32_t>(colour & 0xFFFFFFu);
  ShowSchemeColour();
  MarkSettingsModified();
}

void ProgramSettingsWindow::OnProgramSettingsSliderColourChanged() {
  // Skipped while ShowSchemeColour moves the sliders; otherwise the first slider's change would
  // write a colour mixed from new and old channel values.
  if (loading_) return;
  const int item = colour_list_->currentIndex();
  if (item < 0 || item >= static_cast<int>(form_.menu_style.size())) return;
  form_.menu_style[static_cast<std::size_t>(item)] = static_cast<std::int32_t>(
      ColourFromSliders(colour_sliders_[0]->value(), colour_sliders_[1]->value(), colour_sliders_[2]->value()));
  ShowSchemeColour();
  MarkSettingsModified();
}

void ProgramSettingsWindow::ReadControls() {
  for (std::size_t g = 0; g < 5; ++g) {
    // Starts at -1, so a group with no checked radio is stored as having no choice.
    form_.groups[g] = -1;
    const auto& radios = option_radios_[g];
    for (std::size_t i = 0; i < radios.size(); ++i) {
      if (radios[i]->isChecked()) {
        form_.groups[g] = static_cast<int>(i);
        break;
      }
    }
  }
  form_.auto_mark = auto_mark_->isChecked();
  form_.show_map = show_map_->isChecked();
  form_.zoom_position = zoom_slider_->value();
}

void ProgramSettingsWindow::OnProgramSettingsApplyClicked() {
  ReadControls();
  ApplyProgramSettings(form_, hooks_.apply_menu_style);
  // A scale that could not be applied: the slider shows the one in force again.
  SyncZoomSlider();
  // Disabled until the next edit, which also makes Modified() false, so closing asks nothing.
  revert_all_->setEnabled(false);
  apply_all_->setEnabled(false);
}

void ProgramSettingsWindow::OnProgramSettingsOkClicked() {
  OnProgramSettingsApplyClicked();
  // Set before accept, so the close that follows skips the discard question.
  closing_ = true;
  accept();
}

void ProgramSettingsWindow::OnProgramSettingsCancelClicked() { reject(); }

void ProgramSettingsWindow::reject() {
  // The close box comes here through closeEvent, which has asked already.
  if (!closing_ && !ConfirmDiscardSettings(Modified())) return;
  closing_ = true;
  QDialog::reject();
}

void ProgramSettingsWindow::closeEvent(QCloseEvent* event) {
  // A close from the window frame asks here; closing_ then keeps the reject path from asking a
  // second time.
  if (!closing_ && !ConfirmDiscardSettings(Modified())) {
    event->ignore();
    return;
  }
  closing_ = true;
  QDialog::closeEvent(event);
}

// Unapplied edits are dropped by reloading from the menu and the stored settings, which also
// disables both buttons again.
void ProgramSettingsWindow::OnProgramSettingsRevertAllClicked() { CopyFromMainMenu(); }

void ProgramSettingsWindow::OnProgramSettingsTerrainMethodClicked() {
  if (hooks_.terrain_method) hooks_.terrain_method();
  // Brings the dialog back to the front after the hook's own window has closed.
  activateWindow();
}

void RunProgramSettingsWindow(const MainMenu& menu, const ProgramSettingsHooks& hooks, QWidget* parent) {
  // A local dialog: exec blocks until it closes, and the dialog is destroyed on return.
  ProgramSettingsWindow window(menu, hooks, parent);
  window.OnProgramSettingsWindowCreated(parent);
  window.exec();
}

}  // namespace vantorel
