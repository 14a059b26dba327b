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
  // Title, the notice, "不再显示" and "确定"; also when a language is saved while the window is open.
  // A longer "不再显示" takes room from the left of "确定".
  void ApplyFaultNoticeWindowLanguage();

  QPlainTextEdit* NoticeBox() const { return notice_box_; }
  QCheckBox* NotShowBox() const { return not_show_box_; }
  QPushButton* OkButton() const { return ok_button_; }

 private:
  QLabel* warning_icon_ = nullptr;
  QPlainTextEdit* notice_box_ = nullptr;
  QCheckBox* not_show_box_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Loads the notice, not modal, owned by `owner`, when ShouldShowFaultNotice() says so. Call it
// before the run marks itself started. Returns the window or null.
FaultNoticeWindow* ShowFaultNoticeIfNeeded(QWidget* owner);

}  // namespace vantorel
