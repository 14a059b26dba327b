/*
 * Keeps one top-level storm information window at a time, tracked by g_window, with an intensity
 * page (wind and pressure over time, scrolled sideways) and a movement page whose scale a slider
 * sets. LoadCycloneInfoWindow closes any previous window and creates the new one;
 * OnCycloneInfoWindowCreated shows it and draws both charts with their labels, while later scale
 * changes only redraw. An event filter on the two chart canvases routes mouse moves to hover
 * readouts that a timer clears, wheel turns to the scroll bar or the slider, and a right press on
 * the movement chart to its menu. The window deletes itself when closed.
 */
#include "windows/ui/cyclone_info_window.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>

#include "mapview/ui/qt_canvas.h"
#include "state/language.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "windows/cyclone_info_charts.h"
#include "windows/draw/cyclone_info_drawing.h"

namespace vantorel {

namespace {

// A QPointer turns null once the window is deleted, so g_window never points at a destroyed
// window.
QPointer<CycloneInfoWindow> g_window;

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 350;
constexpr int kTabsTop = 48;
constexpr int kTabsHeight = 284;
constexpr int kAxisColumnWidth = 40;
constexpr int kMovementChartLeft = 68;
// The bottom row starts at 48 + 284 = 332 and is 18 high, ending at the 350-pixel client height.
constexpr int kBottomRowTop = kTabsTop + kTabsHeight;
constexpr int kBottomRowHeight = 18;
constexpr int kButtonWidth = 48;
// Tops of the axis labels, relative to the chart's top.
constexpr std::array<int, 5> kAxisLabelTops = {-1, 45, 95, 145, 195};
constexpr int kAxisLabelHeight = 14;
// One wheel notch scrolls the intensity chart by one six-hourly fix (2 pixels an hour).
constexpr int kScrollLineStep = 12;
constexpr int kWheelNotch = 120;  // eighths of a degree

QLabel* PlainLabel(QWidget* parent, const QString& text, const QRect& place) {
  // Plain text, so storm text is never read as rich text.
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  return label;
}

// Whole notches out of a wheel event's eighths of a degree; the rest waits for the next.
int TakeNotches(int& rest, int delta) {
  // Carrying the rest lets high-resolution wheels add up: deltas of 60 and 60 give 0 then 1 notch.
  // Division truncates toward zero, so a rest of -60 plus -90 gives -1 notch and leaves -30.
  rest += delta;
  const int notches = rest / kWheelNotch;
  rest -= notches * kWheelNotch;
  return notches;
}

}  // namespace

CycloneInfoWindow::CycloneInfoWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), texts_(std::make_unique<WindowTexts>()) {
  // Closing deletes the window, which also clears g_window.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("气旋信息"));
  resize(kClientWidth, kClientHeight);
  BuildTopAndBottom();
  tabs_ = new QTabWidget(this);
  tabs_->setGeometry(0, kTabsTop, kClientWidth, kTabsHeight);
  tabs_->setDocumentMode(true);
  // A low tab row leaves the movement chart its full 264 pixels.
  tabs_->setStyleSheet(QStringLiteral("QTabBar::tab { height: 18px; padding: 0 8px; }"));
  // Created without a parent; addTab reparents them to the tab widget.
  auto* intensity_page = new QWidget();
  auto* movement_page = new QWidget();
  tabs_->addTab(intensity_page, QStringLiteral("风速气压"));
  tabs_->addTab(movement_page, QStringLiteral("移动方向"));
  BuildIntensityPage(intensity_page);
  BuildMovementPage(movement_page);
  BuildChartMenu();

  intensity_timer_ = new QTimer(this);
  movement_timer_ = new QTimer(this);
  connect(intensity_timer_, &QTimer::timeout, this, [this] { OnCycloneInfoIntensityHoverTimerTick(); });
  connect(movement_timer_, &QTimer::timeout, this, [this] { OnCycloneInfoMovementHoverTimerTick(); });
  // Switching tabs stops both hover timers and clears both readouts.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { OnCycloneInfoTabChanged(page); });
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this](int value) { OnCycloneInfoScrollBarChanged(value); });
  connect(scale_slider_, &QSlider::valueChanged, this, [this](int value) { OnCycloneInfoScaleChanged(value); });
  connect(open_button_, &QPushButton::clicked, this, [this] { OnCycloneInfoOpenFileClicked(); });
  connect(close_button_, &QPushButton::clicked, this, [this] { OnCycloneInfoCloseClicked(); });

  RegisterTexts();
  ApplyOnFirstActivation(this, [this] { ApplyCycloneInfoWindowLanguage(); });
}

CycloneInfoWindow::~CycloneInfoWindow() = default;

void CycloneInfoWindow::BuildTopAndBottom() {
  peak_wind_label_ = PlainLabel(this, {}, QRect(0, 0, 152, 24));
  lowest_pressure_label_ = PlainLabel(this, {}, QRect(0, 24, 152, 24));
  title_label_ = PlainLabel(this, {}, QRect(kClientWidth - 264, 0, 264, 48));
  title_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = title_label_->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  title_label_->setFont(bold);
  title_label_->setContentsMargins(0, 0, 6, 0);
  // Under the labels on the left, which it may overlap.
  title_label_->lower();

  open_button_ = new QPushButton(QStringLiteral("&O.打开"), this);
  open_button_->setGeometry(0, kBottomRowTop, kButtonWidth, kBottomRowHeight);
  open_button_->setToolTip(QStringLiteral("打开路径文件"));
  // Disabled until a first draw reports open_enabled; nothing shown disables it again.
  open_button_->setEnabled(false);
  readout_label_ = PlainLabel(this, {}, QRect(kButtonWidth, kBottomRowTop, 304, kBottomRowHeight));
  readout_label_->setAlignment(Qt::AlignCenter);
  close_button_ = new QPushButton(QStringLiteral("&C.关闭"), this);
  close_button_->setGeometry(kClientWidth - kButtonWidth, kBottomRowTop, kButtonWidth, kBottomRowHeight);
  close_button_->setToolTip(QStringLiteral("关闭当前窗口"));
}

void CycloneInfoWindow::BuildIntensityPage(QWidget* page) {
  // The view clips the chart and its date axis, which grow wider than 320 and scroll.
  intensity_view_ = new QWidget(page);
  intensity_view_->setGeometry(kAxisColumnWidth, 0, kIntensityChartWidth, kIntensityChartHeight + kDateAxisHeight);
  intensity_chart_ = new QtCanvas(intensity_view_, kIntensityChartWidth, kIntensityChartHeight);
  date_axis_ = new QtCanvas(intensity_view_, kIntensityChartWidth, kDateAxisHeight);
  date_axis_->Move(0, kIntensityChartHeight);
  intensity_chart_->setMouseTracking(true);
  // The window filters the chart's events, so moves, wheel turns and presses reach eventFilter.
  intensity_chart_->installEventFilter(this);

  // Placeholders: the first draw writes all five wind labels and pressure rows 1 to 4.
  const std::array<const char*, 5> winds = {"200", "150", "100", "50", ""};
  const std::array<const char*, 5> pressures = {"1050", "1000", "950", "900", "850"};
  for (std::size_t row = 0; row < 5; ++row) {
    const int top = kAxisLabelTops[row];
    wind_axis_labels_[row] =
        PlainLabel(page, QString::fromLatin1(winds[row]), QRect(0, top, kAxisColumnWidth - 3, kAxisLabelHeight));
    wind_axis_labels_[row]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    pressure_axis_labels_[row] =
        PlainLabel(page, QString::fromLatin1(pressures[row]),
                   QRect(kAxisColumnWidth + kIntensityChartWidth + 3, top, kAxisColumnWidth - 3, kAxisLabelHeight));
    pressure_axis_labels_[row]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  scroll_bar_ = new QScrollBar(Qt::Horizontal, page);
  scroll_bar_->setGeometry(0, kIntensityChartHeight + kDateAxisHeight, kClientWidth, 20);
  // An empty range, disabled, until a first draw reports a scroll_maximum above 0; a page step is
  // one chart width.
  scroll_bar_->setRange(0, 0);
  scroll_bar_->setSingleStep(kScrollLineStep);
  scroll_bar_->setPageStep(kIntensityChartWidth);
  scroll_bar_->setEnabled(false);
}

void CycloneInfoWindow::BuildMovementPage(QWidget* page) {
  movement_chart_ = new QtCanvas(page, kMovementChartSide, kMovementChartSide);
  movement_chart_->Move(kMovementChartLeft, 0);
  movement_chart_->setMouseTracking(true);
  movement_chart_->installEventFilter(this);

  scale_caption_ = PlainLabel(page, QStringLiteral("&S.比例："), QRect(4, 4, kMovementChartLeft - 8, 18));
  scale_slider_ = new QSlider(Qt::Vertical, page);
  scale_slider_->setGeometry(22, 26, 24, 200);
  scale_slider_->setRange(kMovementScaleMin, kMovementScaleMax);
  scale_slider_->setSingleStep(1);
  scale_slider_->setPageStep(1);
  scale_slider_->setTickPosition(QSlider::TicksBothSides);
  scale_slider_->setTickInterval(1);
  // Set before the constructor connects valueChanged, so this value triggers no draw.
  scale_slider_->setValue(kMovementScaleDefault);
  scale_caption_->setBuddy(scale_slider_);

  const int legend_left = kMovementChartLeft + kMovementChartSide + 4;
  const std::array<QString, 3> texts = {QStringLiteral("●起始点"), QStringLiteral("●结束点"),
                                        QStringLiteral("移动变化")};
  const std::array<QColor, 3> colours = {QColor(0, 0, 255), QColor(255, 0, 0), QColor(0, 128, 0)};
  // Start point blue, end point red, path green; only the path label has a key, as SetLegendTexts
  // writes the other two.
  for (std::size_t i = 0; i < legend_.size(); ++i) {
    legend_[i] = PlainLabel(page, texts[i], QRect(legend_left, 4 + 20 * static_cast<int>(i), 64, 18));
    QPalette palette = legend_[i]->palette();
    palette.setColor(QPalette::WindowText, colours[i]);
    legend_[i]->setPalette(palette);
  }
}

void CycloneInfoWindow::BuildChartMenu() {
  chart_menu_ = new QMenu(this);
  zoom_in_action_ = chart_menu_->addAction(QStringLiteral("放大"));
  zoom_out_action_ = chart_menu_->addAction(QStringLiteral("缩小"));
  chart_menu_->addSeparator();
  save_action_ = chart_menu_->addAction(QStringLiteral("&S.保存图像"));
  connect(zoom_in_action_, &QAction::triggered, this, [this] { OnCycloneInfoMenuZoomIn(); });
  connect(zoom_out_action_, &QAction::triggered, this, [this] { OnCycloneInfoMenuZoomOut(); });
  connect(save_action_, &QAction::triggered, this, [this] { OnCycloneInfoMenuSaveImage(); });
}

void CycloneInfoWindow::RegisterTexts() {
  WindowTexts& t = *texts_;
  t.AddWindowTitle(this, "info.title");
  for (int page = 0; page < 2; ++page) t.AddTabText(tabs_, page, "info.unit.folder." + std::to_string(page + 1));
  t.Add(scale_caption_, "info.unit.size");
  t.Add(legend_[2], "info.unit.path");
  t.Add(open_button_, "info.unit.open");
  // The built-in tooltip is passed along with a setter, so the translated hint replaces it.
  t.AddHint(open_button_, "info.unit.open.hint", open_button_->toolTip(),
            [this](const QString& shown) { open_button_->setToolTip(shown); });
  t.Add(close_button_, "info.unit.close");
  t.AddHint(close_button_, "info.unit.close.hint", close_button_->toolTip(),
            [this](const QString& shown) { close_button_->setToolTip(shown); });
  t.Add(zoom_in_action_, "info.menu.rightclick.zoom_in");
  t.Add(zoom_out_action_, "info.menu.rightclick.zoom_out");
  t.Add(save_action_, "info.menu.rightclick.save_image");
}

void CycloneInfoWindow::SetLegendTexts() {
  // The circle has its own key, so a language can change the symbol apart from the words.
  const std::string circle = Translate("general.solid_circle", "●");
  legend_[0]->setText(ToCaption(circle + Translate("info.unit.start_point", "起始点")));
  legend_[1]->setText(ToCaption(circle + Translate("info.unit.end_point", "结束点")));
}

void CycloneInfoWindow::ApplyCycloneInfoWindowLanguage() {
  // The legend texts follow only when Apply reports true.
  if (!texts_->Apply()) return;
  SetLegendTexts();
}

void CycloneInfoWindow::OnCycloneInfoWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, kClientWidth, kClientHeight, centre_over);
  show();
  // Read from the slider before the first draw, as the slider's value was set without a handler.
  movement_chart_scale_ = scale_slider_->value();
  DrawCycloneInfoCharts(false);
}

void CycloneInfoWindow::DrawCycloneInfoCharts(bool redraw) {
  const CycloneInfoCanvases canvases{intensity_chart_, date_axis_, movement_chart_};
  const CycloneInfoResult result = vantorel::DrawCycloneInfoCharts(canvases, redraw, movement_chart_scale_);
  // A redraw returns right after drawing, leaving the labels, scroll range and open button as the
  // first draw set them.
  if (redraw) return;
  peak_wind_label_->setText(QString::fromStdString(result.peaks.wind_label));
  lowest_pressure_label_->setText(QString::fromStdString(result.peaks.pressure_label));
  intensity_chart_scale_ = result.scale.k;
  for (std::size_t row = 0; row < 5; ++row) {
    // The top pressure label stays "1050" on both scales.
    wind_axis_labels_[row]->setText(QString::fromStdString(result.scale.wind_labels[row]));
    if (row > 0) pressure_axis_labels_[row]->setText(QString::fromStdString(result.scale.pressure_labels[row]));
  }
  const IntensityChartPlan& plan = result.intensity;
  title_label_->setText(QString::fromStdString(plan.title));
  if (plan.open_enabled) open_button_->setEnabled(true);
  // The scroll bar is only widened and enabled here; a maximum of 0 leaves it disabled.
  if (plan.scroll_maximum > 0) {
    scroll_bar_->setMaximum(plan.scroll_maximum);
    scroll_bar_->setEnabled(true);
  }
}

void CycloneInfoWindow::OnCycloneInfoScaleChanged(int position) {
  movement_chart_scale_ = position;
  DrawCycloneInfoCharts(true);
}

void CycloneInfoWindow::OnCycloneInfoMenuZoomIn() {
  // Zoom in stops at the slider's maximum.
  if (scale_slider_->value() < scale_slider_->maximum()) scale_slider_->setValue(scale_slider_->value() + 1);
}

void CycloneInfoWindow::OnCycloneInfoMenuZoomOut() {
  // Zoom out stops at 1; setValue still clamps it to the slider's minimum if that is higher.
  if (scale_slider_->value() >= 2) scale_slider_->setValue(scale_slider_->value() - 1);
}

void CycloneInfoWindow::OnCycloneInfoMovementChartWheel(int notches) {
  // A positive notch count, from turning the wheel away, raises the scale one single step per
  // notch.
  scale_slider_->setValue(StepPosition(scale_slider_->value(), notches * scale_slider_->singleStep(),
                                       scale_slider_->minimum(), scale_slider_->maximum()));
}

void CycloneInfoWindow::OnCycloneInfoIntensityChartWheel(int notches) {
  // Negated, so a notch away lowers the position by 12 pixels, scrolling toward the chart's start.
  scroll_bar_->setValue(
      StepPosition(scroll_bar_->value(), -notches * scroll_bar_->singleStep(), 0, scroll_bar_->maximum()));
}

void CycloneInfoWindow::OnCycloneInfoScrollBarChanged(int position) {
  // In the window's terms the chart's left is 40 - position; the view starts at 40.
  intensity_chart_->Move(-position, 0);
  date_axis_->Move(-position, kIntensityChartHeight);
}

void CycloneInfoWindow::OnCycloneInfoIntensityChartMouseMove(int x, int y) {
  // Restarted on each move, so the readout clears kHoverMilliseconds after the last movement;
  // repaint shows the text at once.
  intensity_timer_->stop();
  readout_label_->setText(QString::fromStdString(ShowIntensityHover(*intensity_chart_, x, y, intensity_chart_scale_)));
  readout_label_->repaint();
  intensity_timer_->start(kHoverMilliseconds);
}

void CycloneInfoWindow::OnCycloneInfoMovementChartMouseMove(int x, int y) {
  movement_timer_->stop();
  readout_label_->setText(QString::fromStdString(ShowMovementHover(*movement_chart_, x, y, movement_chart_scale_)));
  readout_label_->repaint();
  movement_timer_->start(kHoverMilliseconds);
}

void CycloneInfoWindow::OnCycloneInfoIntensityHoverTimerTick() {
  intensity_timer_->stop();
  intensity_chart_->Clear();
  readout_label_->clear();
}

void CycloneInfoWindow::OnCycloneInfoMovementHoverTimerTick() {
  movement_timer_->stop();
  movement_chart_->Clear();
  readout_label_->clear();
}

void CycloneInfoWindow::OnCycloneInfoTabChanged(int /*page*/) {
  // Both ticks run so neither page keeps a readout or a running timer after the switch.
  OnCycloneInfoIntensityHoverTimerTick();
  OnCycloneInfoMovementHoverTimerTick();
}

QMenu* CycloneInfoWindow::OnCycloneInfoMovementChartRightDown(const QPoint& global) {
  chart_menu_->popup(global);
  return chart_menu_;
}

void CycloneInfoWindow::OnCycloneInfoMenuSaveImage() { SaveMovementChartImage(*movement_chart_); }

void CycloneInfoWindow::OnCycloneInfoOpenFileClicked() { OpenCurrentTrackFile(); }

void CycloneInfoWindow::OnCycloneInfoCloseClicked() { close(); }

bool CycloneInfoWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool on_intensity = watched == intensity_chart_;
  const bool on_movement = watched == movement_chart_;
  // Events of any other watched object go to the base filter.
  if (!on_intensity && !on_movement) return QWidget::eventFilter(watched, event);
  QtCanvas* canvas = on_intensity ? intensity_chart_ : movement_chart_;
  switch (event->type()) {
    case QEvent::MouseMove: {
      // Widget coordinates are mapped into the canvas's own before the hover readout uses them.
      const QPoint p = canvas->ToCanvas(static_cast<QMouseEvent*>(event)->position().toPoint());
      on_intensity ? OnCycloneInfoIntensityChartMouseMove(p.x(), p.y())
                   : OnCycloneInfoMovementChartMouseMove(p.x(), p.y());
      // Not consumed, so the canvas still gets its mouse moves.
      return false;
    }
    case QEvent::Wheel: {
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (on_intensity) {
        OnCycloneInfoIntensityChartWheel(TakeNotches(intensity_wheel_rest_, delta));
      } else {
        OnCycloneInfoMovementChartWheel(TakeNotches(movement_wheel_rest_, delta));
      }
      // Consumed so that the wheel turn goes no further up to the page.
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a right press on the movement chart opens the menu; other presses pass on.
      if (on_movement && mouse->button() == Qt::RightButton) {
        OnCycloneInfoMovementChartRightDown(mouse->globalPosition().toPoint());
        return true;
      }
      return false;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

CycloneInfoWindow* LoadCycloneInfoWindow(QWidget* parent, const std::function<void(bool)>& set_item_enabled) {
  // The menu item stays disabled while the old window closes and the new one is built and drawn.
  if (set_item_enabled) set_item_enabled(false);
  if (g_window) {
    // One at a time: the window shown always belongs to the storm drawn last.
    CycloneInfoWindow* old = g_window.data();
    // Cleared before close because a deleted-on-close window goes only later, and until then the
    // global functions would still reach it through the pointer.
    g_window = nullptr;
    old->close();
  }
  auto* window = new CycloneInfoWindow(parent);
  g_window = window;
  window->OnCycloneInfoWindowCreated(parent);
  if (set_item_enabled) set_item_enabled(true);
  return window;
}

// Null while no window is open.
CycloneInfoWindow* CycloneInfoWindowInstance() { return g_window.data(); }

void ApplyCycloneInfoWindowLanguage() {
  // Does nothing while no window is open.
  if (g_window) g_window->ApplyCycloneInfoWindowLanguage();
}

}  // namespace vantorel
