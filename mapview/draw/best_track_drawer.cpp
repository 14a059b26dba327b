#include "mapview/draw/best_track_drawer.h"

#include <cmath>
#include <optional>

#include "gdiplus/gdip_pen_brush.h"
#include "mapview/ace_grid.h"
#include "mapview/color_plugin.h"
#include "mapview/draw/best_track_surface.h"
#include "mapview/draw/vksr_marks.h"
#include "mapview/draw/wiki_markers.h"
#include "mapview/map_view_host.h"
#include "mapview/track_fix.h"
#include "mapview/track_follow.h"
#include "mapview/view_mode_settings.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "tracks/converter_output.h"

namespace vantorel {

namespace {

int g_pause_ms = 20;

constexpr std::uint32_t kWhite = 0xFFFFFF;

bool IsSet(float v) { return IsGreater(std::abs(static_cast<double>(v)), 0.0); }

// Releases the call's last-position pen however the call ends.
struct MarkPenGuard {
  TrackAntiAliasedLayer* layer = nullptr;
  ~MarkPenGuard() {
    if (layer) layer->ReleaseMarkPen();
  }
};

}  // namespace

int FixPauseMilliseconds() { return g_pause_ms; }
void SetFixPauseMilliseconds(int milliseconds) { g_pause_ms = milliseconds < 0 ? 0 : milliseconds; }

void DrawBestTrack(const std::string& path, int pass) {
  MapViewHost* host = CurrentMapView();
  if (!host) return;
  GdipMapLayer layer;
  DrawBestTrack(*host, layer, path, pass);
}

void DrawBestTrack(MapViewHost& host, TrackAntiAliasedLayer& layer, const std::string& path, int pass) {
  AppGlobals& g = Globals();
  Canvas& canvas = host.MapCanvas();
  const ViewMode look = AppOptions().view_mode;
  const int width = canvas.Width();
  const int height = canvas.Height();
  const std::string ini = ProgramPath("Settings.ini");

  // ---- start -------------------------------------------------------------------------
  host.SetOverlayLabelsVisible(false, false, false);
  // The second WikiProject pass keeps the total of the first: it counts nothing itself, and a
  // reset would leave 0 in the label and in the saved state.
  float ace = pass == 1 ? static_cast<float>(g.current_storm_ace) : 0.0f;
  g.current_storm_ace = ace;
  g.track_extent = CanvasRect{};
  g.current_storm_id.clear();
  g.current_storm_name.clear();

  const std::string text = ReadWholeFile(path, kMaxTrackFileBytes).value_or(std::string());
  const ViewModeSettings settings = ReadViewModeSettings(ini);
  const bool vksr = look == ViewMode::kVksr;
  const bool wiki = look == ViewMode::kWikiProject;
  const bool vksr_aa = vksr && settings.vksr_anti_aliased;
  const bool wiki_aa = wiki && settings.wiki_anti_aliased;
  MarkPenGuard mark_pen;
  if ((wiki_aa && pass != 1) || vksr_aa) {
    layer.Prepare(canvas, false, settings.auto_save);
    layer.MakeMarkPen(ToGdipArgb(g.mark_colours[5]), 2.0f);
    mark_pen.layer = &layer;
  }
  const VksrDecorations flags =
      SelectVksrDecorations(DecodeVksrResult(settings.result), width, settings.width_threshold);

  TrackSurface surface(canvas, layer);
  VksrMarks marks(surface, vksr_aa, flags, settings.marks_at_00z_only, VksrColoursFromGlobals());
  const MapGeometry geometry{width, height, host.ClientWidth(), host.ClientHeight()};

  // ---- per-call state ------------------------------------------------------------------
  float px = 0, py = 0;
  std::uint32_t segment_colour = 0;
  bool no_tropical_fix_yet = true;
  bool first_fix = true;
  bool previous_tropical = false;
  int previous_wind = 0;
  bool box_started = false;
  CanvasPoint follow{0, 0};

  TrackReader reader(width, height);
  for (std::string_view line : SplitTrackLines(text)) {
    std::optional<TrackFix> read = reader.ReadLine(line);
    // Kept as a restart reads them back from "Settings.ini": a damaged file's 20 MB name
    // would otherwise be laid out whole in the storm label.
    g.current_storm_id.assign(CutToUtf8Boundary(reader.storm_id(), kIniValueCap));
    g.current_storm_name.assign(CutToUtf8Boundary(reader.storm_name(), kIniValueCap));
    if (!read) continue;
    const TrackFix& fix = *read;
    const float x = fix.x;
    const float y = vksr ? fix.y + 1.0f : fix.y;  // the VKSR look draws one pixel lower
    const bool synoptic = IsSynopticFix(fix);

    // The first fix of a call has no previous one: its segment starts and ends at itself.
    if (!IsSet(px) || !IsSet(py)) {
      px = x;
      py = y;
    }
    canvas.SetPenStyle(kPenSolid);
    const bool tropical = IsTropicalFix(fix);
    if (tropical) no_tropical_fix_yet = false;

    // formation: a tropical fix after a non-tropical one (or as the first fix)
    const bool formation = tropical && !previous_tropical;
    if (formation) {
      if (settings.tc_only && !box_started) {
        StartTrackExtent(g.track_extent, x, y);
        box_started = true;
      }
      if (vksr) marks.FormationCircle(x, y);
    }

    // the segment from the previous fix
    if (pass != 1) {
      if (look == ViewMode::kPlain) {
        canvas.SetPenColour(segment_colour);
        surface.DrawWrappedSegment(false, x + 0.5f, y + 0.5f, px + 0.5f, py + 0.5f);
      } else if (vksr) {
        canvas.SetPenColour(segment_colour);
        if (vksr_aa) {
          // The anti-aliased line lies at the fix's true map y.
          layer.SetPen(ToGdipArgb(canvas.PenColour()), static_cast<float>(canvas.PenWidth()), kGdipUnitWorld, true);
          surface.DrawWrappedSegment(true, x, y - 1, px, py - 1);
        }
        surface.DrawWrappedSegment(false, x + 0.5f, y + 0.5f, px + 0.5f, py + 0.5f);
      } else if (wiki && synoptic) {
        const std::optional<int> line_width = WikiLineWidth(ini, width);
        if (wiki_aa && line_width)
          layer.SetPen(ToGdipArgb(kWhite), static_cast<float>(*line_width), kGdipUnitPixel, true);
        canvas.SetPenColour(kWhite);
        if (line_width) canvas.SetPenWidth(*line_width);
        surface.DrawWrappedSegment(wiki_aa, x, y, px, py);
        surface.DrawWrappedSegment(false, x + 0.5f, y + 0.5f, px + 0.5f, py + 0.5f);
      }
    }

    // colour and width of the segment that leaves this fix: 2 pixels while tropical, else 1
    segment_colour = KTStoColor(fix.wind, fix.colour_type);
    canvas.SetPenWidth(2);
    if (!tropical) canvas.SetPenWidth(1);

    // VKSR decorations
    if (vksr) {
      marks.FixMarks(fix, x, y, tropical, previous_tropical, first_fix);
      if (formation) {
        canvas.SetPenWidth(2);
        marks.FormationLabels(x, y, VksrTimeText(fix.time),
                              VksrStormNumber(fix.id, fix.subregion, settings.number_with_subregion));
      }
    }
    // The WikiProject look marks and joins synoptic fixes only (00, 06, 12 and 18 UTC).
    previous_tropical = tropical;
    if (wiki && pass == 1 && synoptic) DrawWikiMarker(surface, wiki_aa, fix, x, y, WikiMarkerSize(ini, width));
    if (!wiki || synoptic) {
      px = x;
      py = y;
    }

    // following
    follow = FollowPosition(px, py, canvas.Left(), canvas.Top(), geometry);
    if (AppOptions().track_follow == TrackFollow::kAlways) canvas.Move(follow.x, follow.y);

    // ACE, counted on the first pass
    if (pass == 0 && CountsForAce(fix)) {
      ace += AceShare(fix.wind_value);
      g.current_storm_ace = ace;
      AddAceToGrid(fix.longitude, fix.latitude, fix.wind_value);
    }

    // intensity numbers, in kt
    canvas.SetTextColour(kWhite);
    if (flags.track_texts) {
      const IntensityMark option = AppOptions().intensity_mark;
      bool aa_number = false;
      bool canvas_number = false;
      if (option == IntensityMark::kOnChange && fix.wind != previous_wind) {
        aa_number = vksr_aa;
        canvas_number = true;
      } else if (option == IntensityMark::kEveryFix) {
        aa_number = vksr_aa || (wiki_aa && pass == 1);
        canvas_number = vksr || (wiki && pass == 1);
      }
      const std::string number = std::to_string(fix.wind);
      if (aa_number) surface.AaTextWrapped(x, x, y, number, kWhite);
      if (canvas_number) surface.CanvasTextWrapped(x, x + 0.5f, y + 0.5f, number);
    }

    // the pause, during which the window stays responsive
    host.LayoutMainWindow();
    Svc().DrawingPause(g_pause_ms);
    if (ExitPending()) return;

    // what the next fix compares with, and the track box
    previous_wind = fix.wind;
    GrowTrackExtent(g.track_extent, px, py, width);
    first_fix = false;
  }

  // ---- end ----------------------------------------------------------------------------
  if (AppOptions().track_follow == TrackFollow::kOnceDrawn && (follow.x != 0 || follow.y != 0))
    canvas.Move(follow.x, follow.y);
  if (vksr) {
    marks.LastPosition(px, py, !no_tropical_fix_yet, VksrTimeText(reader.last_time()),
                       VksrStormNumber(reader.storm_id(), reader.subregion(), settings.number_with_subregion));
  }
  if (((wiki_aa && pass == 1) || (vksr_aa && !g.current_storm_id.empty())) && settings.auto_save) {
    std::string reason;
    if (!layer.SaveMap(&reason)) {
      ShowMessage(TranslateFormat("main.gp_drawing_exception",
                                  "GDI+模式下绘画出现问题。内存不足是可能导致出现问题的原因之一。\r\n问题描述：\r\n%s",
                                  {reason}),
                  Translate("main.gp_drawing_exception.title", "路径绘画失败"), MsgButtons::Ok, MsgIcon::Error);
    }
  }
  host.UpdateMapView(TruncToInt(px), TruncToInt(py), 0);
  host.UpdateStormLabels(false);
  host.SetOverlayLabelsVisible(g.position_label_shown, g.storm_name_label_shown, g.ace_label_shown);
  g.last_fix_position = CanvasPointF{px, py};
  layer.ReleasePen();
  canvas.SetTextColour(kWhite);
  host.PlaceOverlayLabels();
}

}  // namespace vantorel
