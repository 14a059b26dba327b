#pragma once
// FaultNoticeWindow: told at start when the last run did not end cleanly, with "不再显示" to
// switch the notice off for good.
#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vantorel {

class WindowTexts;

class FaultNoticeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FaultNoticeWindow(QWidget* owner);
  ~FaultNoticeWindow() override;

  void OnFaultNoticeWindowCreated();
  void OnFaultNoticeOkClicked();
  // Title, 编辑框1, 选择框1, 按钮1; also when a language is saved while the window is open.
  void ApplyFaultNoticeWindowLanguage();

  QPlainTextEdit* NoticeBox() const { return 编辑框1; }
  QCheckBox* NotShowBox() const { return 选择框1; }
  QPushButton* OkButton() const { return 按钮1; }

 private:
  QLabel* 图片框1 = nullptr;
  QPlainTextEdit* 编辑框1 = nullptr;
  QCheckBox* 选择框1 = nullptr;
  QPushButton* 按钮1 = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Loads the notice, not modal, owned by `owner`, when ShouldShowFaultNotice() says so. Call it
// before the run marks itself started. Returns the window or null.
FaultNoticeWindow* ShowFaultNoticeIfNeeded(QWidget* owner);

}  // namespace vantorel
