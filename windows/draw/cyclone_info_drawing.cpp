/*
 * Draws the cyclone information window's charts from the text of current_track_file. The movement
 * chart goes through the shared Chart drawing objects: a bitmap wraps the canvas's pixels, the
 * plan is drawn into it, the pixels are read back, and a snapshot becomes the canvas's background.
 * DrawCycloneInfoCharts then calls ReleaseChartObjects to free those objects. The intensity chart
 * is drawn with the canvas's own pen commands, at a scale chosen from the peaks the movement chart
 * returned. The hover routines clear back to these backgrounds, and the save routine writes the
 * movement canvas as a PNG.
 */
#include "windows/draw/cyclone_info_drawing.h"

#include <optional>

#include "gdiplus/gdip_globals.h"
#include "mapview/canvas.h"
#include "mapview/track_fix.h"
#include "platform/dialog_filter.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/png_writer.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "windows/draw/image_captures.h"

namespace vantorel {

namespace {

constexpr int kSmoothingAntiAlias = 4;
constexpr const char* kChartFontFamily = "Microsoft Yahei";
constexpr float kChartFontSize = 10.0f;
// ARGB with the alpha byte first: 0xFF0000FF is opaque blue and 0xFFFF0000 opaque red.
constexpr std::uint32_t kChartBlack = 0xFF000000u;
constexpr std::uint32_t kChartGrey = 0xFF808080u;
constexpr std::uint32_t kStartMarkArgb = 0xFF0000FFu;
constexpr std::uint32_t kEndMarkArgb = 0xFFFF0000u;

// Text at a point: a layout box of zero size and a format object without a native format,
// so the library's default layout applies.
void ChartText(const std::string& text, float x, float y) {
  GdipStringFormat format;
  ChartGraphics.DrawString(text, ChartFont, ChartBrush, GdipRectF{x, y, 0, 0}, format);
}

void Mark(const ChartPointF& point, std::uint32_t argb) {
  // A point at (0, 0) means no point, so no mark is drawn. The 4 by 4 ellipse starting at (x−2,
  // y−2) centres the dot on the point: a point at (132, 132) fills 130 to 134.
  if (point.x == 0 && point.y == 0) return;
  ChartBrush.SetColour(argb);
  ChartGraphics.FillEllipse(ChartBrush, static_cast<float>(point.x - 2), static_cast<float>(point.y - 2), 4, 4);
}

// The first half of a drawing: the movement chart, anti-aliased on a bitmap of the canvas's
// blank picture, which then becomes the canvas's background picture. Returns the plan's
// peak values.
PeakValues DrawMovementChart(Canvas& canvas, const std::string& text, double scale) {
  // The old background is removed first, so the bitmap below wraps blank pixels rather than the
  // previous chart.
  canvas.SetBackgroundPicture({});
  // The canvas keeps its drawing over a change of background: a hover line would otherwise
  // end up under the new chart, and in its saved picture.
  canvas.Clear();
  const int width = canvas.Width(), height = canvas.Height();
  const MovementChartPlan plan = PlanMovementChart(text, scale, width, height);
  const CanvasPixels pixels = canvas.Pixels();
  // Without pixels nothing is drawn, but the peaks still come back for the intensity scale.
  if (pixels.data == nullptr) return plan.peaks;
  // The canvas stride is counted in pixels, and the bitmap needs bytes: 264 pixels give 1056
  // bytes.
  const int stride_bytes = pixels.stride * static_cast<int>(sizeof(std::uint32_t));
  if (!ChartImage.CreateFromPixels(pixels.data, stride_bytes, pixels.width, pixels.height)) return plan.peaks;
  ChartGraphics.FromImage(ChartImage);
  ChartGraphics.SetSmoothingMode(kSmoothingAntiAlias);
  ChartPen.Create(kChartBlack, 1.0f);
  ChartFont.CreateByName(kChartFontFamily, kChartFontSize);
  ChartBrush.Create(kChartBlack);
  // The grid is drawn in the 1-pixel pen first, so the 2-pixel coloured segments lie over the axes
  // and rings.
  DrawMovementChartGrid(width, height, scale);

  for (const MovementSegment& segment : plan.segments) {
    ChartPen.SetColour(segment.argb);
    ChartPen.SetWidth(2.0f);
    ChartGraphics.DrawLine(ChartPen, static_cast<float>(segment.from.x), static_cast<float>(segment.from.y),
                           static_cast<float>(segment.to.x), static_cast<float>(segment.to.y));
  }
  // The end mark comes after the start mark, so when both points are the same, the red mark is the
  // one that shows.
  Mark(plan.first_point, kStartMarkArgb);
  Mark(plan.current_point, kEndMarkArgb);

  // The drawing exists only in the bitmap until it is read back. Only after a successful read is
  // the canvas told that its pixels changed, and the snapshot taken as the background that Clear
  // in ShowMovementHover returns to.
  if (ChartImage.ReadPixels(pixels.data, stride_bytes, pixels.width, pixels.height)) {
    canvas.PixelsChanged();
    canvas.SetBackgroundPicture(canvas.Snapshot());
  }
  return plan.peaks;
}

// The second half: the intensity chart and its date axis at the scale the peak values call for.
void DrawIntensityChart(Canvas& chart, Canvas& axis, const std::string& text, CycloneInfoResult& result) {
  chart.SetBackgroundPicture({});
  axis.SetBackgroundPicture({});
  // The plan uses the chosen scale's k, so the scale must be set first.
  result.scale = ChooseIntensityScale(result.peaks.highest_wind, result.peaks.lowest_pressure);
  result.intensity = PlanIntensityChart(text, result.scale.k);
  const IntensityChartPlan& plan = result.intensity;
  // The canvases only grow: a 500-wide plan on a 320-wide chart resizes it to 500, while a
  // narrower plan leaves the width as it is.
  if (plan.chart_width > chart.Width()) chart.Resize(plan.chart_width, chart.Height());
  if (plan.axis_width > axis.Width()) axis.Resize(plan.axis_width, axis.Height());
  for (const DateMark& date : plan.dates) axis.WriteText(date.x, 0, date.label);
  chart.SetDrawMode(CanvasDrawMode::kPen);
  chart.SetPenStyle(kPenSolid);
  chart.SetPenWidth(1);
  for (const ChartLine& line : plan.lines) {
    chart.SetPenColour(line.colour);
    chart.Line(line.x1, line.y1, line.x2, line.y2);
  }
  // The lines become the background, so the Clear in ShowIntensityHover removes only the cross.
  chart.SetBackgroundPicture(chart.Snapshot());
}

}  // namespace

std::string ReadCurrentTrackText() {
  const std::string& path = Globals().current_track_file;
  // Without a track file the text is empty, and the charts are planned from empty text.
  if (path.empty()) return {};
  // The read is capped at kMaxChartTrackBytes, and a failed read also gives empty text.
  return ReadWholeFile(path, kMaxChartTrackBytes).value_or(std::string());
}

CycloneInfoResult DrawCycloneInfoCharts(const CycloneInfoCanvases& canvases, bool redraw, double movement_scale) {
  CycloneInfoResult result;
  const std::string text = ReadCurrentTrackText();
  if (canvases.movement != nullptr) result.peaks = DrawMovementChart(*canvases.movement, text, movement_scale);
  // A redraw draws only the movement chart, so the result's scale and intensity plan keep their
  // defaults. The intensity chart also needs both of its canvases.
  if (!redraw && canvases.intensity != nullptr && canvases.date_axis != nullptr) {
    DrawIntensityChart(*canvases.intensity, *canvases.date_axis, text, result);
  }
  ReleaseChartObjects(canvases);
  return result;
}

void DrawMovementChartGrid(int width, int height, double scale) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float cx = w / 2, cy = h / 2;
  ChartPen.SetColour(kChartGrey);
  ChartGraphics.DrawLine(ChartPen, cx, 0, cx, h);
  ChartGraphics.DrawLine(ChartPen, 0, cy, w, cy);
  // The ring radii are fixed in pixels, whatever the scale. Only the speed labels from
  // MovementGridLabels follow the scale.
  for (const float radius : {10.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f}) {
    ChartGraphics.DrawEllipse(ChartPen, cx - radius, cy - radius, 2 * radius, 2 * radius);
  }
  ChartBrush.SetColour(kChartGrey);
  ChartText("km/h", 0, 0);
  for (const GridLabel& label : MovementGridLabels(scale, width, height)) ChartText(label.text, label.x, label.y);
  // The compass letters are offset by hand so they stay inside the frame: E at w−10 and S at h−14.
  ChartText("W", 0, cy - 2);
  ChartText("E", w - 10, cy - 2);
  ChartText("N", cx - 1, 0);
  ChartText("S", cx - 1, h - 14);
  ChartPen.SetColour(kChartBlack);
  // The frame runs to w−1 and h−1, so its right and bottom edges land on the last pixel column and
  // row.
  ChartGraphics.DrawRectangle(ChartPen, 0, 0, w - 1, h - 1);
}

void ReleaseChartObjects(const CycloneInfoCanvases& canvases) {
  // The canvases are repainted while the drawing objects still exist. The objects are deleted only
  // after that.
  for (Canvas* canvas : {canvases.intensity, canvases.date_axis, canvases.movement}) {
    if (canvas != nullptr) canvas->Repaint();
  }
  // The graphics before the image it draws on; the font before the library may stop.
  ChartGraphics.Delete();
  ChartImage.Dispose();
  ChartPen.Delete();
  ChartFont.Delete();
  ChartBrush.Delete();
}

std::string ShowIntensityHover(Canvas& chart, int x, int y, int k) {
  // Clear takes the chart back to its background picture, which removes the previous cross. The
  // new lines are then drawn in invert mode.
  chart.SetDrawMode(CanvasDrawMode::kInvert);
  chart.Clear();
  chart.Line(0, y, chart.Width(), y);
  chart.Line(x, 0, x, chart.Height());
  return IntensityReadoutText(x, y, k);
}

std::string ShowMovementHover(Canvas& chart, int x, int y, double scale) {
  chart.Clear();
  // The chart's centre is half its width and height, which is (132, 132) on a 264 by 264 canvas.
  chart.Line(x, y, chart.Width() / 2, chart.Height() / 2);
  return MovementReadoutAt(x, y, scale, chart.Width(), chart.Height()).text;
}

bool SaveMovementChartImage(Canvas& movement) {
  FileDialogRequest request;
  request.title = Translate("info.unit.save_image.title", "保存气旋移动数据");
  request.filter = DialogFilterFromPairs(Translate("info.unit.save_image.filter", "PNG 无损压缩图片（*.png）|*.png|"));
  std::optional<std::string> chosen = Svc().SaveFileDialog(request);
  // An empty name counts as a cancelled dialog, and no failure box is shown.
  if (!chosen || chosen->empty()) return false;
  AddPngExtensionIfNone(*chosen);
  // Clear removes any hover line, so only the background chart is written.
  movement.Clear();
  const CanvasPixelsView p = movement.ReadPixels();
  // Any result other than kOk leads to the failure box below.
  if (WritePngFile(*chosen, PngPixels{p.data, p.stride, p.width, p.height}, PngLayout::kRgb24) == PngWriteResult::kOk) {
    return true;
  }
  // The caption comes from the text's own key, as it always has.
  ShowMessage(Translate("info.save_image_failed", "图片保存失败！"),
              Translate("info.save_image_failed", "保存气旋移动数据"), MsgButtons::Ok, MsgIcon::Warning);
  return false;
}

// When no track is loaded, the empty path is passed to OpenDocument as it is.
bool OpenCurrentTrackFile() { return Svc().OpenDocument(Globals().current_track_file); }

}  // namespace vantorel
