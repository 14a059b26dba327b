#pragma once
// CycloneInfoWindow ("气旋信息"): the storm of current_track_file in two charts, wind and
// pressure against time on the first page, the movement hodograph on the second, with the
// peak values above and a readout under the pointer below. Not modal; one at a time. Its
// handlers call the routines of windows/draw/cyclone_info_drawing.h.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QTimer;

namespace vantorel {

class QtCanvas;
class WindowTexts;

class CycloneInfoWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own over `parent` (which owns it and is centred on); deleted on close.
  explicit CycloneInfoWindow(QWidget* parent = nullptr);
  ~CycloneInfoWindow() override;

  // Size and place over `centre_over`, shown, both charts drawn.
  void OnCycloneInfoWindowCreated(QWidget* centre_over);
  // Redraw off: both charts and the labels; on: the movement chart only.
  void DrawCycloneInfoCharts(bool redraw);

  void OnCycloneInfoScaleChanged(int position);
  void OnCycloneInfoMenuZoomIn();
  void OnCycloneInfoMenuZoomOut();
  // Wheel amounts in notches (positive away from the user).
  void OnCycloneInfoMovementChartWheel(int notches);
  void OnCycloneInfoIntensityChartWheel(int notches);
  void OnCycloneInfoScrollBarChanged(int position);
  // Pointer positions in chart pixels.
  void OnCycloneInfoIntensityChartMouseMove(int x, int y);
  void OnCycloneInfoMovementChartMouseMove(int x, int y);
  void OnCycloneInfoIntensityHoverTimerTick();
  void OnCycloneInfoMovementHoverTimerTick();
  void OnCycloneInfoTabChanged(int page);
  QMenu* OnCycloneInfoMovementChartRightDown(const QPoint& global);
  void OnCycloneInfoMenuSaveImage();
  void OnCycloneInfoOpenFileClicked();
  void OnCycloneInfoCloseClicked();
  // Only when the language file exists; also run by the language window while this is open.
  void ApplyCycloneInfoWindowLanguage();

  double MovementChartScale() const { return movement_chart_scale_; }
  int IntensityChartScale() const { return intensity_chart_scale_; }

  // The controls, for the tests.
  QLabel* PeakWindLabel() const { return peak_wind_label_; }
  QLabel* LowestPressureLabel() const { return lowest_pressure_label_; }
  QLabel* TitleLabel() const { return title_label_; }
  QLabel* ReadoutLabel() const { return readout_label_; }
  QTabWidget* Tabs() const { return tabs_; }
  QtCanvas* IntensityChart() const { return intensity_chart_; }
  QtCanvas* DateAxis() const { return date_axis_; }
  QtCanvas* MovementChart() const { return movement_chart_; }
  const std::array<QLabel*, 5>& WindAxisLabels() const { return wind_axis_labels_; }
  const std::array<QLabel*, 5>& PressureAxisLabels() const { return pressure_axis_labels_; }
  QScrollBar* ScrollBar() const { return scroll_bar_; }
  QSlider* ScaleSlider() const { return scale_slider_; }
  QLabel* ScaleCaption() const { return scale_caption_; }
  const std::array<QLabel*, 3>& Legend() const { return legend_; }
  QPushButton* OpenButton() const { return open_button_; }
  QPushButton* CloseButton() const { return close_button_; }
  QMenu* ChartMenu() const { return chart_menu_; }
  QTimer* IntensityHoverTimer() const { return intensity_timer_; }
  QTimer* MovementHoverTimer() const { return movement_timer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTopAndBottom();
  void BuildIntensityPage(QWidget* page);
  void BuildMovementPage(QWidget* page);
  void BuildChartMenu();
  void RegisterTexts();
  void SetLegendTexts();

  QLabel* peak_wind_label_ = nullptr;
  QLabel* lowest_pressure_label_ = nullptr;
  QLabel* title_label_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* intensity_view_ = nullptr;  // shows 320 pixels of the chart and its date axis
  QtCanvas* intensity_chart_ = nullptr;
  QtCanvas* date_axis_ = nullptr;
  std::array<QLabel*, 5> wind_axis_labels_{};
  std::array<QLabel*, 5> pressure_axis_labels_{};
  QScrollBar* scroll_bar_ = nullptr;
  QtCanvas* movement_chart_ = nullptr;
  QLabel* scale_caption_ = nullptr;
  QSlider* scale_slider_ = nullptr;
  std::array<QLabel*, 3> legend_{};
  QPushButton* open_button_ = nullptr;
  QLabel* readout_label_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QMenu* chart_menu_ = nullptr;
  QAction* zoom_in_action_ = nullptr;
  QAction* zoom_out_action_ = nullptr;
  QAction* save_action_ = nullptr;
  QTimer* intensity_timer_ = nullptr;
  QTimer* movement_timer_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;

  double movement_chart_scale_ = 4;  // pixels per km/h
  int intensity_chart_scale_ = 2;    // pixels per kt and per hPa
  int movement_wheel_rest_ = 0;      // wheel eighths of a degree not yet a whole notch
  int intensity_wheel_rest_ = 0;
};

// Loads the window over `parent` (the main window, from the command that opens it). An open
// window is replaced, so it always shows the storm drawn last. `set_item_enabled` (may be
// empty) disables the menu item while the window loads.
CycloneInfoWindow* LoadCycloneInfoWindow(QWidget* parent, const std::function<void(bool)>& set_item_enabled = {});

// The open window, else null.
CycloneInfoWindow* CycloneInfoWindowInstance();

// Applies the language texts to the window when it is open; does nothing otherwise.
void ApplyCycloneInfoWindowLanguage();

}  // namespace vantorel
