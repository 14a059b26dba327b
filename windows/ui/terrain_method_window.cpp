#include "windows/ui/terrain_method_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "windows/terrain_method.h"
#include "windows/ui/compact_window.h"

namespace vantorel {

TerrainMethodWindow::TerrainMethodWindow(QWidget* parent) : QDialog(parent), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("地形图绘画方式选择"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  UseCompactFont(this);
  单选框1 = new QRadioButton(QStringLiteral("&A.方式一"), this);
  单选框1->setObjectName(QStringLiteral("单选框1"));
  单选框1->setGeometry(12, 4, 130, 22);
  单选框2 = new QRadioButton(QStringLiteral("&B.方式二"), this);
  单选框2->setObjectName(QStringLiteral("单选框2"));
  单选框2->setGeometry(156, 4, 130, 22);
  分组框1 = new QGroupBox(QStringLiteral("地形图绘画方式选择帮助："), this);
  分组框1->setObjectName(QStringLiteral("分组框1"));
  分组框1->setGeometry(6, 28, 288, 136);
  标签1 = new QLabel(分组框1);
  标签1->setObjectName(QStringLiteral("标签1"));
  标签1->setTextFormat(Qt::PlainText);
  标签1->setWordWrap(true);
  标签1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  标签1->setText(
      ToCaption("方式一（默认）：\r\n直接利用内存进行地形图的绘画，可以节省清除操作的时间，但会耗费较大的内存。\r\n\r\n"
                "方式二：\r\n可以减小内存的占用量，但每次使用清除操作会耗费较长时间。"));
  auto* layout = new QVBoxLayout(分组框1);
  layout->setContentsMargins(6, 0, 6, 2);
  layout->addWidget(标签1);

  connect(单选框1, &QRadioButton::clicked, this, [this] { OnTerrainMethodOneSelected(); });
  connect(单选框2, &QRadioButton::clicked, this, [this] { OnTerrainMethodTwoSelected(); });

  texts_->AddWindowTitle(this, "method.title");
  texts_->Add(单选框1, "method.unit.A");
  texts_->Add(单选框2, "method.unit.B");
  texts_->Add(分组框1, "method.unit.hint_title");
  texts_->Add(标签1, "method.unit.hint");
  ApplyOnFirstActivation(this, [this] { ApplyTerrainMethodWindowLanguage(); });
}

TerrainMethodWindow::~TerrainMethodWindow() = default;

void TerrainMethodWindow::OnTerrainMethodWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, 300, 168, centre_over);
  ShowChoice();
  (TerrainMethodChoice() == 1 ? 单选框2 : 单选框1)->setFocus();
}

void TerrainMethodWindow::ApplyTerrainMethodWindowLanguage() { texts_->Apply(); }

void TerrainMethodWindow::OnTerrainMethodOneSelected() { SwitchTo(0); }
void TerrainMethodWindow::OnTerrainMethodTwoSelected() { SwitchTo(1); }

void TerrainMethodWindow::SwitchTo(int method) {
  if (SwitchTerrainMethod(method) == TerrainMethodSwitch::kWriteFailed) ShowChoice();
}

void TerrainMethodWindow::ShowChoice() {
  const bool one = TerrainMethodChoice() == 0;
  单选框1->setChecked(one);
  单选框2->setChecked(!one);
}

void RunTerrainMethodWindow(QWidget* parent) {
  TerrainMethodWindow window(parent);
  window.OnTerrainMethodWindowCreated(parent);
  window.exec();
}

}  // namespace vantorel
