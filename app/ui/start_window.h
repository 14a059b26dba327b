#pragma once
// StartWindow: the title-less splash that fades in while the program loads, with a column of
// status lines, the maker line and the version line. Its last fade tick starts the required-file
// check; the main window closes it once loading is complete.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace vantorel {

class WindowTexts;

// The fade timer, injectable so tests fire its ticks by hand.
class FadeTimer {
 public:
  virtual ~FadeTimer() = default;
  // Milliseconds between ticks; a positive interval starts the timer, 0 stops it.
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Interval() const = 0;
  void SetTickHandler(std::function<void()> handler) { handler_ = std::move(handler); }

 protected:
  void Tick() {
    if (handler_) handler_();
  }

 private:
  std::function<void()> handler_;
};

// A FadeTimer over QTimer, on the calling thread.
std::unique_ptr<FadeTimer> MakeQtFadeTimer();

// The splash picture with the status lines written over it, one below the other.
class StatusCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit StatusCanvas(QWidget* parent);
  void WriteLine(const QString& line);  // draws the next line and repaints at once
  const QStringList& Lines() const { return lines_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QStringList lines_;
};

class StartWindow : public QWidget {
  Q_OBJECT
 public:
  // `timer` defaults to a QTimer; `after_fade` runs on the last fade tick (the required-file check).
  explicit StartWindow(std::unique_ptr<FadeTimer> timer = nullptr, std::function<void()> after_fade = {});
  ~StartWindow() override;

  // Runs OnStartWindowFirstActivated the first time only (activation or show, whichever comes first).
  void HandleFirstActivation();
  void OnStartWindowFirstActivated();
  void ApplyStartWindowLanguage();
  void SplashFadeTimer();  // one tick of the fade timer

  void WriteStatusLine(const std::string& text);
  const QStringList& StatusLines() const;

  int SplashAlpha() const { return splash_alpha_; }
  int AppliedOpacity() const { return applied_opacity_; }
  FadeTimer& Timer() { return *timer_; }
  QLabel* MakerLabel() const { return maker_label_; }
  QLabel* VersionLabel() const { return version_label_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void SetOpacity(int alpha);

  StatusCanvas* status_canvas_ = nullptr;
  QLabel* maker_label_ = nullptr;
  QLabel* version_label_ = nullptr;
  std::unique_ptr<FadeTimer> timer_;
  std::unique_ptr<WindowTexts> texts_;
  std::function<void()> after_fade_;
  int splash_alpha_ = 0;
  int applied_opacity_ = 0;
  bool first_activation_done_ = false;
};

// The start window while it exists, else null.
StartWindow* StartWindowInstance();

// A start-up status line: written on the start window only while it exists.
void WriteStartStatus(const std::string& text);

// Closes and destroys the start window when it exists.
void CloseStartWindow();

}  // namespace vantorel
