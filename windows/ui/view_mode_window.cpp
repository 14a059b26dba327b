/*
 * Builds the three-page view-mode dialog and moves values between its controls and a ViewModeForm.
 * OnViewModeWindowCreated fills the controls from LoadViewModeForm and copies the width threshold
 * and mark colours into the edited_ fields, which are the only state the width button and the
 * colour picker change. OK rebuilds a form from the controls, checks the sizes, writes the
 * settings and only then publishes the colours to Globals and accepts; Cancel rejects and writes
 * nothing. One table builds the sixteen decoration boxes as two groups of eight.
 */
#include "windows/ui/view_mode_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ini_profile.h"
#include "platform/services.h"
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

// The eight decoration boxes of a group, in layout order: caption, text key, and the
// "Result" element of the wide and of the narrow group.
struct FlagBoxLayout {
  // The built-in caption, its translation key, and the element number (1 to 16) the box gets in
  // the wide and in the narrow group.
  const char* caption;
  const char* key;
  int wide;
  int narrow;
};
// The first row makes element 1 in the wide group and element 5 in the narrow one; across the
// eight rows the wide numbers 1-4, 9, 11, 13, 15 and the narrow numbers 5-8, 10, 12, 14, 16 cover
// 1 to 16 once each, so every flag_boxes_ slot is filled.
constexpr FlagBoxLayout kFlagBoxes[8] = {
    {"初始报显示编号", "view.unit.vksr.start_id", 1, 5},
    {"结束报显示编号", "view.unit.vksr.last_id", 2, 6},
    {"初始报显示时间", "view.unit.vksr.start_time", 3, 7},
    {"结束报显示时间", "view.unit.vksr.last_time", 4, 8},
    {"显示定位点", "view.unit.vksr.show_point", 9, 10},
    {"允许预报标记", "view.unit.vksr.show_forecast", 11, 12},
    {"允许路径文本标记", "view.unit.vksr.show_text", 13, 14},
    {"GDI+粗线预报路径", "view.unit.vksr.gp_bold_forecast", 15, 16},
};

// List index i edits edited_mark_colours_[i]; the leading digits are part of each caption.
constexpr const char* kColourItems[7] = {
    "1 - 起始编号及时间", "2 - 结束编号及时间", "3 - 气旋形成圆边框", "4 - 气旋形成圆填充",
    "5 - 00Z时刻圆",      "6 - 最后定位标记",   "7 - 预报定位及文本",
};

// A stored size shows as read and goes back as typed: the boxes hold whatever a setting can.
constexpr int kSizeBoxMaxLength = static_cast<int>(kIniValueCap);

// Index 0 is pixels and index 1 degrees; ListIndexOf and FormFromControls cast straight between
// index and SizeUnit, so this order must match the enum's values.
QComboBox* UnitList(QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->addItem(QStringLiteral("像素"));
  list->addItem(QStringLiteral("经纬度"));
  return list;
}

// A unit index the list can show; any other stored value leaves it without a selection.
int ListIndexOf(SizeUnit unit) {
  // A stored unit outside these two gives -1: the list shows blank, and FormFromControls then
  // writes the loaded unit back unchanged.
  return unit == SizeUnit::kPixels || unit == SizeUnit::kDegrees ? static_cast<int>(unit) : -1;
}

}  // namespace

// Tabs are added in the order VKSR (0), WikiProject (1), GDI+ (2); the width check jumps to tab 0
// and the size checks to tab 1 by these indexes.
ViewModeWindow::ViewModeWindow(QWidget* parent) : QDialog(parent), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("模式设置"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  UseCompactFont(this);
  texts_->AddWindowTitle(this, "view.title");
  tabs_ = new QTabWidget(this);
  UseCompactTabs(tabs_);
  tabs_->setGeometry(4, 4, 280, 296);
  tabs_->addTab(BuildVksrPage(), QStringLiteral("VKSR模式"));
  tabs_->addTab(BuildWikiPage(), QStringLiteral("WikProject模式"));
  tabs_->addTab(BuildGdipPage(), QStringLiteral("图形接口GDI+"));
  // Tab i gets key "view.unit.folder.(i+1)", e.g. tab 0 takes "view.unit.folder.1".
  for (int i = 0; i < 3; ++i) texts_->AddTabText(tabs_, i, "view.unit.folder." + std::to_string(i + 1));
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setGeometry(124, 306, 78, 26);
  // As the default button, OK is what Enter presses, so Enter in a size box runs OK's checks.
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setGeometry(206, 306, 78, 26);
  texts_->Add(ok_, "view.unit.ok");
  texts_->Add(cancel_, "view.unit.cancel");
  connect(ok_, &QPushButton::clicked, this, [this] { OnViewModeOkClicked(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { OnViewModeCancelClicked(); });
  // Translated texts replace the built-in captions only at first activation, after sizing;
  // ApplyViewModeWindowLanguage then also refits the button row and the list widths to them.
  ApplyOnFirstActivation(this, [this] { ApplyViewModeWindowLanguage(); });
}

ViewModeWindow::~ViewModeWindow() = default;

QWidget* ViewModeWindow::BuildVksrPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  // Narrow side margins: the two groups' captions ("当地图宽度达到 3000 时") need the width.
  layout->setContentsMargins(2, 4, 2, 4);
  layout->setSpacing(2);

  // The point-time group sits on its own row, pushed left by a stretch; the colours group follows
  // on a full-width row.
  auto* top = new QHBoxLayout();
  top->setSpacing(4);
  auto* point_time = new QGroupBox(QStringLiteral("定位点标记时间："), page);
  // The two radios share a row: the flag groups below need the height.
  auto* point_time_layout = new QHBoxLayout(point_time);
  point_time_layout->setContentsMargins(4, 2, 4, 2);
  only_00z_ = new QRadioButton(QStringLiteral("仅00Z"), point_time);
  all_fixes_ = new QRadioButton(QStringLiteral("全部"), point_time);
  point_time_layout->addWidget(only_00z_);
  point_time_layout->addWidget(all_fixes_);
  auto* colours = new QGroupBox(QStringLiteral("标记颜色："), page);
  auto* colours_layout = new QHBoxLayout(colours);
  colours_layout->setContentsMargins(4, 2, 4, 2);
  colour_list_ = new QComboBox(colours);
  for (const char* item : kColourItems) colour_list_->addItem(Q(item));
  colour_picker_ = new ColourSwatchButton(colours);
  colour_picker_->setFixedWidth(30);
  colours_layout->addWidget(colour_list_, 1);
  colours_layout->addWidget(colour_picker_);
  top->addWidget(point_time);
  top->addStretch(1);
  layout->addLayout(top);
  // The colour list has the page's width to itself: its items ("1 - Start number and time") show whole.
  layout->addWidget(colours);

  auto* groups = new QHBoxLayout();
  groups->setSpacing(2);
  wide_group_ = new QGroupBox(page);
  narrow_group_ = new QGroupBox(page);
  // Both groups take the same eight captions from kFlagBoxes; the wide one numbers its boxes by
  // flag.wide, the narrow one by flag.narrow.
  for (QGroupBox* group : {wide_group_, narrow_group_}) {
    const bool wide = group == wide_group_;
    auto* box_layout = new QVBoxLayout(group);
    box_layout->setContentsMargins(2, 2, 0, 2);
    // The longest caption just fits half the page.
    group->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));
    box_layout->setSpacing(0);
    for (const FlagBoxLayout& flag : kFlagBoxes) {
      const int element = wide ? flag.wide : flag.narrow;
      auto* box = new QCheckBox(Q(flag.caption), group);
      // Named "flag" plus the element, e.g. "flag9" for the wide group's "显示定位点" box.
      box->setObjectName(QStringLiteral("flag%1").arg(element));
      // Element k goes to index k - 1, the same layout FlagBox and ViewModeForm::flags use.
      flag_boxes_[static_cast<std::size_t>(element - 1)] = box;
      // Short of height, a box gives up the room around its caption, down to its tick box, so
      // the button below keeps the height its caption needs.
      box->setMinimumHeight(box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box));
      box_layout->addWidget(box);
      // Each caption serves both groups.
      texts_->Add(box, flag.key);
    }
    if (wide) {
      change_width_ = new QPushButton(QStringLiteral("修改判断参数值"), group);
      box_layout->addWidget(change_width_);
    } else {
      // Laid out like the wide group, whose last row holds the button.
      button_row_ = new QSpacerItem(0, 0);
      box_layout->addSpacerItem(button_row_);
      // change_width_ exists here only because the wide group comes first in the loop's list;
      // built the other way round, this call would read a null button.
      MatchButtonRow();
    }
    groups->addWidget(group, 1);
  }
  // Stretch 1: the two groups take whatever height the page has left.
  layout->addLayout(groups, 1);

  texts_->Add(point_time, "view.unit.vksr.point_time");
  texts_->Add(only_00z_, "view.unit.vksr.only_zero");
  texts_->Add(all_fixes_, "view.unit.vksr.all_time");
  texts_->Add(colours, "view.unit.vksr.color");
  texts_->AddListItems(colour_list_, "view.unit.vksr.color.");
  texts_->Add(change_width_, "view.unit.vksr.change");
  connect(change_width_, &QPushButton::clicked, this, [this] { OnViewModeChangeWidthClicked(); });
  // Choosing a list item shows that item's stored colour in the picker.
  connect(colour_list_, &QComboBox::currentIndexChanged, this, [this] { OnViewModeColourItemSelected(); });
  // A picked colour goes into edited_mark_colours_ for the item then selected.
  connect(colour_picker_, &ColourSwatchButton::colourPicked, this,
          [this](std::uint32_t colour) { OnViewModeColourPicked(colour); });
  return page;
}

// Two size rows, marker size and track width, each a free-text box with its own unit list.
QWidget* ViewModeWindow::BuildWikiPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* sizes = new QGroupBox(QStringLiteral("大小设置"), page);
  auto* grid = new QGridLayout(sizes);
  auto* point_caption = new QLabel(QStringLiteral("定点大小："), sizes);
  point_box_ = new QLineEdit(sizes);
  point_box_->setMaxLength(kSizeBoxMaxLength);
  point_unit_ = UnitList(sizes);
  auto* line_caption = new QLabel(QStringLiteral("路径粗细："), sizes);
  line_box_ = new QLineEdit(sizes);
  line_box_->setMaxLength(kSizeBoxMaxLength);
  line_unit_ = UnitList(sizes);
  grid->addWidget(point_caption, 0, 0);
  grid->addWidget(point_box_, 0, 1);
  grid->addWidget(point_unit_, 0, 2);
  grid->addWidget(line_caption, 1, 0);
  grid->addWidget(line_box_, 1, 1);
  grid->addWidget(line_unit_, 1, 2);
  layout->addWidget(sizes);
  layout->addStretch(1);
  texts_->Add(sizes, "view.unit.wikiproject.size");
  texts_->Add(point_caption, "view.unit.wikiproject.point_size");
  texts_->Add(line_caption, "view.unit.wikiproject.track_width");
  // Both unit lists use the same item keys.
  texts_->AddListItems(point_unit_, "view.unit.wikiproject.unit.");
  texts_->AddListItems(line_unit_, "view.unit.wikiproject.unit.");
  return page;
}

// Three groups, each with one column of check boxes, followed by a word-wrapped hint.
QWidget* ViewModeWindow::BuildGdipPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  // Each group box is appended to the page in call order and gets a zero-margin column for its
  // boxes.
  const auto group = [&](const char* caption, const char* key) {
    auto* box = new QGroupBox(Q(caption), page);
    auto* box_layout = new QVBoxLayout(box);
    box_layout->setContentsMargins(4, 0, 4, 0);
    box_layout->setSpacing(0);
    texts_->Add(box, key);
    layout->addWidget(box);
    return box;
  };
  // Adds to the column that group gave the box; the box must come from group.
  const auto check = [&](QGroupBox* box, const char* caption, const char* key) {
    auto* check_box = new QCheckBox(Q(caption), box);
    box->layout()->addWidget(check_box);
    texts_->Add(check_box, key);
    return check_box;
  };
  QGroupBox* performance = group("性能", "view.unit.gp.performance");
  vksr_aa_ = check(performance, "&A.应用于VKSR模式", "view.unit.gp.on_vksr");
  wiki_aa_ = check(performance, "&B.应用于WikiProject模式", "view.unit.gp.on_wikiproject");
  // Only the check box is kept; the group box is left to its parent page.
  auto_save_ =
      check(group("错误处理", "view.unit.gp.exception"), "&1.自动保存地图用于错误恢复", "view.unit.gp.auto_save");
  auto_draw_ =
      check(group("特殊选项", "view.unit.gp.advanced"), "&2.每个路径绘画完自动更新界面", "view.unit.gp.auto_refresh");
  auto* hint = new QLabel(page);
  hint->setTextFormat(Qt::PlainText);
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint->setText(
      ToCaption("*启动GDI+之后，路径绘画时将仍然显示原先的路径，直到一个路径绘画完毕。所占用的内存将比不启动时要高，"
                "请确保所选择的显示比例及GDI+选项适合于计算机内存，以免发生意外情况。\r\n"
                "*启动GDI+之后使用“自动更新”时，务必将“特殊选项”勾选，否则自动生成的路径仍然有锯齿。"));
  // Stretch 1 gives the hint the height left under the groups.
  layout->addWidget(hint, 1);
  texts_->Add(hint, "view.unit.gp.hint");
  return page;
}

// Any element outside 1..16 returns nullptr; the loops here stay within 1..16, where every slot
// was set by BuildVksrPage.
QCheckBox* ViewModeWindow::FlagBox(int element) const {
  return element >= 1 && element <= 16 ? flag_boxes_[static_cast<std::size_t>(element - 1)] : nullptr;
}

// Every control is filled before exec; translations are applied later, at first activation.
void ViewModeWindow::OnViewModeWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 288, 336, centre_over);
  loaded_ = LoadViewModeForm();
  (loaded_.only_00z ? only_00z_ : all_fixes_)->setChecked(true);
  // The threshold is edited on this copy; the captions and OK read the copy, not the settings.
  edited_width_threshold_ = loaded_.width_threshold;
  ShowViewModeWidthCaptions();
  // Box k shows flags[k - 1].
  for (int k = 1; k <= 16; ++k) FlagBox(k)->setChecked(loaded_.flags[static_cast<std::size_t>(k - 1)]);
  point_box_->setText(QString::fromStdString(loaded_.point_text));
  // May set -1 (no selection) for an unknown stored unit.
  point_unit_->setCurrentIndex(ListIndexOf(loaded_.point_unit));
  line_box_->setText(QString::fromStdString(loaded_.line_text));
  // A size longer than its box shows from its start: "0.6000…", not "…0001".
  point_box_->setCursorPosition(0);
  line_box_->setCursorPosition(0);
  line_unit_->setCurrentIndex(ListIndexOf(loaded_.line_unit));
  vksr_aa_->setChecked(loaded_.vksr_anti_aliased);
  wiki_aa_->setChecked(loaded_.wiki_anti_aliased);
  auto_save_->setChecked(loaded_.auto_save);
  auto_draw_->setChecked(loaded_.auto_draw);
  // The picker edits only this copy until OK succeeds.
  edited_mark_colours_ = Globals().mark_colours;
  colour_list_->setCurrentIndex(0);
  // The list is already at index 0 after its items were added, so setCurrentIndex emits no change
  // and the picker is filled by this direct call.
  OnViewModeColourItemSelected();
  // view_mode_page 1 opens the WikiProject page; any other value opens VKSR, so the GDI+ page
  // never opens first.
  tabs_->setCurrentIndex(Globals().view_mode_page == 1 ? 1 : 0);
}

void ViewModeWindow::MatchButtonRow() {
  // The spacer takes the button's preferred height, fixed vertically, so the narrow group's rows
  // line up with the wide group's.
  button_row_->changeSize(0, change_width_->sizeHint().height(), QSizePolicy::Minimum, QSizePolicy::Fixed);
  // changeSize alone does not tell the layout, so it is invalidated to pick up the new height.
  narrow_group_->layout()->invalidate();
}

void ViewModeWindow::ApplyViewModeWindowLanguage() {
  texts_->Apply();
  // The button's height follows its caption's font.
  MatchButtonRow();
  FitDropDownsOf(this);
  // After translation each list is widened to fit its longest item.
  for (QComboBox* list : {colour_list_, point_unit_, line_unit_}) FitComboBoxToItems(list);
}

void ViewModeWindow::ShowViewModeWidthCaptions() {
  // Rebuilt from the edited threshold, e.g. 3000 gives "当地图宽度达到 3000 时".
  wide_group_->setTitle(ToCaption(WideGroupCaption(edited_width_threshold_)));
  narrow_group_->setTitle(ToCaption(NarrowGroupCaption(edited_width_threshold_)));
}

void ViewModeWindow::OnViewModeChangeWidthClicked() {
  const std::optional<std::string> answer = Svc().InputBox(
      Translate("view.change_parameter", "当地图宽度达到多少时"),
      Translate("view.change_parameter.title", "修改修改判断参数值"), std::to_string(edited_width_threshold_));
  // A cancelled input box leaves the threshold as it was.
  if (!answer) return;
  // " 2500.9" reads 2500; text with no number reads 0, which then fails the range check.
  const int value = ReadWidthThreshold(*answer);
  // 999 and 10000 fail; 1000 and 9999 pass. On failure the VKSR page is brought to front and the
  // old value kept.
  if (!WidthThresholdAllowed(value)) {
    ShowWidthThresholdOverflow();
    tabs_->setCurrentIndex(0);
    return;
  }
  // Nothing is written yet; SaveViewModeForm stores the threshold on OK.
  edited_width_threshold_ = value;
  ShowViewModeWidthCaptions();
}

void ViewModeWindow::OnViewModeColourItemSelected() {
  const int item = colour_list_->currentIndex();
  // currentIndex is -1 when nothing is selected, which would index outside the seven colours.
  if (item < 0 || item >= 7) return;
  colour_picker_->SetColour(edited_mark_colours_[static_cast<std::size_t>(item)]);
}

void ViewModeWindow::OnViewModeColourPicked(std::uint32_t colour) {
  const int item = colour_list_->currentIndex();
  if (item < 0 || item >= 7) return;
  // Only the low 24 bits are kept, e.g. 0xFF123456 is stored as 0x123456.
  edited_mark_colours_[static_cast<std::size_t>(item)] = colour & 0xFFFFFFu;
}

ViewModeForm ViewModeWindow::FormFromControls() const {
  ViewModeForm form;
  form.only_00z = only_00z_->isChecked();
  form.width_threshold = edited_width_threshold_;
  for (int k = 1; k <= 16; ++k) form.flags[static_cast<std::size_t>(k - 1)] = FlagBox(k)->isChecked();
  form.point_text = point_box_->text().toStdString();
  // With no unit selected, the unit read at opening is written back.
  form.point_unit =
      point_unit_->currentIndex() >= 0 ? static_cast<SizeUnit>(point_unit_->currentIndex()) : loaded_.point_unit;
  form.line_text = line_box_->text().toStdString();
  form.line_unit =
      line_unit_->currentIndex() >= 0 ? static_cast<SizeUnit>(line_unit_->currentIndex()) : loaded_.line_unit;
  form.vksr_anti_aliased = vksr_aa_->isChecked();
  form.wiki_anti_aliased = wiki_aa_->isChecked();
  form.auto_save = auto_save_->isChecked();
  form.auto_draw = auto_draw_->isChecked();
  return form;
}

// Nothing is written until both sizes pass; a failed write keeps the window open and leaves
// Globals untouched.
void ViewModeWindow::OnViewModeOkClicked() {
  const ViewModeForm form = FormFromControls();
  const ViewModeSizeFault fault = CheckViewModeSizes(form);
  if (fault != ViewModeSizeFault::kNone) {
    ShowViewModeSizeFault(fault);
    // Both size boxes are on the WikiProject page; focus goes to the box that failed.
    tabs_->setCurrentIndex(1);
    (IsMarkerSizeFault(fault) ? point_box_ : line_box_)->setFocus();
    return;
  }
  if (!SaveViewModeForm(form)) {
    ShowViewModeSaveFailed();
    return;
  }
  // The colours reach the program only after the settings were written.
  Globals().mark_colours = edited_mark_colours_;
  accept();
}

void ViewModeWindow::OnViewModeCancelClicked() { reject(); }

// Centred over its own parent; returns once OK or Cancel closes the window.
void RunViewModeWindow(QWidget* parent) {
  ViewModeWindow window(parent);
  window.OnViewModeWindowCreated(parent);
  window.exec();
}

}  // namespace vantorel
