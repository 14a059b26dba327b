#include "mapview/draw/forecast_drawer.h"

#include "mapview/track_follow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapview/canvas.h"
#include "mapview/color_plugin.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/line_clip.h"
#include "mapview/map_view_host.h"
#include "mapview/track_fix.h"
#include "mapview/track_follow.h"
#include "mapview/view_mode_settings.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tracks/converter_output.h"
#include "tracks/forecast_file_line.h"

namespace vantorel {

namespace {

int Round(double v) { return TruncToInt(v + 0.5); }

struct Segment {
  double x1, y1, x2, y2;
};

// Cuts a segment to the box [-W, 2W] x [-H, 2H] (Liang-Barsky). Every segment of a real
// file, seam copies included, lies inside it; a damaged file's far-off point would
// otherwise make the pen stroke millions of dotted pixels. False when nothing is left.
bool ClipToReach(Segment& s, int width, int height) {
  const double w = std::max(width, 1), h = std::max(height, 1);
  return ClipLineToBox(s.x1, s.y1, s.x2, s.y2, -w, -h, 2 * w, 2 * h);
}

struct Label {
  double x, y;
  std::string text;
};

int BoldWidth(const ForecastFileLine& line, bool bold_flag, int wind) {
  if (!bold_flag) return 1;
  const auto type = line.Has(ForecastColumn::kType)
                        ? std::optional<std::string_view>(TrimView(line.Text(ForecastColumn::kType)))
                        : std::nullopt;
  return IsTropical(wind, type) ? 2 : 1;
}

}  // namespace

void WidenTrackExtent(CanvasRect& box, int bx, int by, int width) { GrowTrackExtentAt(box, bx, by, width); }

void ReadForecastFlags(int canvas_width, ForecastLook* look) {
  const ViewModeSettings settings = ReadViewModeSettings(SettingsPath());
  const VksrResultFlags flags = DecodeVksrResult(settings.result);
  const bool wide = canvas_width >= settings.width_threshold;
  // Elements 11 and 12: the hour and wind marks, wide and narrow; 15 and 16: the bold segments.
  look->marks = flags[wide ? 10 : 11];
  look->bold = flags[wide ? 14 : 15];
}

namespace {

// The segment from the previous fix (last_x, last_y) to this one on a map `w` wide: a segment
// more than half a map long crosses the seam and is drawn twice, once off each edge.
std::vector<Segment> SeamSegments(double last_x, double last_y, double x, double y, int w) {
  const int half = w / 2;
  if ((last_x - half) - x > kTolerance) {  // crosses the seam eastward
    return {{last_x - w, last_y, x, y}, {last_x, last_y, x + w, y}};
  }
  if ((x - half) - last_x > kTolerance) {  // westward
    return {{last_x + w, last_y, x, y}, {last_x, last_y, x - w, y}};
  }
  return {{last_x, last_y, x, y}};
}

// One call of DrawForecastText: what it carries from one fix to the next, and the labels it
// writes once every segment is drawn.
class ForecastTextDrawing {
 public:
  ForecastTextDrawing(Canvas& canvas, const ForecastLook& look, AntiAliasedLayer* layer)
      : canvas_(canvas),
        look_(look),
        layer_(layer),
        w_(canvas.Width()),
        h_(canvas.Height()),
        face_(canvas.FontName()),
        layer_font_px_(canvas.FontSize() + 4) {}

  // One line of the forecast file; false when an exit became pending during the pause.
  bool DrawLine(std::string_view line);
  // The hour and wind labels, over every segment, in the forecast colour ("MC7").
  void WriteLabels();

 private:
  void StartAtBase(double x, double y, const ForecastFileLine& line, int wind);
  void DrawSegments(double x, double y, const ForecastFileLine& line, int wind, int hour);
  void AddLabels(double x, double y, const ForecastFileLine& line, const std::string& hour_text, int wind);

  Canvas& canvas_;
  const ForecastLook& look_;
  AntiAliasedLayer* layer_;
  const int w_, h_;
  const std::string face_;   // the canvas font, also for the anti-aliased labels
  const int layer_font_px_;  // 4 pixels larger there
  double last_x_ = 0, last_y_ = 0;
  std::uint32_t colour_ = 0;
  // The base fix (hour 0) a falling hour restarts from.
  double start_x_ = 0, start_y_ = 0;
  std::uint32_t start_colour_ = 0;
  int start_width_ = 0;
  bool have_base_ = false;
  int aa_width_ = 0;
  std::string previous_hour_;
  std::vector<Label> canvas_labels_, layer_labels_;
};

bool ForecastTextDrawing::DrawLine(std::string_view text_line) {
  const ForecastFileLine line(text_line);
  if (!line.Has(ForecastColumn::kWind)) return true;  // a line without a wind is passed over
  const float lat = static_cast<float>(line.Number(ForecastColumn::kLatitude));
  const float lon = static_cast<float>(line.Number(ForecastColumn::kLongitude));
  if (!std::isfinite(lat) || !std::isfinite(lon)) return true;
  if (std::fabs(lat) <= kTolerance || std::fabs(lon) <= kTolerance) return true;
  const double x = MapX(lon, w_);
  const double y = MapY(lat, h_);
  if (std::fabs(last_x_) <= kTolerance || std::fabs(last_y_) <= kTolerance) {
    last_x_ = x;
    last_y_ = y;
  }
  canvas_.SetPenColour(colour_);
  const int wind = TruncToInt(line.Number(ForecastColumn::kWind));
  const std::string_view type = line.Has(ForecastColumn::kType) ? TrimView(line.Text(ForecastColumn::kType)) : "XX";
  colour_ = KTStoColor(wind, std::string(type));
  const std::string_view period = line.Text(ForecastColumn::kPeriod);
  const std::string hour_text(period.substr(std::min<std::size_t>(1, period.size())));

  if (hour_text.find('-') == std::string::npos) {
    const int hour = TruncToInt(ReadNumber(hour_text));
    if (hour == 0) {
      StartAtBase(x, y, line, wind);
    } else {
      DrawSegments(x, y, line, wind, hour);
      AddLabels(x, y, line, hour_text, wind);
    }
  }
  previous_hour_ = hour_text;
  last_x_ = x;
  last_y_ = y;
  if (MapViewHost* host = CurrentMapView()) host->LayoutMainWindow();
  Svc().DrawingPause(20);
  if (ExitPending()) return false;
  WidenTrackExtent(Globals().track_extent, Round(x), Round(y), w_);
  return true;
}

// A base fix starts a forecast; no segment ends at it.
void ForecastTextDrawing::StartAtBase(double x, double y, const ForecastFileLine& line, int wind) {
  start_x_ = x;
  start_y_ = y;
  start_colour_ = colour_;
  start_width_ = BoldWidth(line, look_.bold, wind);
  have_base_ = true;
}

void ForecastTextDrawing::DrawSegments(double x, double y, const ForecastFileLine& line, int wind, int hour) {
  if (hour > 0 && hour < TruncToInt(ReadNumber(previous_hour_)) && have_base_) {
    last_x_ = start_x_;
    last_y_ = start_y_;
    canvas_.SetPenColour(start_colour_);
    aa_width_ = start_width_;
  }
  const std::vector<Segment> segments = SeamSegments(last_x_, last_y_, x, y, w_);
  for (Segment s : segments) {
    if (ClipToReach(s, w_, h_)) canvas_.Line(Round(s.x1), Round(s.y1), Round(s.x2), Round(s.y2));
  }
  if (!layer_) return;
  if (aa_width_ == 0) aa_width_ = start_width_;
  const std::uint32_t argb = ToGdipArgb(canvas_.PenColour());
  for (Segment s : segments) {
    if (ClipToReach(s, w_, h_)) {
      layer_->DrawLine(argb, static_cast<float>(aa_width_), true, static_cast<float>(s.x1), static_cast<float>(s.y1),
                       static_cast<float>(s.x2), static_cast<float>(s.y2));
    }
  }
  aa_width_ = BoldWidth(line, look_.bold, wind);
}

// Hour and wind labels at fixes 12 h and more ahead, each also a map width east or west so
// the seam cuts none of them.
void ForecastTextDrawing::AddLabels(double x, double y, const ForecastFileLine& line, const std::string& hour_text,
                                    int wind) {
  const std::string_view period = line.Text(ForecastColumn::kPeriod);
  const std::string_view label_hour_text = period.substr(std::min<std::size_t>(2, period.size()));
  const ForecastMark mark = look_.forecast_mark;
  const bool labelled =
      mark == ForecastMark::kHours || mark == ForecastMark::kWinds || mark == ForecastMark::kHoursAndWinds;
  if (TruncToInt(ReadNumber(label_hour_text)) < 12 || !look_.marks || !labelled) return;
  const double shift = (x - w_ / 2 > kTolerance) ? -w_ : w_;
  const std::string hour_label = hour_text + "h";
  const bool has_wind = wind > 0;
  const std::string wind_label = std::string(line.Text(ForecastColumn::kWind)) + "kt";
  auto add = [&](std::vector<Label>& list, double lx, double ly, const std::string& label, bool round) {
    if (round) {
      list.push_back({static_cast<double>(Round(lx)), static_cast<double>(Round(ly)), label});
      list.push_back({static_cast<double>(Round(lx + shift)), static_cast<double>(Round(ly)), label});
    } else {
      list.push_back({lx, ly, label});
      list.push_back({lx + shift, ly, label});
    }
  };
  switch (mark) {
    case ForecastMark::kHoursAndWinds:
      add(canvas_labels_, x - 4, y - 10, hour_label, true);
      if (has_wind) add(canvas_labels_, x, y + 3, wind_label, true);
      if (layer_) {
        add(layer_labels_, x - 6, y - 10, hour_label, false);
        if (has_wind) add(layer_labels_, x - 2, y + 3, wind_label, false);
      }
      break;
    case ForecastMark::kHours:
      add(canvas_labels_, x - 4, y - 11, hour_label, true);
      if (layer_) add(layer_labels_, x - 6, y - 8, hour_label, false);
      break;
    case ForecastMark::kWinds:
      if (has_wind) {
        add(canvas_labels_, x, y, wind_label, true);
        if (layer_) add(layer_labels_, x, y, wind_label, false);
      }
      break;
    case ForecastMark::kUnmarked:
    case ForecastMark::kOff:
      break;
  }
}

void ForecastTextDrawing::WriteLabels() {
  canvas_.SetTextColour(Globals().mark_colours[6]);
  for (const Label& label : canvas_labels_) {
    canvas_.WriteText(TruncToInt(label.x), TruncToInt(label.y), label.text);
  }
  canvas_.SetPenWidth(2);
  if (layer_) {
    const std::uint32_t argb = ToGdipArgb(canvas_.TextColour());
    for (const Label& label : layer_labels_) {
      layer_->DrawString(argb, face_, static_cast<float>(layer_font_px_), static_cast<float>(label.x),
                         static_cast<float>(label.y), label.text);
    }
  }
}

}  // namespace

void DrawForecastText(Canvas& canvas, std::string_view text, const ForecastLook& look, AntiAliasedLayer* layer) {
  const auto lines = SplitOwnFileLines(text);
  if (!lines.empty() && look.reset_extent) Globals().track_extent = CanvasRect{};
  ForecastTextDrawing drawing(canvas, look, layer);
  for (std::string_view line : lines) {
    if (!drawing.DrawLine(line)) return;
  }
  drawing.WriteLabels();
}

void DrawForecastTrack(Canvas& canvas, const std::string& path) {
  const AntiAliasedSwitches switches = ReadAntiAliasedSwitches();
  ForecastLook look;
  ReadForecastFlags(canvas.Width(), &look);
  look.forecast_mark = AppOptions().forecast_mark;
  look.reset_extent = ReadSetting("images", "FstReset", "0") == "1";
  const ViewMode view_mode = AppOptions().view_mode;
  AntiAliasedLayer* layer = IsAntiAliasedForecast(view_mode, switches) ? CurrentAntiAliasedLayer() : nullptr;

  const std::string old_face = canvas.FontName();
  const int old_size = canvas.FontSize();
  canvas.SetFontName("Consolas");
  canvas.SetFontSize(12);
  if (layer) layer->Prepare(switches.auto_draw, switches.auto_save);
  if (view_mode != ViewMode::kWikiProject) {
    canvas.SetPenStyle(kPenDot);
    canvas.SetPenWidth(1);
    const std::string text = ReadWholeFile(path, kMaxForecastFileBytes).value_or(std::string());
    DrawForecastText(canvas, text, look, layer);
    if (layer && !ExitPending() && (switches.auto_save || switches.auto_draw)) {
      std::string status;
      if (!layer->SaveAndPaintBack(canvas, switches.auto_draw, &status)) ShowAntiAliasedSaveFailure(status);
    }
  }
  canvas.SetFontName(old_face);
  canvas.SetFontSize(old_size);
  canvas.SetTextColour(0xFFFFFF);
}

void DrawForecastTrack(const std::string& path) {
  if (MapViewHost* host = CurrentMapView()) DrawForecastTrack(host->MapCanvas(), path);
}

}  // namespace vantorel
