#include "windows/draw/auto_update_cycle.h"

#include "mapview/canvas.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/line_set.h"
#include "mapview/draw/map_surface.h"
#include "mapview/map_view_host.h"
#include "online/remote_download.h"
#include "online/remote_listing.h"
#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/modal_window.h"
#include "state/options.h"
#include "tracks/converter_output.h"
#include "tracks/kept_copies.h"
#include "windows/auto_update_routines.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

// The map as it is before anything of the cycle is drawn: the drawing cleared, the map picture
// back (the main window's repaint; without one, the canvas is cleared).
void RepaintBaseMap() {
  if (DriverHooks().repaint_base_map) {
    DriverHooks().repaint_base_map();
  } else if (MapViewHost* view = CurrentMapView()) {
    view->MapCanvas().Clear();
  }
}

bool HideMinimap() { return ModalHooks().hide_minimap ? ModalHooks().hide_minimap() : false; }

void RestoreMinimap(bool visible) {
  if (ModalHooks().restore_minimap) ModalHooks().restore_minimap(visible);
}

// The remarks window's automatic case: `file_name` is drawn at once and the name cleared.
void DrawRemarksOf(std::string_view file_name) {
  Globals().auto_remark_file = std::string(file_name);
  DrawPendingAutoRemarks();
}

class Cycle {
 public:
  Cycle(const AutoCycleSettings& settings, const AutoCycleHooks& hooks)
      : settings_(settings),
        hooks_(hooks),
        drawers_(hooks.drawers != nullptr ? *hooks.drawers : DefaultBdeckResultDrawers()) {}

  AutoCycleReport Run() {
    const bool anti_aliased = AutoCycleAntiAliased();
    ClearLoadedBdeckIds();  // only what this cycle loads is drawn
    RepaintBaseMap();
    const bool minimap_visible = HideMinimap();
    if (AppOptions().auto_mark) {
      if (MapViewHost* view = CurrentMapView()) DrawLineSet(view->MapCanvas());
    }
    if (settings_.template_remarks) DrawRemarksOf(kExampleRemarksFile);

    LoadPositions();
    Globals().auto_update_slot = 0;
    if (!Stopping()) DrawAndExport(anti_aliased);
    ClearLoadedBdeckIds();
    RestoreMinimap(minimap_visible);
    // A stop asked for after the last step has nothing left to stop.
    Globals().stop_drawing_request = false;
    return report_;
  }

 private:
  // Whether the cycle ends here: the program is closing, or the drawing-time menu's stop was
  // chosen (the request is taken up once; the cycle stays ended).
  bool Stopping() {
    if (!report_.stopped && (hooks_.should_stop ? hooks_.should_stop() : ExitPending())) report_.stopped = true;
    if (!report_.interrupted && Globals().stop_drawing_request) {
      Globals().stop_drawing_request = false;
      report_.interrupted = true;
    }
    return report_.stopped || report_.interrupted;
  }

  void Pause() {
    if (hooks_.pause) {
      hooks_.pause();
    } else {
      Svc().DrawingPause(1);
    }
  }

  AutoSlotOutcome RunSlot() {
    if (hooks_.run_slot) return hooks_.run_slot(settings_.sources);
    return RunBdeckAutomaticSlot(settings_.sources);
  }

  // Positions 1 to 18: each cleared in "Present.ini", loaded by the b-deck window's automatic
  // mode, and labelled when a track was converted; positions without one are skipped.
  void LoadPositions() {
    for (int n = 1; n <= kAutoUpdatePositions; ++n) {
      if (Stopping()) return;
      Globals().auto_update_slot = n;
      Pause();
      ClearPresentLabel(n);
      DeleteBdeckFixedFiles();
      const std::size_t loaded_before = LoadedBdecks().size();
      RunSlot();
      Pause();
      if (Stopping()) return;
      const std::optional<std::string> last_line = LastTrackLine(ProgramPath(kFixedTrackFile));
      if (!last_line) {
        ++report_.skipped;
        continue;
      }
      const StormLabel label = BuildStormLabel(*last_line);
      // The fix time belongs to the storm this position loaded, if it loaded one.
      const std::size_t loaded_after = LoadedBdecks().size();
      if (loaded_after > loaded_before) SetLoadedBdeckFixTime(loaded_after - 1, label.fix_time);
      WritePresentLabel(n - report_.skipped, label);
      report_.labels.push_back(label.text);
      if (label.wind > report_.highest_wind) report_.highest_wind = label.wind;
    }
  }

  void DrawAndExport(bool anti_aliased) {
    if (settings_.storm_remarks) {
      const double local_zone_minutes = settings_.sources.local_zone_hours * 60.0;
      WritePresentTime(FormatGmtDate(LocalClockDateTime(), 0, TruncToInt(local_zone_minutes)), report_.highest_wind);
      DrawRemarksOf(kPresentRemarksFile);
    }
    if (anti_aliased) BackupMapView(false);
    DrawStorms();
    // Closing: nothing more is drawn. A stop: what was drawn is shown, but not exported.
    if (report_.stopped) return;
    if (anti_aliased) RefreshMapView(false);
    if (report_.interrupted) return;
    if (settings_.export_image) {
      Pause();
      if (Stopping()) return;
      report_.exported = ExportMapPicture(settings_.output_path);
    }
  }

  void DrawStorms() {
    for (const LoadedBdeck& storm : LoadedBdecks()) {
      if (Stopping()) return;
      // Ids reach file names: only those a b-deck name can be made of.
      if (!IsValidStormId(storm.id)) continue;
      const std::string track = StormCopyFile(StormCopy::kBdeckTrack, storm.id).Path();
      if (FileHoldsData(track)) {
        if (drawers_.radii) drawers_.radii(StormCopyFile(StormCopy::kBdeckRadii, storm.id).Path());
        if (drawers_.best_track) drawers_.best_track(track, 0);
        ++report_.tracks_drawn;
      }
      const std::string forecast = StormCopyFile(StormCopy::kForecast, storm.id).Path();
      if (FileHoldsData(forecast) && ForecastNearFix(ForecastBaseTime(forecast), storm.fix_time)) {
        if (drawers_.radii) drawers_.radii(StormCopyFile(StormCopy::kForecastRadii, storm.id).Path());
        if (drawers_.forecast) drawers_.forecast(forecast);
        ++report_.forecasts_drawn;
      }
    }
    Stopping();
  }

  const AutoCycleSettings& settings_;
  const AutoCycleHooks& hooks_;
  const BdeckResultDrawers& drawers_;
  AutoCycleReport report_;
};

}  // namespace

AutoCycleReport RunAutoUpdateCycle(const AutoCycleSettings& settings, const AutoCycleHooks& hooks) {
  return Cycle(settings, hooks).Run();
}

bool ExportMapPicture(const std::string& path) {
  MapViewHost* view = CurrentMapView();
  if (view == nullptr || path.empty()) return false;
  const CanvasPixelsView pixels = view->MapCanvas().ReadPixels();
  return WritePngFile(path, PngPixels{pixels.data, pixels.stride, pixels.width, pixels.height}, PngLayout::kRgb24,
                      kPngDefaultCompression) == PngWriteResult::kOk;
}

}  // namespace vantorel
