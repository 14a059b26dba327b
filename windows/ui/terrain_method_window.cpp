/*
 * Builds the dialog for choosing how terrain is drawn: two radio buttons above a hint group, with
 * each click passed to SwitchTerrainMethod. RunTerrainMethodWindow constructs the window, then
 * sizes, centres and checks it from TerrainMethodChoice before exec, so the radios show the stored
 * choice when the window first appears. Captions are registered with WindowTexts and swapped in on
 * first activation.
 */
#include "windows/ui/terrain_method_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "state/options.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "windows/terrain_method.h"
#include "windows/ui/compact_window.h"

namespace vantorel {

TerrainMethodWindow::TerrainMethodWindow(QWidget* parent) : QDialog(parent), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("地形图绘画方式选择"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  UseCompactFont(this);
  method_one_radio_ = new QRadioButton(QStringLiteral("&A.方式一"), this);
  method_one_radio_->setGeometry(12, 4, 130, 22);
  method_two_radio_ = new QRadioButton(QStringLiteral("&B.方式二"), this);
  method_two_radio_->setGeometry(156, 4, 130, 22);
  hint_group_ = new QGroupBox(QStringLiteral("地形图绘画方式选择帮助："), this);
  hint_group_->setGeometry(6, 28, 288, 136);
  hint_label_ = new QLabel(hint_group_);
  hint_label_->setTextFormat(Qt::PlainText);
  hint_label_->setWordWrap(true);
  hint_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint_label_->setText(
      ToCaption("方式一（默认）：\r\n直接利用内存进行地形图的绘画，可以节省清除操作的时间，但会耗费较大的内存。\r\n\r\n"
                "方式二：\r\n可以减小内存的占用量，但每次使用清除操作会耗费较长时间。"));
  auto* layout = new QVBoxLayout(hint_group_);
  layout->setContentsMargins(6, 0, 6, 2);
  layout->addWidget(hint_label_);

  // clicked, unlike toggled, fires only on a user's click, so the setChecked calls in ShowChoice
  // never re-enter SwitchTo.
  connect(method_one_radio_, &QRadioButton::clicked, this, [this] { OnTerrainMethodOneSelected(); });
  connect(method_two_radio_, &QRadioButton::clicked, this, [this] { OnTerrainMethodTwoSelected(); });

  texts_->AddWindowTitle(this, "method.title");
  texts_->Add(method_one_radio_, "method.unit.A");
  texts_->Add(method_two_radio_, "method.unit.B");
  texts_->Add(hint_group_, "method.unit.hint_title");
  texts_->Add(hint_label_, "method.unit.hint");
  ApplyOnFirstActivation(this, [this] { ApplyTerrainMethodWindowLanguage(); });
}

TerrainMethodWindow::~TerrainMethodWindow() = default;

void TerrainMethodWindow::OnTerrainMethodWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 300, 168, centre_over);
  // Focus goes to method two only for kPaintedIn; for any other stored value it goes to method
  // one.
  ShowChoice();
  (TerrainMethodChoice() == TerrainDrawing::kPaintedIn ? method_two_radio_ : method_one_radio_)->setFocus();
}

void TerrainMethodWindow::ApplyTerrainMethodWindowLanguage() { texts_->Apply(); }

void TerrainMethodWindow::OnTerrainMethodOneSelected() { SwitchTo(TerrainDrawing::kBackgroundPicture); }
void TerrainMethodWindow::OnTerrainMethodTwoSelected() { SwitchTo(TerrainDrawing::kPaintedIn); }

void TerrainMethodWindow::SwitchTo(TerrainDrawing method) {
  // The click has already moved the check mark, so a failed write puts it back on the stored
  // method; after a successful write the click's own check stands.
  if (SwitchTerrainMethod(method) == TerrainMethodSwitch::kWriteFailed) ShowChoice();
}

void TerrainMethodWindow::ShowChoice() {
  // Any stored value other than kBackgroundPicture checks method two.
  const bool one = TerrainMethodChoice() == TerrainDrawing::kBackgroundPicture;
  method_one_radio_->setChecked(one);
  method_two_radio_->setChecked(!one);
}

void RunTerrainMethodWindow(QWidget* parent) {
  TerrainMethodWindow window(parent);
  // Centred over the same widget it belongs to; exec blocks until the frame closes the window.
  window.OnTerrainMethodWindowCreated(parent);
  window.exec();
}

}  // namespace vantorel
