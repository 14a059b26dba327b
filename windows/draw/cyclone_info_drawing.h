#pragma once
// The cyclone information window's routines without widgets: drawing both charts of the
// storm in current_track_file onto their canvases (the intensity chart with plain canvas
// commands, the movement chart anti-aliased through the chart drawing objects, which hold
// native objects only while a drawing runs), the hover marks, and saving the movement chart
// as a 24-bit PNG. The window (windows/ui/cyclone_info_window.h) calls these.
#include <string>

#include "windows/cyclone_info_charts.h"

namespace vantorel {

class Canvas;

// The window's three chart canvases.
struct CycloneInfoCanvases {
  Canvas* intensity = nullptr;  // wind and pressure, 200 high, 320 wide or more
  Canvas* date_axis = nullptr;  // under the intensity chart, 20 high
  Canvas* movement = nullptr;   // the hodograph, 264 x 264
};

// What a full drawing leaves for the window's labels and controls.
struct CycloneInfoResult {
  PeakValues peaks;
  IntensityScale scale;          // the chart scale and the axis labels
  IntensityChartPlan intensity;  // title, open button, scroll bar
};

// The text of current_track_file; empty when there is none or it cannot be read.
std::string ReadCurrentTrackText();

// Draws the movement chart at `movement_scale` pixels per km/h and, with `redraw` off, the
// intensity chart too; the chart drawing objects are released at the end. The result's
// peaks, scale and intensity parts are only filled with `redraw` off.
CycloneInfoResult DrawCycloneInfoCharts(const CycloneInfoCanvases& canvases, bool redraw, double movement_scale);

// The movement chart's axes, rings, speed labels, compass letters and frame, drawn through
// ChartGraphics with ChartPen, ChartBrush and ChartFont.
void DrawMovementChartGrid(int width, int height, double scale);

// Repaints the canvases, then releases the native objects of the chart drawing objects.
void ReleaseChartObjects(const CycloneInfoCanvases& canvases);

// Hover marks: the intensity chart gets an inverted cross through the pointer, the movement
// chart a line from the pointer to its centre; each returns the readout's text.
std::string ShowIntensityHover(Canvas& chart, int x, int y, int k);
std::string ShowMovementHover(Canvas& chart, int x, int y, double scale);

// The movement chart through the save dialog into a 24-bit PNG (hover marks cleared first).
// False when the dialog was cancelled or the picture could not be written (the failure box
// was shown).
bool SaveMovementChartImage(Canvas& movement);

// Opens current_track_file with the program the desktop associates with it.
bool OpenCurrentTrackFile();

}  // namespace vantorel
