/*
 * Builds a modal dialog with one tab page per overlay label, each holding a colour swatch, a size
 * box and a sample label drawn on the map's sea colour. The samples follow every edit at once
 * through OnLabelColourChanged and OnLabelSizeChanged. OnLabelSettingsWindowCreated must run
 * before exec so that the controls hold the current looks read through labels_. OK passes all
 * three entries to ApplyLabelSettings: it either closes the dialog or keeps it open on the page
 * whose size was rejected.
 */
#include "windows/ui/label_settings_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

#include "mapview/canvas.h"
#include "state/globals.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "windows/ui/colour_swatch_button.h"
#include "windows/ui/compact_window.h"

namespace vantorel {

namespace {
// Samples follow the box at once, even beyond what OK accepts; a huge number must not make
// a font the size of a house.
constexpr int kMaxSamplePoints = 999;
// The deep blue of the map's oceans.
const QColor kSampleSea(12, 34, 72);
}  // namespace

// texts_ collects caption keys here; ApplyLabelSettingsWindowLanguage applies them all at once,
// first on activation.
LabelSettingsWindow::LabelSettingsWindow(OverlayLabelAccess labels, QWidget* parent)
    : QDialog(parent), labels_(std::move(labels)), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("标签设置"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  UseCompactFont(this);
  tabs_ = new QTabWidget(this);
  UseCompactTabs(tabs_);
  tabs_->setGeometry(4, 4, 232, 168);
  const QString pages[3] = {QStringLiteral("经纬度标签"), QStringLiteral("编号名称标签"), QStringLiteral("ACE标签")};
  texts_->AddWindowTitle(this, "label.title");
  for (int i = 0; i < 3; ++i) {
    // k indexes the arrays, while i stays an int for the object names ("picker1" to "picker3") and
    // for the lambdas below.
    const auto k = static_cast<std::size_t>(i);
    auto* page = new QWidget(tabs_);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);
    auto* colour_caption = new QLabel(QStringLiteral("&C.字体颜色："), page);
    pickers_[k] = new ColourSwatchButton(page);
    pickers_[k]->setObjectName(QStringLiteral("picker%1").arg(i + 1));
    colour_caption->setBuddy(pickers_[k]);
    auto* size_caption = new QLabel(QStringLiteral("&S.字体大小："), page);
    size_boxes_[k] = new QLineEdit(page);
    size_boxes_[k]->setObjectName(QStringLiteral("size%1").arg(i + 1));
    // At most five characters can be typed; the size itself is checked only on OK.
    size_boxes_[k]->setMaxLength(5);
    size_caption->setBuddy(size_boxes_[k]);
    auto* sample_caption = new QLabel(QStringLiteral("示例："), page);
    samples_[k] = new QLabel(QStringLiteral("Vantorel XWR 2022"), page);
    samples_[k]->setTextFormat(Qt::PlainText);
    // The labels stand on the map: the sample shows its colour on the map's dark sea, where a
    // white label is seen, not on the window's light grey, where it would vanish.
    samples_[k]->setAutoFillBackground(true);
    samples_[k]->setIndent(6);
    QPalette sea = samples_[k]->palette();
    sea.setColor(QPalette::Window, kSampleSea);
    samples_[k]->setPalette(sea);
    grid->addWidget(colour_caption, 0, 0);
    grid->addWidget(pickers_[k], 0, 1);
    grid->addWidget(size_caption, 1, 0);
    grid->addWidget(size_boxes_[k], 1, 1);
    grid->addWidget(sample_caption, 2, 0, 1, 2);
    grid->addWidget(samples_[k], 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
    tabs_->addTab(page, pages[k]);
    // Each lambda captures i by value, so a page's controls update only that page's sample.
    connect(pickers_[k], &ColourSwatchButton::colourPicked, this, [this, i] { OnLabelColourChanged(i); });
    connect(size_boxes_[k], &QLineEdit::textChanged, this, [this, i] { OnLabelSizeChanged(i); });
    // The three pages share one key per caption.
    texts_->Add(colour_caption, "label.unit.color");
    texts_->Add(size_caption, "label.unit.size");
    texts_->Add(sample_caption, "label.unit.example");
    texts_->Add(samples_[k], "label.unit.example_text");
    // The tab keys run "label.unit.folder.1" to "label.unit.folder.3", one per page.
    texts_->AddTabText(tabs_, i, "label.unit.folder." + std::to_string(i + 1));
  }
  ok_ = new QPushButton(QStringLiteral("确定"), this);
  ok_->setGeometry(76, 178, 76, 26);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("取消"), this);
  cancel_->setGeometry(158, 178, 76, 26);
  connect(ok_, &QPushButton::clicked, this, [this] { OnLabelSettingsOkClicked(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { OnLabelSettingsCancelClicked(); });
  texts_->Add(ok_, "label.unit.ok");
  texts_->Add(cancel_, "label.unit.cancel");
  ApplyOnFirstActivation(this, [this] { ApplyLabelSettingsWindowLanguage(); });
}

LabelSettingsWindow::~LabelSettingsWindow() = default;

void LabelSettingsWindow::OnLabelSettingsWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 240, 208, centre_over);
  // Opens on the page that matches label_settings_target.
  tabs_->setCurrentIndex(OverlayLabelIndex(Globals().label_settings_target));
  for (int i = 0; i < 3; ++i) {
    // With no getter, every label starts from a default-constructed LabelLook.
    const LabelLook look = labels_.get ? labels_.get(i) : LabelLook{};
    Picker(i)->SetColour(static_cast<std::uint32_t>(look.colour));
    SizeBox(i)->setText(QString::number(look.font_size));
    // Both updaters run here, so each sample matches the loaded look whether or not the setters
    // above raised their signals.
    OnLabelColourChanged(i);
    OnLabelSizeChanged(i);
  }
}

void LabelSettingsWindow::ApplyLabelSettingsWindowLanguage() { texts_->Apply(); }

void LabelSettingsWindow::OnLabelColourChanged(int index) {
  QLabel* sample = Sample(index);
  QPalette palette = sample->palette();
  // Picker colours are held as BGR and converted before they reach the palette.
  palette.setColor(QPalette::WindowText, ColourFromBgr(Picker(index)->Colour()));
  sample->setPalette(palette);
}

void LabelSettingsWindow::OnLabelSizeChanged(int index) {
  QLabel* sample = Sample(index);
  QFont font = sample->font();
  font.setFamily(QStringLiteral("黑体"));
  // The value is clamped into 1 to 999: text read as 12 gives 12 points, 5000 gives 999, and
  // anything read below 1 gives 1.
  const int points = std::clamp(ReadLabelFontSize(SizeBox(index)->text().toStdString()), 1, kMaxSamplePoints);
  // Points at 96 dpi, as the overlay labels draw them.
  font.setPixelSize(FontPixelsAt96Dpi(points));
  sample->setFont(font);
}

void LabelSettingsWindow::OnLabelSettingsOkClicked() {
  // The size text is passed on unparsed; ApplyLabelSettings decides whether each entry is valid.
  std::array<LabelSettingsEntry, 3> entries;
  for (int i = 0; i < 3; ++i) {
    entries[static_cast<std::size_t>(i)] = {Picker(i)->Colour(), SizeBox(i)->text().toStdString()};
  }
  // A negative result means every entry was accepted; otherwise it is used as the page and box
  // index of an entry that was rejected.
  const int invalid = ApplyLabelSettings(entries, labels_);
  if (invalid < 0) {
    accept();
    return;
  }
  // The dialog stays open: after the message, the offending page comes forward and its size box
  // takes focus so the user can correct it.
  ShowLabelSizeOverflow();
  tabs_->setCurrentIndex(invalid);
  SizeBox(invalid)->setFocus();
}

void LabelSettingsWindow::OnLabelSettingsCancelClicked() { reject(); }

void RunLabelSettingsWindow(const OverlayLabelAccess& labels, QWidget* parent) {
  // The dialog lives on the stack, so it is destroyed when exec returns, whichever button closed
  // it.
  LabelSettingsWindow window(labels, parent);
  window.OnLabelSettingsWindowCreated(parent);
  window.exec();
}

}  // namespace vantorel
