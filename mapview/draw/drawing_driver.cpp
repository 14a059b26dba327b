#include "mapview/draw/drawing_driver.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "mapview/canvas.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/draw/forecast_drawer.h"
#include "mapview/draw/radii_drawer.h"
#include "mapview/drawing_time_estimate.h"
#include "mapview/map_png_writer.h"
#include "mapview/map_view_host.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/optional_hook.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "tracks/bdeck_converter.h"
#include "tracks/converter_output.h"
#include "tracks/forecast_converter.h"
#include "tracks/kept_copies.h"
#include "tracks/radii_converter.h"

namespace vantorel {

namespace {

std::string ReadText(const std::string& path) {
  return ReadWholeFile(path, kMaxQueuedFileBytes).value_or(std::string());
}

void RefuseForecast() {
  if (Globals().auto_update_slot != 0) return;
  ShowMessage(Translate("main.wikiproject_no_forecast", "WikiProject模式下无法进行预报路径绘画。"),
              Translate("main.wikiproject_no_forecast.title", "不能绘画预报路径"), MsgButtons::Ok, MsgIcon::Warning);
}

void UnknownFile(const std::string& path) {
  if (Globals().auto_update_slot != 0) return;
  static constexpr const char* kText =
      "%s - 无法识别的文件格式。\r\n请检查文件后缀名与所对格式是否一致，且该格式能被程序所支持。";
  ShowMessage(TranslateFormat("main.file_undefined", kText, {path}),
              Translate("main.file_undefined.title", "未知的文件"), MsgButtons::Ok, MsgIcon::Error);
}

void DrawBestTrackHook(const std::string& path, int pass) { RunHook(DriverHooks().draw_best_track, path, pass); }

// While a run that ends with a save of "Map.png" draws, that save is on its way.
class LaterMapPngSave {
 public:
  explicit LaterMapPngSave(bool coming) : coming_(coming) {
    if (coming_) MapPngCache().SetLaterSaveComing(true);
  }
  ~LaterMapPngSave() { Arrived(); }
  LaterMapPngSave(const LaterMapPngSave&) = delete;
  LaterMapPngSave& operator=(const LaterMapPngSave&) = delete;
  void Arrived() {
    if (coming_) MapPngCache().SetLaterSaveComing(false);
    coming_ = false;
  }

 private:
  bool coming_;
};

}  // namespace

DrawingDriverHooks& DriverHooks() {
  static DrawingDriverHooks hooks;
  return hooks;
}

std::string DispatchExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  return AsciiLower(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

std::string OutputStem(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot + 1));
}

namespace {

// One queued file, by its extension. `radii_file` lives as long as the run: a b-deck drawn while
// the radii option keeps no radii file draws the one the run made last (none at first).
void DrawQueuedFile(const std::string& path, bool wikiproject, std::string& radii_file) {
  AppGlobals& g = Globals();
  const std::string ext = DispatchExtension(path);
  const std::string stem = OutputStem(path);
  if (ext == "tcl") {
    DrawBestTrackHook(path, 0);
    g.current_track_file = path;
    if (wikiproject) DrawBestTrackHook(path, 1);
  } else if (ext == "dat" || ext == "txt") {
    const KeptCopyFile track = OpenedFileCopy(KeptCopy::kTrack, stem);
    ConvertBdeckToTcl(ReadText(path), track.name, "");
    if (const std::optional<RadiiMode> mode = RadiiFileMode(AppOptions().radii)) {
      const KeptCopyFile radii = OpenedFileCopy(KeptCopy::kRadii, stem);
      ConvertBdeckToRadii(ReadText(path), radii.name, *mode, "");
      radii_file = radii.Path();
    }
    DrawWindRadii(radii_file);
    DrawBestTrackHook(ProgramPath(kFixedTrackFile), 0);
    g.current_track_file = track.Path();
    if (wikiproject) DrawBestTrackHook(ProgramPath(kFixedTrackFile), 1);
  } else if (ext == "rad") {
    DrawWindRadii(path);
  } else if (ext == "log") {
    if (wikiproject) {
      RefuseForecast();
    } else {
      DrawForecastTrack(path);
    }
  } else if (ext == "fst") {
    if (wikiproject) {
      RefuseForecast();
    } else {
      ConvertFstToLog(ReadText(path), OpenedFileCopy(KeptCopy::kForecast, stem).name, "");
      const KeptCopyFile radii = OpenedFileCopy(KeptCopy::kRadii, stem);
      ConvertBdeckToRadii(ReadText(path), radii.name, RadiiMode::kAll, "");
      radii_file = radii.Path();
      DrawWindRadii(radii_file);
      DrawForecastTrack(ProgramPath(kFixedForecastFile));
    }
  } else {
    UnknownFile(path);
  }
}

// The files, counted once: the queue may grow meanwhile, but a run draws what it started with.
void DrawQueue(const DrawingDriverHooks& hooks, bool wikiproject) {
  AppGlobals& g = Globals();
  std::string radii_file;
  const std::size_t count = g.open_file_queue.size();
  for (std::size_t i = 0; i < count && i < g.open_file_queue.size(); ++i) {
    if (g.stop_drawing_request) {
      g.stop_drawing_request = false;
      break;
    }
    if (ExitPending()) break;  // the run unwinds so a pending exit can go ahead
    g.drawing_file = g.open_file_queue[i];
    const std::string path = g.drawing_file;
    RunTimeEstimate().AddStarted(std::max<std::int64_t>(QueuedFileSize(path), 0));
    DrawQueuedFile(path, wikiproject, radii_file);

    // Batch mode 1: each file's own picture, then the bare map for the next one.
    if (g.batch_mode == BatchMode::kSaveEach) {
      if (g.batch_image_kind == BatchImageKind::kTrackArea) {
        RunHook(hooks.capture_track_area);
      } else {
        RunHook(hooks.capture_latest_position);
      }
      RunHook(hooks.repaint_base_map);
    }
  }
}

// The anti-aliased bitmap back onto the canvas, cached as Map.png.
void PaintBackAntiAliasedMap(AntiAliasedLayer* layer, const AntiAliasedSwitches& switches) {
  if (!switches.auto_draw || !layer) return;
  if (MapViewHost* host = CurrentMapView()) {
    std::string status;
    if (!layer->SaveAndPaintBack(host->MapCanvas(), true, &status)) ShowAntiAliasedSaveFailure(status);
  }
}

}  // namespace

void DrawQueuedFiles() {
  AppGlobals& g = Globals();
  if (g.queue_run_active) return;
  const DrawingDriverHooks& hooks = DriverHooks();

  // One run at a time, and the remaining-time estimate in the title.
  g.queue_run_active = true;
  RunTimeEstimate().Start(g.open_file_queue, Svc().MonotonicMs());
  RunHook(hooks.set_title_timer, true);

  // Look settings; the anti-aliased bitmap for an anti-aliased run.
  const AntiAliasedSwitches switches = ReadAntiAliasedSwitches();
  const bool wikiproject = AppOptions().view_mode == ViewMode::kWikiProject;
  const bool anti_aliased = IsAntiAliasedLook(AppOptions().view_mode, switches);
  AntiAliasedLayer* layer = anti_aliased ? CurrentAntiAliasedLayer() : nullptr;
  if (layer) layer->Prepare(switches.auto_draw, switches.auto_save);
  // The run ends with the anti-aliased save: a save on the way that later drawing
  // changes under is dropped, not copied or waited for. "AutoSave" asks for every one, to
  // recover from, so then each is written.
  LaterMapPngSave later_save(layer != nullptr && switches.auto_draw && !switches.auto_save);

  // The minimap is cleared and the menus locked while the files draw.
  RunHook(hooks.clear_minimap);
  g.drawing_in_progress = true;
  RunHook(hooks.set_menus_enabled, false);
  DrawQueue(hooks, wikiproject);
  g.drawing_in_progress = false;
  RunHook(hooks.set_menus_enabled, true);

  later_save.Arrived();
  PaintBackAntiAliasedMap(layer, switches);

  // The title stops counting down.
  RunTimeEstimate().Stop();
  RunHook(hooks.set_title_timer, false);
  RunHook(hooks.set_title, MainTitle());

  // Batch mode 2: the one map of all files is saved through the save dialog.
  if (g.batch_mode == BatchMode::kMergeSave) {
    if (anti_aliased) RunHook(hooks.refresh_map_view);
    // The user is asked for the file: draw attention to the window for that time.
    Svc().Alert();
    RunHook(hooks.capture_whole_map);
    Svc().StopAlert();
  }

  // The queue is done with.
  g.open_file_queue.clear();
  g.queue_run_active = false;
  g.stop_drawing_request = false;
}

}  // namespace vantorel
