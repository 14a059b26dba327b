#pragma once
// AboutWindow: the program's names, version and maker, as rich text.
#include <QWidget>
#include <memory>

class QTextEdit;

namespace vantorel {

class WindowTexts;

class AboutWindow : public QWidget {
  Q_OBJECT
 public:
  AboutWindow();
  ~AboutWindow() override;

  void OnAboutWindowCreated(QWidget* centre_over);
  void ApplyAboutWindowLanguage();  // the title only; also when a language is saved

  QTextEdit* TextBox() const { return text_box_; }

 private:
  QTextEdit* text_box_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Loads the about window, not modal and without a parent, centred over `centre_over` (the main
// window, from the command that opens it).
AboutWindow* ShowAboutWindow(QWidget* centre_over = nullptr);

}  // namespace vantorel
