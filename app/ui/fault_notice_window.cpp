/*
 * Shows a warning notice window, owned by `owner` and deleted on close, only when
 * ShouldShowFaultNotice allows it. ShowFaultNoticeIfNeeded builds the window, sizes and centres
 * it, and shows it above its owner. The OK button closes the window and, when the box is ticked,
 * suppresses future notices. The texts are translated on first activation and again through
 * ApplyFaultNoticeWindowLanguage, which also refits the check box beside the button.
 */
#include "app/ui/fault_notice_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "app/runtime_error_alert.h"
#include "state/settings.h"
#include "state/ui/caption_fit.h"
#include "state/ui/owned_window.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

FaultNoticeWindow::FaultNoticeWindow(QWidget* owner)
    : QWidget(owner, Qt::Window), texts_(std::make_unique<WindowTexts>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("故障提示"));
  resize(300, 248);
  warning_icon_ = new QLabel(this);
  warning_icon_->setGeometry(0, 0, 60, 50);
  warning_icon_->setAlignment(Qt::AlignCenter);
  // The icon comes from the current style's warning icon, drawn at 40 by 40 inside the 60 by 50
  // label.
  warning_icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
  notice_box_ = new QPlainTextEdit(this);
  notice_box_->setGeometry(64, 0, 240, 208);
  notice_box_->setReadOnly(true);
  notice_box_->setPlainText(ToCaption(FaultNoticeText()));
  not_show_box_ = new QCheckBox(QStringLiteral("&N.不再显示"), this);
  not_show_box_->setGeometry(0, 224, 88, 24);
  ok_button_ = new QPushButton(QStringLiteral("&O.确定"), this);
  ok_button_->setGeometry(100, 216, 100, 32);
  connect(ok_button_, &QPushButton::clicked, this, [this] { OnFaultNoticeOkClicked(); });

  texts_->AddWindowTitle(this, "bug.title");
  // The notice sits in a plain-text edit, so its translated text is read and written through the
  // custom getter and setter given here.
  texts_->AddCustom(
      notice_box_, "bug.unit.hint", [this] { return notice_box_->toPlainText(); },
      [this](const QString& text) { notice_box_->setPlainText(text); });
  texts_->Add(not_show_box_, "bug.unit.not_show");
  texts_->Add(ok_button_, "bug.unit.ok");
  ApplyOnFirstActivation(this, [this] { ApplyFaultNoticeWindowLanguage(); });
}

FaultNoticeWindow::~FaultNoticeWindow() = default;

void FaultNoticeWindow::OnFaultNoticeWindowCreated() { SizeAndCentreWindow(this, 300, 248); }

void FaultNoticeWindow::OnFaultNoticeOkClicked() {
  // Only ever switched off here; nothing switches the notice back on.
  if (not_show_box_->isChecked()) SuppressFaultNotice();
  close();
}

void FaultNoticeWindow::ApplyFaultNoticeWindowLanguage() {
  texts_->Apply();
  // Runs after Apply so that the fit measures the translated captions.
  FitCaptionBeside(not_show_box_, ok_button_);
}

FaultNoticeWindow* ShowFaultNoticeIfNeeded(QWidget* owner) {
  // Returns null without building anything when the notice is switched off.
  if (!ShouldShowFaultNotice()) return nullptr;
  auto* window = new FaultNoticeWindow(owner);
  window->OnFaultNoticeWindowCreated();
  // Loaded while the main window is still being created: it must not end up beneath it.
  ShowAboveOwner(window);
  return window;
}

}  // namespace vantorel
