/*
 * Builds a three-tab dialog: a custom-capture page whose four boxes take a rectangle in map pixels
 * or in degrees, and two pages that edit, save and reset the track-area and latest-position
 * capture settings. Each settings page is filled from a TrackCapturePage or PointCapturePage and
 * read back into one for saving, and AnswerPageSave turns the save result into a focused box, a
 * beep or an error message. Every caption is registered with a WindowTexts that applies the
 * language the first time the window is activated. OnCaptureSettingsWindowCreated must run before
 * exec: it sizes the window, fills both settings pages and sets up the custom boxes for the unit
 * shown.
 */
#include "windows/ui/capture_settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <span>

#include "mapview/canvas.h"
#include "mapview/map_view_host.h"
#include "platform/services.h"
#include "platform/ui/qt_text.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"
#include "windows/custom_capture.h"
#include "windows/draw/image_captures.h"
#include "windows/ui/compact_window.h"

namespace vantorel {

namespace {

// Page boxes take digits only; their ranges are checked when the page is saved.
QValidator* DigitsOnly(QObject* parent) {
  // The pattern also matches an empty box, so clearing a box is never blocked; the validator is
  // parented to its box and goes with it.
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), parent);
}

// A template box that shows whole lines of its font, two at least: what its page gives beyond
// the last whole line stays blank under the text, so no line is cut through its middle. The
// blank around the text lies outside the viewport (a plain text box would draw the next line
// into its own bottom margin).
class WholeLinesTextBox : public QPlainTextEdit {
 public:
  // The document margin is moved into the viewport margins so that KeepWholeLines can grow only
  // the bottom margin while the text keeps its place at the viewport's top-left.
  explicit WholeLinesTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // A scroll bar under two lines would leave room for one: a line wider than the box
    // scrolls sideways with the cursor instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A zero document margin with 4-pixel viewport margins keeps the text 4 pixels from the frame,
    // as a plain box would, but the blank now lies outside the viewport, where no part of a
    // following line can be drawn.
    document()->setDocumentMargin(0);
    setViewportMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    // The blank around the text has the text's background.
    setBackgroundRole(QPalette::Base);
    // Without auto-fill, the strips under the viewport margins would show the window colour
    // instead of the Base colour behind the text.
    setAutoFillBackground(true);
  }

  QSize minimumSizeHint() const override {
    QSize size = QPlainTextEdit::minimumSizeHint();
    // Two frames, the top and bottom text margins and two line spacings: with a 15-pixel line
    // spacing and a 1-pixel frame that is 2 + 8 + 30 = 40 pixels.
    size.setHeight(std::max(size.height(), 2 * frameWidth() + 2 * kTextMargin + kMinimumLines * Line()));
    return size;
  }

 protected:
  // The viewport changes with the box and with its scroll bar.
  bool viewportEvent(QEvent* event) override {
    // setViewportMargins in KeepWholeLines resizes the viewport again, and that second Resize
    // finds the spare already in place and stops.
    if (event->type() == QEvent::Resize) KeepWholeLines();
    return QPlainTextEdit::viewportEvent(event);
  }

 private:
  static constexpr int kMinimumLines = 2;
  static constexpr int kTextMargin = 4;  // px, a plain text box's own margin

  // Never below 1, so the modulo in KeepWholeLines and the minimum height never use zero.
  int Line() const { return std::max(1, fontMetrics().lineSpacing()); }

  void KeepWholeLines() {
    // The extra blank currently added below the 4-pixel bottom margin.
    const int spare_now = viewportMargins().bottom() - kTextMargin;
    // Viewport height plus the current spare is the height available; its remainder by the line
    // spacing is the blank needed. With a 15-pixel line and a 37-pixel viewport with no spare,
    // spare is 7, the bottom margin becomes 11 and the viewport 30, exactly two lines.
    const int spare = (viewport()->height() + spare_now) % Line();
    if (spare != spare_now) setViewportMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin + spare);
  }
};

// The leading stretch pushes Save and Reset to the right end of the row.
QHBoxLayout* Buttons(QPushButton* save, QPushButton* reset) {
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(save);
  row->addWidget(reset);
  return row;
}

// What a page's Save tells: the box of the first value out of range gets the focus, a save
// beeps, a failed write shows its box.
void AnswerPageSave(const CapturePageSave& saved, std::span<QLineEdit* const> boxes) {
  // A non-negative invalid_box wins over written; it indexes `boxes`, so it has to be below their
  // count (four on the track page, two on the point page).
  if (saved.invalid_box >= 0) {
    ShowInvalidCaptureValue();
    boxes[static_cast<std::size_t>(saved.invalid_box)]->setFocus();
  } else if (saved.written) {
    Svc().Beep();
  } else {
    ShowCaptureSettingsSaveFailed();
  }
}

// Thin margins above and below: the track page's template box needs the height for its two lines.
QGridLayout* CompactGrid(QWidget* page) {
  // Two-pixel top and bottom margins and 1-pixel row spacing; BuildCustomPage widens its own
  // spacing to 3.
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  return grid;
}

}  // namespace

CaptureSettingsWindow::CaptureSettingsWindow(QWidget* parent)
    : QDialog(parent), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("图片截取设置及自定义截取"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  UseCompactFont(this);
  texts_->AddWindowTitle(this, "catch.title");
  tabs_ = new QTabWidget(this);
  UseCompactTabs(tabs_);
  // The whole client area: the pages need every pixel of their height.
  tabs_->setGeometry(0, 0, 288, 248);
  tabs_->addTab(BuildCustomPage(), QStringLiteral("自定义截取"));
  tabs_->addTab(BuildTrackPage(), QStringLiteral("当前气旋的路径"));
  tabs_->addTab(BuildPointPage(), QStringLiteral("当前气旋的定位"));
  // Tab i gets the key "catch.unit.folder.<i+1>", so the custom page is folder.1, the track page
  // folder.2 and the point page folder.3; the built-in captions stay until the language is
  // applied.
  for (int i = 0; i < 3; ++i) texts_->AddTabText(tabs_, i, "catch.unit.folder." + std::to_string(i + 1));
  ApplyOnFirstActivation(this, [this] { ApplyCaptureSettingsWindowLanguage(); });
}

CaptureSettingsWindow::~CaptureSettingsWindow() = default;

QWidget* CaptureSettingsWindow::BuildCustomPage() {
  auto* page = new QWidget(this);
  QGridLayout* grid = CompactGrid(page);
  grid->setVerticalSpacing(3);
  auto* preset_caption = new QLabel(QStringLiteral("&M.预置："), page);
  presets_ = new QComboBox(page);
  for (const CapturePreset& preset : CapturePresets()) presets_->addItem(Q(preset.caption));
  preset_caption->setBuddy(presets_);
  auto* unit_caption = new QLabel(QStringLiteral("&U.单位："), page);
  units_ = new QComboBox(page);
  units_->addItem(QStringLiteral("像素"));
  units_->addItem(QStringLiteral("经纬度"));
  unit_caption->setBuddy(units_);
  grid->addWidget(preset_caption, 0, 0);
  grid->addWidget(presets_, 0, 1);
  grid->addWidget(unit_caption, 1, 0);
  grid->addWidget(units_, 1, 1);
  // The boxes get no validator, length limit or caption text here; OnCaptureSettingsUnitSelected
  // sets all three, so it has to run before the page is used, as OnCaptureSettingsWindowCreated
  // does.
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    custom_captions_[k] = new QLabel(page);
    custom_captions_[k]->setTextFormat(Qt::PlainText);  // translated when the unit changes
    custom_boxes_[k] = new QLineEdit(page);
    custom_boxes_[k]->setObjectName(QStringLiteral("custom%1").arg(i + 1));
    custom_captions_[k]->setBuddy(custom_boxes_[k]);
    grid->addWidget(custom_captions_[k], 2 + i, 0);
    grid->addWidget(custom_boxes_[k], 2 + i, 1);
  }
  capture_ = new QPushButton(QStringLiteral("截取"), page);
  grid->addWidget(capture_, 6, 1, Qt::AlignRight);
  // Row 7 takes any leftover height, keeping rows 0 to 6 packed at the top; column 1 widens the
  // boxes.
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(1, 1);

  texts_->Add(preset_caption, "catch.unit.custom.default");
  texts_->AddListItems(presets_, "catch.unit.custom.default.");
  texts_->Add(unit_caption, "catch.unit.custom.unit");
  texts_->AddListItems(units_, "catch.unit.custom.unit.");
  texts_->Add(capture_, "catch.unit.custom.catch");
  // activated fires only on a user's choice, not on setCurrentIndex, so the handler's reset to
  // item 0 does not call it again.
  connect(presets_, &QComboBox::activated, this, [this](int item) { OnCaptureSettingsPresetSelected(item); });
  // currentIndexChanged also fires on setCurrentIndex, so a preset that switches the unit runs the
  // unit handler, which empties the boxes before the preset fills them.
  connect(units_, &QComboBox::currentIndexChanged, this, [this] { OnCaptureSettingsUnitSelected(); });
  connect(capture_, &QPushButton::clicked, this, [this] { OnCaptureSettingsCustomCaptureClicked(); });
  return page;
}

QWidget* CaptureSettingsWindow::BuildTrackPage() {
  auto* page = new QWidget(this);
  QGridLayout* grid = CompactGrid(page);
  // Each row pairs the built-in caption with its language key, in the order of the four boxes.
  const char* captions[4][2] = {{"&L.左右端各留空（像素）：", "catch.unit.track.padding_width"},
                                {"&T.上下端各留空（像素）：", "catch.unit.track.padding_height"},
                                {"&W.图像最小宽度（像素）：", "catch.unit.track.min_width"},
                                {"&H.图像最小高度（像素）：", "catch.unit.track.min_height"}};
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    auto* caption = new QLabel(Q(captions[i][0]), page);
    track_numbers_[k] = new QLineEdit(page);
    track_numbers_[k]->setValidator(DigitsOnly(track_numbers_[k]));
    caption->setBuddy(track_numbers_[k]);
    grid->addWidget(caption, i, 0);
    // The boxes span columns 1 and 2 so they line up under the check boxes and template box, which
    // span all three columns.
    grid->addWidget(track_numbers_[k], i, 1, 1, 2);
    texts_->Add(caption, captions[i][1]);
  }
  tc_only_ = new QCheckBox(QStringLiteral("&I.忽略热带气旋前期扰动部分"), page);
  forecast_reset_ = new QCheckBox(QStringLiteral("&R.预报路径重置范围"), page);
  track_draw_text_ = new QCheckBox(QStringLiteral("默认文本"), page);
  track_text_ = new WholeLinesTextBox(page);
  save_track_ = new QPushButton(QStringLiteral("保存"), page);
  reset_track_ = new QPushButton(QStringLiteral("恢复初始设置"), page);
  grid->addWidget(tc_only_, 4, 0, 1, 3);
  grid->addWidget(forecast_reset_, 5, 0, 1, 3);
  grid->addWidget(track_draw_text_, 6, 0, 1, 3);
  grid->addWidget(track_text_, 7, 0, 1, 3);
  grid->addLayout(Buttons(save_track_, reset_track_), 8, 0, 1, 3);
  // The template box takes the spare height, which WholeLinesTextBox then trims to whole lines.
  grid->setRowStretch(7, 1);
  texts_->Add(tc_only_, "catch.unit.track.skip_invest");
  texts_->Add(forecast_reset_, "catch.unit.track.forecast_reset");
  texts_->Add(track_draw_text_, "catch.unit.track.use_text");
  texts_->Add(save_track_, "catch.unit.track.save");
  texts_->Add(reset_track_, "catch.unit.track.reset");
  connect(save_track_, &QPushButton::clicked, this, [this] { OnCaptureSettingsSaveTrackClicked(); });
  connect(reset_track_, &QPushButton::clicked, this, [this] { OnCaptureSettingsResetTrackClicked(); });
  return page;
}

QWidget* CaptureSettingsWindow::BuildPointPage() {
  auto* page = new QWidget(this);
  QGridLayout* grid = CompactGrid(page);
  // Built in with the margin captions of the track page; a language file gives them their own.
  const char* captions[2][2] = {{"&L.左右端各留空（像素）：", "catch.unit.point.min_width"},
                                {"&T.上下端各留空（像素）：", "catch.unit.point.min_height"}};
  for (int i = 0; i < 2; ++i) {
    const auto k = static_cast<std::size_t>(i);
    auto* caption = new QLabel(Q(captions[i][0]), page);
    point_numbers_[k] = new QLineEdit(page);
    point_numbers_[k]->setValidator(DigitsOnly(point_numbers_[k]));
    caption->setBuddy(point_numbers_[k]);
    grid->addWidget(caption, i, 0);
    grid->addWidget(point_numbers_[k], i, 1, 1, 2);
    texts_->Add(caption, captions[i][1]);
  }
  point_draw_text_ = new QCheckBox(QStringLiteral("默认文本"), page);
  point_text_ = new WholeLinesTextBox(page);
  save_point_ = new QPushButton(QStringLiteral("保存"), page);
  reset_point_ = new QPushButton(QStringLiteral("恢复初始设置"), page);
  grid->addWidget(point_draw_text_, 2, 0, 1, 3);
  grid->addWidget(point_text_, 3, 0, 1, 3);
  grid->addLayout(Buttons(save_point_, reset_point_), 4, 0, 1, 3);
  // As on the track page, the template box row takes the spare height.
  grid->setRowStretch(3, 1);
  texts_->Add(point_draw_text_, "catch.unit.point.use_text");
  texts_->Add(save_point_, "catch.unit.point.save");
  texts_->Add(reset_point_, "catch.unit.point.reset");
  connect(save_point_, &QPushButton::clicked, this, [this] { OnCaptureSettingsSavePointClicked(); });
  connect(reset_point_, &QPushButton::clicked, this, [this] { OnCaptureSettingsResetPointClicked(); });
  return page;
}

// Both settings pages are filled before the unit handler, which empties the four custom boxes,
// installs their validators and captions, and focuses the first one.
void CaptureSettingsWindow::OnCaptureSettingsWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 288, 248, centre_over);
  ShowTrackPage(LoadTrackCapturePage());
  ShowPointPage(LoadPointCapturePage());
  OnCaptureSettingsUnitSelected();
}

void CaptureSettingsWindow::ApplyCaptureSettingsWindowLanguage() {
  texts_->Apply();
  FitDropDownsOf(this);
}

void CaptureSettingsWindow::ShowTrackPage(const TrackCapturePage& page) {
  // Box i shows numbers[i], in the caption order of BuildTrackPage: side padding, top and bottom
  // padding, minimum width, minimum height.
  for (std::size_t i = 0; i < 4; ++i) track_numbers_[i]->setText(QString::fromStdString(page.numbers[i]));
  tc_only_->setChecked(page.tc_only);
  forecast_reset_->setChecked(page.forecast_reset);
  track_draw_text_->setChecked(page.draw_text);
  track_text_->setPlainText(ToCaption(page.text));
}

void CaptureSettingsWindow::ShowPointPage(const PointCapturePage& page) {
  for (std::size_t i = 0; i < 2; ++i) point_numbers_[i]->setText(QString::fromStdString(page.numbers[i]));
  point_draw_text_->setChecked(page.draw_text);
  point_text_->setPlainText(ToCaption(page.text));
}

TrackCapturePage CaptureSettingsWindow::TrackPageFromControls() const {
  TrackCapturePage page;
  // Read back in the same order ShowTrackPage fills them, so numbers[i] always matches
  // track_numbers_[i].
  for (std::size_t i = 0; i < 4; ++i) page.numbers[i] = track_numbers_[i]->text().toStdString();
  page.tc_only = tc_only_->isChecked();
  page.forecast_reset = forecast_reset_->isChecked();
  page.draw_text = track_draw_text_->isChecked();
  page.text = track_text_->toPlainText().toStdString();
  return page;
}

PointCapturePage CaptureSettingsWindow::PointPageFromControls() const {
  PointCapturePage page;
  for (std::size_t i = 0; i < 2; ++i) page.numbers[i] = point_numbers_[i]->text().toStdString();
  page.draw_text = point_draw_text_->isChecked();
  page.text = point_text_->toPlainText().toStdString();
  return page;
}

void CaptureSettingsWindow::OnCaptureSettingsPresetSelected(int item) {
  // Item 0 and anything at or past kCapturePresetCount do nothing. Choosing item 3 while pixels
  // are shown switches the unit to degrees (emptying the boxes), fills the four boxes from preset
  // 3, then shows item 0 again, so the same preset can be chosen twice in a row.
  if (item <= 0 || item >= kCapturePresetCount) return;
  const CapturePreset& preset = CapturePresets()[static_cast<std::size_t>(item)];
  if (units_->currentIndex() != static_cast<int>(CaptureUnit::kDegrees)) {
    units_->setCurrentIndex(static_cast<int>(CaptureUnit::kDegrees));  // empties the boxes, new captions
  }
  for (std::size_t i = 0; i < 4; ++i) custom_boxes_[i]->setText(Q(preset.boxes[i]));
  presets_->setCurrentIndex(0);
}

void CaptureSettingsWindow::OnCaptureSettingsUnitSelected() {
  // Index 1 is degrees; any other index, including -1 for no selection, counts as pixels.
  const CaptureUnit unit = units_->currentIndex() == 1 ? CaptureUnit::kDegrees : CaptureUnit::kPixels;
  const std::array<std::string, 4> captions = CustomCaptureCaptions(unit);
  // Whole numbers of at most 5 characters, or decimal numbers of at most 6.
  const QRegularExpression rule(unit == CaptureUnit::kPixels ? QStringLiteral("\\d*")
                                                             : QStringLiteral("-?\\d*\\.?\\d*"));
  // Emptying comes first because a value valid in one unit may not match the other's pattern, such
  // as "-12.5" under pixels. The degree pattern also lets partial forms like "-" or "." through,
  // so values are checked again when the capture is planned.
  for (std::size_t i = 0; i < 4; ++i) {
    custom_boxes_[i]->clear();
    custom_boxes_[i]->setMaxLength(CustomCaptureMaxLength(unit));
    // The old validator is deleted before the new one is set, so repeated unit changes do not pile
    // up validators parented to the box.
    delete custom_boxes_[i]->validator();
    custom_boxes_[i]->setValidator(new QRegularExpressionValidator(rule, custom_boxes_[i]));
    custom_captions_[i]->setText(ToCaption(captions[i]));
  }
  custom_boxes_[0]->setFocus();
}

void CaptureSettingsWindow::OnCaptureSettingsSaveTrackClicked() {
  // Answered against track_numbers_, so an out-of-range value focuses one of the four track boxes.
  AnswerPageSave(SaveTrackCapturePage(TrackPageFromControls()), track_numbers_);
}

// The controls show whatever ResetTrackCapturePage returns.
void CaptureSettingsWindow::OnCaptureSettingsResetTrackClicked() { ShowTrackPage(ResetTrackCapturePage()); }

void CaptureSettingsWindow::OnCaptureSettingsSavePointClicked() {
  // Answered against point_numbers_, whose two boxes are the only ones an invalid index can point
  // to.
  AnswerPageSave(SavePointCapturePage(PointPageFromControls()), point_numbers_);
}

void CaptureSettingsWindow::OnCaptureSettingsResetPointClicked() { ShowPointPage(ResetPointCapturePage()); }

void CaptureSettingsWindow::OnCaptureSettingsCustomCaptureClicked() {
  // With no map view open the click does nothing and the boxes keep their text.
  MapViewHost* host = CurrentMapView();
  if (host == nullptr) return;
  std::array<std::string, 4> boxes;
  for (std::size_t i = 0; i < 4; ++i) boxes[i] = custom_boxes_[i]->text().toStdString();
  const CaptureUnit unit = units_->currentIndex() == 1 ? CaptureUnit::kDegrees : CaptureUnit::kPixels;
  Canvas& map = host->MapCanvas();
  // The plan is made against the current map canvas size, so the same pixel values can be valid on
  // one map and out of range on a smaller one.
  const CustomCapturePlan planned = PlanCustomCapture(unit, boxes, map.Width(), map.Height());
  if (planned.nothing) return;
  // An invalid value shows the message and focuses its box, keeping every box's text for
  // correction.
  if (planned.invalid_box >= 0) {
    ShowInvalidCaptureValue();
    custom_boxes_[static_cast<std::size_t>(planned.invalid_box)]->setFocus();
    return;
  }
  if (!CaptureCustomArea(planned.plan)) return;  // a cancelled dialog or a failure keeps the boxes
  // Only a completed capture empties the boxes and returns the focus to the first one, ready for
  // the next rectangle.
  for (QLineEdit* box : custom_boxes_) box->clear();
  custom_boxes_[0]->setFocus();
}

void RunCaptureSettingsWindow(QWidget* parent) {
  // The window lives on the stack: exec blocks until it closes, and it is destroyed on return.
  CaptureSettingsWindow window(parent);
  window.OnCaptureSettingsWindowCreated(parent);
  window.exec();
}

}  // namespace vantorel
