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
#include "platform/input_limits.h"
#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "state/settings.h"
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

// One drawing call: the look and settings it reads once, what it draws with, and what it
// carries from one fix to the next.
class BestTrackCall {
 public:
  BestTrackCall(MapViewHost& host, TrackAntiAliasedLayer& layer, int pass);
  BestTrackCall(const BestTrackCall&) = delete;
  BestTrackCall& operator=(const BestTrackCall&) = delete;

  // Every fix of the track text; false when an exit became pending during a pause.
  bool DrawFixes(std::string_view text);
  // The last position, the anti-aliased save and the labels, once every fix is drawn.
  void Finish();

 private:
  void ResetStormTotals();
  void PrepareAntiAliasedMap();
  bool DrawFix(const TrackFix& fix);
  void StartFormation(float x, float y);
  void DrawSegmentFromPrevious(float x, float y, bool synoptic);
  void DrawVksrDecorations(const TrackFix& fix, float x, float y, bool tropical, bool formation);
  void FollowAndCountAce(const TrackFix& fix);
  void DrawIntensityNumber(const TrackFix& fix, float x, float y);
  void SaveAntiAliasedMap();

  AppGlobals& g_ = Globals();
  MapViewHost& host_;
  TrackAntiAliasedLayer& layer_;
  Canvas& canvas_;
  const int pass_;
  const ViewMode look_ = AppOptions().view_mode;
  const int width_;
  const int height_;
  const std::string ini_ = SettingsPath();
  const ViewModeSettings settings_ = ReadViewModeSettings(ini_);
  const bool vksr_ = look_ == ViewMode::kVksr;
  const bool wiki_ = look_ == ViewMode::kWikiProject;
  const bool vksr_aa_ = vksr_ && IsAntiAliasedLook(look_, settings_);
  const bool wiki_aa_ = wiki_ && IsAntiAliasedLook(look_, settings_);
  MarkPenGuard mark_pen_;
  const VksrDecorations flags_;
  TrackSurface surface_;
  VksrMarks marks_;
  const MapGeometry geometry_;
  TrackReader reader_;

  // The second WikiProject pass keeps the total of the first: it counts nothing itself, and a
  // reset would leave 0 in the label and in the saved state.
  float ace_ = 0;
  float px_ = 0, py_ = 0;  // the previous fix the next segment starts from
  std::uint32_t segment_colour_ = 0;
  bool no_tropical_fix_yet_ = true;
  bool first_fix_ = true;
  bool previous_tropical_ = false;
  int previous_wind_ = 0;
  bool box_started_ = false;
  CanvasPoint follow_{0, 0};
};

BestTrackCall::BestTrackCall(MapViewHost& host, TrackAntiAliasedLayer& layer, int pass)
    : host_(host),
      layer_(layer),
      canvas_(host.MapCanvas()),
      pass_(pass),
      width_(canvas_.Width()),
      height_(canvas_.Height()),
      flags_(SelectVksrDecorations(DecodeVksrResult(settings_.result), width_, settings_.width_threshold)),
      surface_(canvas_, layer_),
      marks_(surface_, vksr_aa_, flags_, settings_.marks_at_00z_only, VksrColoursFromGlobals()),
      geometry_{width_, height_, host.ClientWidth(), host.ClientHeight()},
      reader_(width_, height_) {
  host_.SetOverlayLabelsVisible(false, false, false);
  ResetStormTotals();
  PrepareAntiAliasedMap();
}

void BestTrackCall::ResetStormTotals() {
  ace_ = pass_ == 1 ? static_cast<float>(g_.current_storm_ace) : 0.0f;
  g_.current_storm_ace = ace_;
  g_.track_extent = CanvasRect{};
  g_.current_storm_id.clear();
  g_.current_storm_name.clear();
}

void BestTrackCall::PrepareAntiAliasedMap() {
  if ((wiki_aa_ && pass_ != 1) || vksr_aa_) {
    layer_.Prepare(canvas_, false, settings_.auto_save);
    layer_.MakeMarkPen(ToGdipArgb(g_.mark_colours[5]), 2.0f);
    mark_pen_.layer = &layer_;
  }
}

bool BestTrackCall::DrawFixes(std::string_view text) {
  for (std::string_view line : SplitTrackLines(text)) {
    std::optional<TrackFix> read = reader_.ReadLine(line);
    // Kept as a restart reads them back from "Settings.ini": a damaged file's 20 MB name
    // would otherwise be laid out whole in the storm label.
    g_.current_storm_id.assign(CutToUtf8Boundary(reader_.storm_id(), kIniValueCap));
    g_.current_storm_name.assign(CutToUtf8Boundary(reader_.storm_name(), kIniValueCap));
    if (read && !DrawFix(*read)) return false;
  }
  return true;
}

bool BestTrackCall::DrawFix(const TrackFix& fix) {
  const float x = fix.x;
  const float y = vksr_ ? fix.y + 1.0f : fix.y;  // the VKSR look draws one pixel lower
  const bool synoptic = IsSynopticFix(fix);

  // The first fix of a call has no previous one: its segment starts and ends at itself.
  if (!IsSet(px_) || !IsSet(py_)) {
    px_ = x;
    py_ = y;
  }
  canvas_.SetPenStyle(kPenSolid);
  const bool tropical = IsTropicalFix(fix);
  if (tropical) no_tropical_fix_yet_ = false;

  // formation: a tropical fix after a non-tropical one (or as the first fix)
  const bool formation = tropical && !previous_tropical_;
  if (formation) StartFormation(x, y);
  if (pass_ != 1) DrawSegmentFromPrevious(x, y, synoptic);

  // colour and width of the segment that leaves this fix: 2 pixels while tropical, else 1
  segment_colour_ = KTStoColor(fix.wind, fix.colour_type);
  canvas_.SetPenWidth(2);
  if (!tropical) canvas_.SetPenWidth(1);

  if (vksr_) DrawVksrDecorations(fix, x, y, tropical, formation);
  // The WikiProject look marks and joins synoptic fixes only (00, 06, 12 and 18 UTC).
  previous_tropical_ = tropical;
  if (wiki_ && pass_ == 1 && synoptic) DrawWikiMarker(surface_, wiki_aa_, fix, x, y, WikiMarkerSize(ini_, width_));
  if (!wiki_ || synoptic) {
    px_ = x;
    py_ = y;
  }
  FollowAndCountAce(fix);
  DrawIntensityNumber(fix, x, y);

  // the pause, during which the window stays responsive
  host_.LayoutMainWindow();
  Svc().DrawingPause(g_pause_ms);
  if (ExitPending()) return false;

  // what the next fix compares with, and the track box
  previous_wind_ = fix.wind;
  GrowTrackExtent(g_.track_extent, px_, py_, width_);
  first_fix_ = false;
  return true;
}

void BestTrackCall::StartFormation(float x, float y) {
  if (settings_.tc_only && !box_started_) {
    StartTrackExtent(g_.track_extent, x, y);
    box_started_ = true;
  }
  if (vksr_) marks_.FormationCircle(x, y);
}

void BestTrackCall::DrawSegmentFromPrevious(float x, float y, bool synoptic) {
  if (look_ == ViewMode::kPlain) {
    canvas_.SetPenColour(segment_colour_);
    surface_.DrawWrappedSegment(false, x + 0.5f, y + 0.5f, px_ + 0.5f, py_ + 0.5f);
  } else if (vksr_) {
    canvas_.SetPenColour(segment_colour_);
    if (vksr_aa_) {
      // The anti-aliased line lies at the fix's true map y.
      layer_.SetPen(ToGdipArgb(canvas_.PenColour()), static_cast<float>(canvas_.PenWidth()), kGdipUnitWorld, true);
      surface_.DrawWrappedSegment(true, x, y - 1, px_, py_ - 1);
    }
    surface_.DrawWrappedSegment(false, x + 0.5f, y + 0.5f, px_ + 0.5f, py_ + 0.5f);
  } else if (wiki_ && synoptic) {
    const std::optional<int> line_width = WikiLineWidth(ini_, width_);
    if (wiki_aa_ && line_width)
      layer_.SetPen(ToGdipArgb(kWhite), static_cast<float>(*line_width), kGdipUnitPixel, true);
    canvas_.SetPenColour(kWhite);
    if (line_width) canvas_.SetPenWidth(*line_width);
    surface_.DrawWrappedSegment(wiki_aa_, x, y, px_, py_);
    surface_.DrawWrappedSegment(false, x + 0.5f, y + 0.5f, px_ + 0.5f, py_ + 0.5f);
  }
}

void BestTrackCall::DrawVksrDecorations(const TrackFix& fix, float x, float y, bool tropical, bool formation) {
  marks_.FixMarks(fix, x, y, tropical, previous_tropical_, first_fix_);
  if (formation) {
    canvas_.SetPenWidth(2);
    marks_.FormationLabels(x, y, VksrTimeText(fix.time),
                           VksrStormNumber(fix.id, fix.subregion, settings_.number_with_subregion));
  }
}

void BestTrackCall::FollowAndCountAce(const TrackFix& fix) {
  follow_ = FollowPosition(px_, py_, canvas_.Left(), canvas_.Top(), geometry_);
  if (AppOptions().track_follow == TrackFollow::kAlways) canvas_.Move(follow_.x, follow_.y);

  // ACE, counted on the first pass
  if (pass_ == 0 && CountsForAce(fix)) {
    ace_ += AceShare(fix.wind_value);
    g_.current_storm_ace = ace_;
    AddAceToGrid(fix.longitude, fix.latitude, fix.wind_value);
  }
}

// The fix's wind in kt beside it, as the intensity-mark option says.
void BestTrackCall::DrawIntensityNumber(const TrackFix& fix, float x, float y) {
  canvas_.SetTextColour(kWhite);
  if (!flags_.track_texts) return;
  const IntensityMark option = AppOptions().intensity_mark;
  bool aa_number = false;
  bool canvas_number = false;
  if (option == IntensityMark::kOnChange && fix.wind != previous_wind_) {
    aa_number = vksr_aa_;
    canvas_number = true;
  } else if (option == IntensityMark::kEveryFix) {
    aa_number = vksr_aa_ || (wiki_aa_ && pass_ == 1);
    canvas_number = vksr_ || (wiki_ && pass_ == 1);
  }
  const std::string number = std::to_string(fix.wind);
  if (aa_number) surface_.AaTextWrapped(x, x, y, number, kWhite);
  if (canvas_number) surface_.CanvasTextWrapped(x, x + 0.5f, y + 0.5f, number);
}

void BestTrackCall::Finish() {
  if (AppOptions().track_follow == TrackFollow::kOnceDrawn && (follow_.x != 0 || follow_.y != 0)) {
    canvas_.Move(follow_.x, follow_.y);
  }
  if (vksr_) {
    marks_.LastPosition(px_, py_, !no_tropical_fix_yet_, VksrTimeText(reader_.last_time()),
                        VksrStormNumber(reader_.storm_id(), reader_.subregion(), settings_.number_with_subregion));
  }
  if (((wiki_aa_ && pass_ == 1) || (vksr_aa_ && !g_.current_storm_id.empty())) && settings_.auto_save) {
    SaveAntiAliasedMap();
  }
  host_.UpdateMapView(TruncToInt(px_), TruncToInt(py_), 0);
  host_.UpdateStormLabels(false);
  host_.SetOverlayLabelsVisible(g_.position_label_shown, g_.storm_name_label_shown, g_.ace_label_shown);
  g_.last_fix_position = CanvasPointF{px_, py_};
  layer_.ReleasePen();
  canvas_.SetTextColour(kWhite);
  host_.PlaceOverlayLabels();
}

void BestTrackCall::SaveAntiAliasedMap() {
  std::string reason;
  if (layer_.SaveMap(&reason)) return;
  ShowMessage(
      TranslateFormat("main.gp_drawing_exception",
                      "GDI+模式下绘画出现问题。内存不足是可能导致出现问题的原因之一。\r\n问题描述：\r\n%s", {reason}),
      Translate("main.gp_drawing_exception.title", "路径绘画失败"), MsgButtons::Ok, MsgIcon::Error);
}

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
  BestTrackCall call(host, layer, pass);
  const std::string text = ReadWholeFile(path, kMaxTrackFileBytes).value_or(std::string());
  if (call.DrawFixes(text)) call.Finish();
}

}  // namespace vantorel
