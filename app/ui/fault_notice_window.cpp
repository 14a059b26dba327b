#include "app/ui/fault_notice_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "app/runtime_error_alert.h"
#include "state/settings.h"
#include "state/ui/owned_window.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

FaultNoticeWindow::FaultNoticeWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), texts_(std::make_unique<WindowTexts>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("故障提示"));
  resize(300, 248);
  图片框1 = new QLabel(this);
  图片框1->setGeometry(0, 0, 60, 50);
  图片框1->setAlignment(Qt::AlignCenter);
  图片框1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
  编辑框1 = new QPlainTextEdit(this);
  编辑框1->setGeometry(64, 0, 240, 208);
  编辑框1->setReadOnly(true);
  编辑框1->setPlainText(ToCaption(FaultNoticeText()));
  选择框1 = new QCheckBox(QStringLiteral("&N.不再显示"), this);
  选择框1->setGeometry(0, 224, 88, 24);
  按钮1 = new QPushButton(QStringLiteral("&O.确定"), this);
  按钮1->setGeometry(100, 216, 100, 32);
  connect(按钮1, &QPushButton::clicked, this, [this] { OnFaultNoticeOkClicked(); });

  texts_->AddWindowTitle(this, "bug.title");
  texts_->AddCustom(
      编辑框1, "bug.unit.hint", [this] { return 编辑框1->toPlainText(); },
      [this](const QString& text) { 编辑框1->setPlainText(text); });
  texts_->Add(选择框1, "bug.unit.not_show");
  texts_->Add(按钮1, "bug.unit.ok");
  ApplyOnFirstActivation(this, [this] { ApplyFaultNoticeWindowLanguage(); });
}

FaultNoticeWindow::~FaultNoticeWindow() = default;

void FaultNoticeWindow::OnFaultNoticeWindowCreated() { SizeAndCentreWindow(this, 300, 248); }

void FaultNoticeWindow::OnFaultNoticeOkClicked() {
  // Only ever switched off here; nothing switches the notice back on.
  if (选择框1->isChecked()) SuppressFaultNotice();
  close();
}

void FaultNoticeWindow::ApplyFaultNoticeWindowLanguage() { texts_->Apply(); }

FaultNoticeWindow* ShowFaultNoticeIfNeeded(QWidget* owner) {
  if (!ShouldShowFaultNotice()) return nullptr;
  auto* window = new FaultNoticeWindow(owner);
  window->OnFaultNoticeWindowCreated();
  // Loaded while the main window is still being created: it must not end up beneath it.
  ShowAboveOwner(window);
  return window;
}

}  // namespace vantorel
