/*
 * Turns each line of a radii file into wind-radii outlines. A fix's latitude and longitude give
 * the centre, and each threshold group with four quadrant radii in nautical miles gives four
 * quarter ellipses joined by straight pieces. RadiusToLonFraction and RadiusToLatFraction turn
 * miles into shares of the map width and height. CanvasOutline draws the shape on the canvas, and
 * LayerOutline repeats it on the anti-aliased layer when there is one. DrawWindRadii prepares that
 * layer before drawing and saves and paints it back afterwards.
 */
#include "mapview/draw/radii_drawer.h"

#include <algorithm>
#include <cmath>

#include "mapview/canvas.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/map_view_host.h"
#include "mapview/track_fix.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/options.h"
#include "tracks/radii_file_line.h"

namespace vantorel {

namespace {

constexpr double kGreatCircleKm = 40032.642882722655;

// Adds 0.5 before truncating, so 2.5 gives 3 and 2.4 gives 2.
int Round(float v) { return TruncToInt(static_cast<double>(v) + 0.5); }

// Radii in pixels for each quadrant, with rx the east-west half axis and ry the north-south one.
struct Radii {
  float rx[4];
  float ry[4];
};

void CanvasOutline(Canvas& canvas, float a, float b, const Radii& r) {
  const float* rx = r.rx;
  const float* ry = r.ry;
  // Quarter arcs, counter-clockwise on screen from the start to the end point.
  canvas.Arc(Round(a - rx[0]), Round(b - ry[0]), Round(a + rx[0]), Round(b + ry[0]), Round(a + rx[0]), Round(b),
             Round(a), Round(b - ry[0]));
  // Index 0 runs east to north, 1 south to east, 2 west to south and 3 north to west, so the
  // indices go northeast, southeast, southwest, northwest.
  canvas.Arc(Round(a - rx[1]), Round(b - ry[1]), Round(a + rx[1]), Round(b + ry[1]), Round(a), Round(b + ry[1]),
             Round(a + rx[1]), Round(b));
  canvas.Arc(Round(a - rx[2]), Round(b - ry[2]), Round(a + rx[2]), Round(b + ry[2]), Round(a - rx[2]), Round(b),
             Round(a), Round(b + ry[2]));
  canvas.Arc(Round(a - rx[3]), Round(b - ry[3]), Round(a + rx[3]), Round(b + ry[3]), Round(a), Round(b - ry[3]),
             Round(a - rx[3]), Round(b));
  // Straight pieces where neighbouring quadrants differ: north, east, south, west.
  canvas.Line(Round(a), Round(b - ry[3]), Round(a), Round(b - ry[0]));
  // Joins the end of the northeast quarter at rx[0] to the end of the southeast one at rx[1];
  // where the two radii agree, the piece has no length.
  canvas.Line(Round(a + rx[0]), Round(b), Round(a + rx[1]), Round(b));
  canvas.Line(Round(a), Round(b + ry[1]), Round(a), Round(b + ry[2]));
  canvas.Line(Round(a - rx[2]), Round(b), Round(a - rx[3]), Round(b));
}

// Draws the same shape on the layer: each quarter's box is 2*rx by 2*ry, centred on (a, b), with
// start angles 270, 0, 90 and 180 and a sweep of 90. The joins are drawn as 1 px lines.
void LayerOutline(AntiAliasedLayer& layer, std::uint32_t argb, float a, float b, const Radii& r) {
  static constexpr float kStart[4] = {270, 0, 90, 180};
  for (int q = 0; q < 4; ++q) {
    layer.DrawArc(argb, a - r.rx[q], b - r.ry[q], 2 * r.rx[q], 2 * r.ry[q], kStart[q], 90);
  }
  layer.DrawLine(argb, 1.0f, false, a, b - r.ry[3], a, b - r.ry[0]);
  layer.DrawLine(argb, 1.0f, false, a + r.rx[0], b, a + r.rx[1], b);
  layer.DrawLine(argb, 1.0f, false, a, b + r.ry[1], a, b + r.ry[2]);
  layer.DrawLine(argb, 1.0f, false, a - r.rx[2], b, a - r.rx[3], b);
}

}  // namespace

// Checks from the top down, so the first threshold reached wins: 40 kt is below 64 and 50 but at
// least 34, which gives 0x00FFFF.
std::uint32_t RadiiThresholdColour(int t) {
  if (t >= 64) return 0x0000FF;
  if (t >= 50) return 0x0080FF;
  if (t >= 34) return 0x00FFFF;
  if (t >= 24) return 0x00FF00;
  return 0xFFFFFF;
}

// Miles times 1.852 give km, which are divided by kGreatCircleKm scaled by the cosine of the
// latitude; the sign of the latitude does not matter. At the equator, 100 nm gives about 0.00463,
// which is 9.25 px on a 2000 px wide map.
float RadiusToLonFraction(int nm, float latitude) {
  const double lat = std::fabs(static_cast<double>(latitude));
  return static_cast<float>(nm / (std::cos(lat * 3.1415926535 / 180) * kGreatCircleKm) * 1.852);
}

// 3.704 is twice 1.852, so the distance is measured against half of kGreatCircleKm: 100 nm gives
// about 0.00925, which is 9.25 px on a 1000 px high map.
float RadiusToLatFraction(int nm) { return static_cast<float>(nm / kGreatCircleKm * 3.704); }

void DrawWindRadiiText(Canvas& canvas, std::string_view text, AntiAliasedLayer* layer) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  const int half = w / 2;
  for (std::string_view text_line : SplitOwnFileLines(text)) {
    const RadiiFileLine line(text_line);
    if (line.token_count() > 3) {  // a fix with nothing after its position is passed over
      const float lat = static_cast<float>(line.Number(RadiiColumn::kLatitude));
      const float lon = static_cast<float>(line.Number(RadiiColumn::kLongitude));
      // A fix at or past a pole has no meaningful east-west radius (cos -> 0): skip it.
      const bool usable = std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) > kTolerance &&
                          std::fabs(lat) < 90.0f && std::fabs(lon) <= 100000.0f;
      // A latitude within kTolerance of zero, or a longitude larger than 100000 in size, is passed
      // over as well.
      if (usable) {
        const float cx = MapX(lon, w);
        const float cy = MapY(lat, h);
        canvas.SetPenWidth(1);
        canvas.SetPenStyle(kPenSolid);
        for (std::size_t g = 0; g < line.group_count(); ++g) {
          const int threshold = TruncToInt(ReadNumber(line.ThresholdText(g)));
          const std::vector<std::string_view> parts = line.QuadrantRadii(g);
          // A group with fewer than kRadiiQuadrantCount radii draws nothing, but the groups after
          // it still draw.
          if (parts.size() < kRadiiQuadrantCount) continue;
          const std::uint32_t colour = RadiiThresholdColour(threshold);
          canvas.SetPenColour(colour);
          // Zeroed for each group, so no radius carries over from the group before.
          Radii r{};
          for (std::size_t q = 0; q < kRadiiQuadrantCount; ++q) {
            const int nm = TruncToInt(ReadNumber(parts[q]));
            // Bounded to the map itself: a larger outline is never a real radius.
            r.rx[q] = std::clamp(RadiusToLonFraction(nm, lat) * static_cast<float>(w), 0.0f, static_cast<float>(w));
            r.ry[q] = std::clamp(RadiusToLatFraction(nm) * static_cast<float>(h), 0.0f, static_cast<float>(h));
          }
          // The copy goes one map width towards the far side: on a 2000 px map, a centre at 1900
          // also draws at -100, and one at 300 also draws at 2300.
          const float copy_x = (cx - half > kTolerance) ? cx - w : cx + w;
          CanvasOutline(canvas, cx, cy, r);
          CanvasOutline(canvas, copy_x, cy, r);
          if (layer) {
            const std::uint32_t argb = ToGdipArgb(colour);
            LayerOutline(*layer, argb, cx, cy, r);
            LayerOutline(*layer, argb, copy_x, cy, r);
          }
        }
      }
    }
    // Runs after every line, whether it was drawn or skipped, so an exit stops drawing within one
    // line.
    Svc().DrawingPause(1);
    if (ExitPending()) return;
  }
}

void DrawWindRadii(Canvas& canvas, const std::string& path) {
  if (AppOptions().radii == RadiiDrawing::kOff) return;
  const AntiAliasedSwitches switches = ReadAntiAliasedSwitches();
  AntiAliasedLayer* layer = IsAntiAliasedLook(AppOptions().view_mode, switches) ? CurrentAntiAliasedLayer() : nullptr;
  if (layer) layer->Prepare(switches.auto_draw, switches.auto_save);
  // When the read gives nothing, the text is empty and no outline is drawn, but the layer is still
  // saved below.
  const std::string text = ReadWholeFile(path, kMaxRadiiFileBytes).value_or(std::string());
  DrawWindRadiiText(canvas, text, layer);
  // An exit during drawing leaves the layer neither saved nor painted back.
  if (ExitPending()) return;
  if (layer && (switches.auto_save || switches.auto_draw)) {
    std::string status;
    if (!layer->SaveAndPaintBack(canvas, switches.auto_draw, &status)) ShowAntiAliasedSaveFailure(status);
  }
}

void DrawWindRadii(const std::string& path) {
  if (MapViewHost* host = CurrentMapView()) DrawWindRadii(host->MapCanvas(), path);
}

}  // namespace vantorel
