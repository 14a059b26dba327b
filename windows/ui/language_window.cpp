#include "windows/ui/language_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"

namespace vantorel {

namespace {

QPlainTextEdit* TextBox(QWidget* parent, int x, int y, int width, int height) {
  auto* box = new QPlainTextEdit(parent);
  box->setGeometry(x, y, width, height);
  box->setReadOnly(true);
  return box;
}

QLabel* Label(const QString& text, QWidget* parent, int x, int y, int width, int height) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, width, height);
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
  resize(400, 200);
  分组框1 = new QGroupBox(QStringLiteral("语言信息"), this);
  分组框1->setGeometry(0, 0, 200, 200);
  标签1 = Label(QStringLiteral("&P.语言包："), 分组框1, 8, 16, 184, 24);
  组合框1 = new QComboBox(分组框1);
  组合框1->setGeometry(8, 40, 184, 25);
  标签1->setBuddy(组合框1);
  标签2 = Label(QStringLiteral("描述："), 分组框1, 8, 72, 184, 24);
  编辑框1 = TextBox(分组框1, 8, 96, 184, 96);
  分组框2 = new QGroupBox(QStringLiteral("示例文本"), this);
  分组框2->setGeometry(200, 0, 200, 176);
  编辑框2 = TextBox(分组框2, 8, 16, 184, 128);
  标签3 = Label(QString(), 分组框2, 8, 144, 184, 24);
  按钮1 = new QPushButton(QStringLiteral("&S.保存更改"), this);
  按钮1->setGeometry(300, 176, 100, 24);
  按钮2 = new QPushButton(QStringLiteral("&C.关闭"), this);
  按钮2->setGeometry(200, 176, 100, 24);
  // Enter in the list must not save behind the user's back.
  按钮1->setAutoDefault(false);
  按钮2->setAutoDefault(false);

  connect(组合框1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) OnLanguageSelected(index);
  });
  connect(按钮1, &QPushButton::clicked, this, [this] { OnLanguageSaveClicked(); });
  connect(按钮2, &QPushButton::clicked, this, [this] { OnLanguageCloseClicked(); });

  texts_->AddWindowTitle(this, "language.title");
  texts_->Add(分组框1, "language.unit.info");
  texts_->Add(标签1, "language.unit.pack");
  texts_->Add(标签2, "language.unit.description");
  texts_->Add(分组框2, "language.unit.example");
  texts_->Add(按钮1, "language.unit.save");
  texts_->Add(按钮2, "language.unit.close");
  ApplyOnFirstActivation(this, [this] { ApplyLanguageWindowLanguage(); });
}

LanguageWindow::~LanguageWindow() = default;

void LanguageWindow::ApplyLanguageWindowLanguage() {
  texts_->Apply();
  FitDropDownsOf(this);
}

void LanguageWindow::OnLanguageWindowCreated() {
  SizeAndCentreWindow(this, 400, 200, centre_over_);
  FillLanguageList();
}

void LanguageWindow::FillLanguageList() {
  filling_ = true;
  组合框1->clear();
  items_ = LanguageListItems();
  for (const LanguageListItem& item : items_) 组合框1->addItem(ToCaption(item.text));
  const auto selected = static_cast<int>(CurrentLanguageIndex(items_));
  组合框1->setCurrentIndex(selected);
  filling_ = false;
  OnLanguageSelected(selected);
}

void LanguageWindow::OnLanguageSelected(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
  const LanguageSample sample = LanguageSampleFor(items_[static_cast<std::size_t>(index)]);
  编辑框1->setPlainText(ToCaption(sample.description));
  编辑框2->setPlainText(ToCaption(sample.example));
  标签3->setText(ToCaption(sample.charset_line));
}

void LanguageWindow::OnLanguageSaveClicked() {
  const int index = 组合框1->currentIndex();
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
