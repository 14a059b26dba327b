/*
 * Builds the 400 x 300 frameless splash: a painted picture with status lines drawn into it, two
 * labels along the bottom for the maker and the version, and a fade driven by a FadeTimer. The
 * fade starts on the first activation or show; each tick asks NextSplashFadeTick for the next
 * alpha and opacity, and the finishing tick stops the timer, writes a checking line and runs
 * after_fade, by default LoadMissingFilesWindow. A global QPointer keeps the most recently built
 * window so WriteStartStatus and CloseStartWindow do nothing once it is gone.
 */
#include "app/ui/start_window.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <cmath>

#include "app/startup.h"
#include "app/ui/missing_files_window.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"

namespace vantorel {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Status lines start 12 px from the left and 10 px from the top, each 18 px below the last: the
// third line's top is 10 + 2 * 18 = 46.
constexpr int kLineLeft = 12;
constexpr int kLineTop = 10;
constexpr int kLineHeight = 18;

// A QPointer turns null by itself when the window is deleted, so StartWindowInstance never hands
// out a deleted window.
QPointer<StartWindow> g_start_window;

class QtFadeTimer : public FadeTimer {
 public:
  QtFadeTimer() {
    // A coarse timer may tick 5 % late: the fade would outlast its 400 ms.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }
  void SetInterval(int milliseconds) override {
    // Zero or less stops the QTimer and reports an interval of 0, as FadeTimer's contract says.
    if (milliseconds <= 0) {
      timer_.stop();
      interval_ = 0;
      return;
    }
    interval_ = milliseconds;
    timer_.start(milliseconds);
  }
  int Interval() const override { return interval_; }

 private:
  QTimer timer_;
  int interval_ = 0;
};

// The built-in splash picture: a night-blue sky over the sea with a cyclone's spiral bands.
QImage MakeSplashPicture() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kHeight);
  sky.setColorAt(0, QColor(10, 24, 54));
  sky.setColorAt(0.7, QColor(18, 70, 110));
  sky.setColorAt(1, QColor(12, 40, 70));
  p.fillRect(image.rect(), sky);
  // Two logarithmic spiral arms around the eye.
  const QPointF eye(290, 130);
  // Each arm has 241 points with angle t from 0 to 6 radians; the radius grows as 6 * e^(0.28 t),
  // from 6 px to about 6 * e^1.68 = 32 px; the second arm is turned by pi, and y is scaled by 0.8
  // to flatten the spiral.
  for (int arm = 0; arm < 2; ++arm) {
    QPainterPath path;
    for (int i = 0; i <= 240; ++i) {
      const double t = i / 40.0;
      const double r = 6.0 * std::exp(0.28 * t);
      const double a = t + arm * M_PI;
      const QPointF at(eye.x() + r * std::cos(a), eye.y() + r * std::sin(a) * 0.8);
      if (i == 0) {
        path.moveTo(at);
      } else {
        path.lineTo(at);
      }
    }
    p.setPen(QPen(QColor(220, 235, 255, 150), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
  }
  // The eye is filled with the sky's top colour over the arms' inner ends.
  p.setBrush(QColor(10, 24, 54));
  p.setPen(Qt::NoPen);
  p.drawEllipse(eye, 6, 5);
  QFont title(QStringLiteral("Verdana"));
  title.setPixelSize(40);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(255, 255, 255));
  p.drawText(QRect(20, 190, 360, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantorel"));
  return image;
}

QLabel* MakeTransparentLabel(QWidget* parent, int left) {
  auto* label = new QLabel(parent);
  // Both labels sit in the bottom 20 px strip (y 280 of 300), each 200 px wide, so lefts 0 and 200
  // split the width in two.
  label->setGeometry(left, 280, 200, 20);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TranslucentBackground);
  label->setAutoFillBackground(false);
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(12);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
  label->setContentsMargins(6, 0, 6, 0);
  return label;
}

}  // namespace

std::unique_ptr<FadeTimer> MakeQtFadeTimer() { return std::make_unique<QtFadeTimer>(); }

StatusCanvas::StatusCanvas(QWidget* parent) : QWidget(parent), picture_(MakeSplashPicture()) {
  setGeometry(0, 0, kWidth, kHeight);
}

void StatusCanvas::WriteLine(const QString& line) {
  // Lines are drawn into the picture, as on a canvas, so they stay however often it repaints.
  QPainter p(&picture_);
  QFont font(QStringLiteral("Microsoft YaHei"));
  font.setPixelSize(13);
  p.setFont(font);
  p.setPen(QColor(235, 242, 255));
  // The place comes from the count of lines already written; from the 17th line on (top 10 + 16 *
  // 18 = 298) the text falls outside the 300 px picture.
  const int top = kLineTop + static_cast<int>(lines_.size()) * kLineHeight;
  p.drawText(QRect(kLineLeft, top, kWidth - 2 * kLineLeft, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
  lines_.push_back(line);
  // repaint paints at once rather than waiting for the event loop, so the line shows even while
  // loading keeps the loop busy.
  repaint();
}

void StatusCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

// A null timer gets the QTimer one and an empty after_fade gets the required-file check, so the
// window always has both.
StartWindow::StartWindow(std::unique_ptr<FadeTimer> timer, std::function<void()> after_fade)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      timer_(timer ? std::move(timer) : MakeQtFadeTimer()),
      texts_(std::make_unique<WindowTexts>()),
      after_fade_(after_fade ? std::move(after_fade) : [] { LoadMissingFilesWindow(); }) {
  g_start_window = this;
  resize(kWidth, kHeight);
  status_canvas_ = new StatusCanvas(this);
  maker_label_ = MakeTransparentLabel(this, 0);
  version_label_ = MakeTransparentLabel(this, 200);
  timer_->SetTickHandler([this] { SplashFadeTimer(); });
  texts_->AddWindowTitle(this, "start.title");
  // The language is read here, before the start window's first text shows.
  LoadLanguageFromSettings();
  // Fully transparent at first; the fade ticks raise the opacity.
  SetOpacity(0);
}

StartWindow::~StartWindow() {
  // Stopped and its handler cleared first, so no tick calls into a window being destroyed.
  timer_->SetInterval(0);
  timer_->SetTickHandler({});
}

bool StartWindow::event(QEvent* event) {
  // Both the activation and the deferred show call go through HandleFirstActivation, whose flag
  // turns the second one into nothing.
  if (event->type() == QEvent::WindowActivate) {
    HandleFirstActivation();
  } else if (event->type() == QEvent::Show && !first_activation_done_) {
    // A frameless window is not always activated by the desktop; the fade must start anyway.
    QTimer::singleShot(0, this, [this] { HandleFirstActivation(); });
  }
  return QWidget::event(event);
}

void StartWindow::HandleFirstActivation() {
  // Set before the call, so a nested event during it cannot start a second fade.
  if (first_activation_done_) return;
  first_activation_done_ = true;
  OnStartWindowFirstActivated();
}

void StartWindow::OnStartWindowFirstActivated() {
  // The fade's first tick comes through the event loop, after the texts below are drawn: begun
  // first, the fade does not wait for them.
  timer_->SetInterval(kSplashFadeIntervalMs);
  ApplyStartWindowLanguage();
  SizeAndCentreWindow(this, kWidth, kHeight);
  WriteStatusLine(Translate("start.loading", "程序正在载入，请稍后 .."));
  // Filled here before the version label below reads it.
  Globals().program_version = BuiltProgramVersion();
  maker_label_->setText(ToCaption(Translate("start.maker", "制作者：Orbenwick")));
  version_label_->setText(ToCaption(Translate("start.version", "Version") + " " + Globals().program_version));
}

void StartWindow::ApplyStartWindowLanguage() { texts_->Apply(); }

void StartWindow::SplashFadeTimer() {
  // The next step is computed from the stored splash alpha only; the opacity shown is kept apart
  // in applied_opacity_.
  const SplashFadeTick tick = NextSplashFadeTick(splash_alpha_);
  splash_alpha_ = tick.splash_alpha;
  if (!tick.finished) {
    SetOpacity(tick.opacity);
    return;
  }
  // Stopped before the check starts, so the tick cannot fire again while the check runs nested in it.
  timer_->SetInterval(0);
  SetOpacity(tick.opacity);
  WriteStatusLine(Translate("start.checking_file", "正在检查文件 .."));
  if (after_fade_) after_fade_();
}

void StartWindow::SetOpacity(int alpha) {
  applied_opacity_ = alpha;
  // Alpha 0 to 255 maps to opacity 0.0 to 1.0: 128 gives about 0.50.
  setWindowOpacity(alpha / 255.0);
}

void StartWindow::WriteStatusLine(const std::string& text) { status_canvas_->WriteLine(ToCaption(text)); }

const QStringList& StartWindow::StatusLines() const { return status_canvas_->Lines(); }

StartWindow* StartWindowInstance() { return g_start_window.data(); }

void WriteStartStatus(const std::string& text) {
  if (StartWindow* window = StartWindowInstance()) window->WriteStatusLine(text);
}

void CloseStartWindow() {
  StartWindow* window = StartWindowInstance();
  if (window == nullptr) return;
  // Cleared first so later WriteStartStatus calls skip the window at once; deleteLater defers the
  // deletion to the event loop, so a caller still inside the window's own code is not cut off.
  g_start_window = nullptr;
  window->hide();
  window->deleteLater();
}

}  // namespace vantorel
