#include "windows/ui/language_window.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"

namespace vantorel {

namespace {

// The window's first client area, pixels.
constexpr int kClientWidth = 400;
constexpr int kClientHeight = 200;
// Each of the two groups, and the list and boxes in them, at the first size, pixels.
constexpr int kGroupWidth = 200;
constexpr int kBoxWidth = 184;

QPlainTextEdit* TextBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  return box;
}

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

LanguageWindow::LanguageWindow(QWidget* centre_over, std::vector<std::function<void()>> apply_to_open_windows)
    : QDialog(centre_over),
      centre_over_(centre_over),
      apply_to_open_windows_(std::move(apply_to_open_windows)),
      texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("更改语言"));
  info_group_ = new QGroupBox(QStringLiteral("语言信息"), this);
  pack_caption_ = Label(QStringLiteral("&P.语言包："), info_group_);
  language_list_ = new QComboBox(info_group_);
  pack_caption_->setBuddy(language_list_);
  description_caption_ = Label(QStringLiteral("描述："), info_group_);
  description_box_ = TextBox(info_group_);
  example_group_ = new QGroupBox(QStringLiteral("示例文本"), this);
  example_box_ = TextBox(example_group_);
  charset_label_ = Label(QString(), example_group_);
  save_button_ = new QPushButton(QStringLiteral("&S.保存更改"), this);
  close_button_ = new QPushButton(QStringLiteral("&C.关闭"), this);
  PlaceControls(0, 0);
  // Enter in the list must not save behind the user's back.
  save_button_->setAutoDefault(false);
  close_button_->setAutoDefault(false);

  connect(language_list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) OnLanguageSelected(index);
  });
  connect(save_button_, &QPushButton::clicked, this, [this] { OnLanguageSaveClicked(); });
  connect(close_button_, &QPushButton::clicked, this, [this] { OnLanguageCloseClicked(); });

  texts_->AddWindowTitle(this, "language.title");
  texts_->Add(info_group_, "language.unit.info");
  texts_->Add(pack_caption_, "language.unit.pack");
  texts_->Add(description_caption_, "language.unit.description");
  texts_->Add(example_group_, "language.unit.example");
  texts_->Add(save_button_, "language.unit.save");
  texts_->Add(close_button_, "language.unit.close");
  ApplyOnFirstActivation(this, [this] { ApplyLanguageWindowLanguage(); });
}

LanguageWindow::~LanguageWindow() = default;

void LanguageWindow::ApplyLanguageWindowLanguage() {
  texts_->Apply();
  FitDropDownsOf(this);
  FitListToItems();
}

// The list and the description under it are `widen` pixels wider than kBoxWidth; the sample
// group on their right gives up `narrow` of its width, and the window grows by the rest.
void LanguageWindow::PlaceControls(int widen, int narrow) {
  const int sample_x = kGroupWidth + widen;
  const int sample_width = kGroupWidth - narrow;
  info_group_->setGeometry(0, 0, kGroupWidth + widen, kClientHeight);
  pack_caption_->setGeometry(8, 16, kBoxWidth + widen, 24);
  language_list_->setGeometry(8, 40, kBoxWidth + widen, 25);
  description_caption_->setGeometry(8, 72, kBoxWidth + widen, 24);
  description_box_->setGeometry(8, 96, kBoxWidth + widen, 96);
  example_group_->setGeometry(sample_x, 0, sample_width, 176);
  example_box_->setGeometry(8, 16, kBoxWidth - narrow, 128);
  charset_label_->setGeometry(8, 144, kBoxWidth - narrow, 24);
  close_button_->setGeometry(sample_x, 176, sample_width / 2, 24);
  save_button_->setGeometry(sample_x + sample_width / 2, 176, sample_width - sample_width / 2, 24);
  resize(kClientWidth + widen - narrow, kClientHeight);
}

// An item names a file's language, maker, date and description, often wider than kBoxWidth:
// the closed box widens to show the longest whole and the window grows with it, never past its
// screen; what the screen lacks the sample group gives, down to half its width.
void LanguageWindow::FitListToItems() {
  const int widen = std::max(0, ComboBoxWidthForItems(language_list_) - kBoxWidth);
  int grow = widen;
  if (const QScreen* screen = this->screen()) {
    const int frame = std::max(0, frameGeometry().width() - width());
    grow = std::clamp(screen->availableGeometry().width() - frame - kClientWidth, 0, widen);
  }
  const int narrow = std::min(widen - grow, kGroupWidth / 2);
  const int old_width = width();
  PlaceControls(grow + narrow, narrow);
  // Shown already (its frame is known only now): it stays centred where it was.
  if (isVisible()) {
    move(x() - (width() - old_width) / 2, y());
    KeepWidenedWindowOnScreen();
  }
}

// Widened past its 400-px client it can be wider than the main window too, and centring it over a main
// window near a screen edge would cut its side off: the whole frame moves onto the screen's
// free area, the left and top edges first when it is larger still.
void LanguageWindow::KeepWidenedWindowOnScreen() {
  if (width() <= kClientWidth) return;
  const QRect frame = frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = this->screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  QPoint shift;
  if (frame.right() > area.right()) shift.rx() = area.right() - frame.right();
  if (frame.left() + shift.x() < area.left()) shift.rx() = area.left() - frame.left();
  if (frame.bottom() > area.bottom()) shift.ry() = area.bottom() - frame.bottom();
  if (frame.top() + shift.y() < area.top()) shift.ry() = area.top() - frame.top();
  if (!shift.isNull()) move(pos() + shift);
}

void LanguageWindow::OnLanguageWindowCreated() {
  FillLanguageList();
  SizeAndCentreWindow(this, width(), kClientHeight, centre_over_);
  KeepWidenedWindowOnScreen();
}

void LanguageWindow::FillLanguageList() {
  filling_ = true;
  language_list_->clear();
  items_ = LanguageListItems();
  for (const LanguageListItem& item : items_) language_list_->addItem(ToCaption(item.text));
  const auto selected = static_cast<int>(CurrentLanguageIndex(items_));
  language_list_->setCurrentIndex(selected);
  FitListToItems();
  filling_ = false;
  OnLanguageSelected(selected);
}

void LanguageWindow::OnLanguageSelected(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
  const LanguageSample sample = LanguageSampleFor(items_[static_cast<std::size_t>(index)]);
  description_box_->setPlainText(ToCaption(sample.description));
  example_box_->setPlainText(ToCaption(sample.example));
  charset_label_->setText(ToCaption(sample.charset_line));
}

void LanguageWindow::OnLanguageSaveClicked() {
  const int index = language_list_->currentIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
  SaveLanguageFromWindow(items_[static_cast<std::size_t>(index)], [this] {
    ApplyLanguageWindowLanguage();
    for (const std::function<void()>& apply : apply_to_open_windows_) {
      if (apply) apply();
    }
  });
}

void LanguageWindow::OnLanguageCloseClicked() { reject(); }

void RunLanguageWindow(QWidget* centre_over, std::vector<std::function<void()>> apply_to_open_windows) {
  LanguageWindow window(centre_over, std::move(apply_to_open_windows));
  window.OnLanguageWindowCreated();
  window.exec();
}

}  // namespace vantorel
