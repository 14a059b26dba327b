/*
 * Carries out the b-deck command in a fixed order: the three fixed result files are deleted, the
 * window runs inside a modal scope, and, outside an automatic cycle, whatever the window's loads
 * wrote into those files is drawn. DrawBdeckResults reads only the fixed files, and the drawers
 * come from the hooks or from one static default set.
 */
#include "windows/draw/bdeck_opener.h"

#include <utility>

#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/forecast_drawer.h"
#include "mapview/draw/radii_drawer.h"
#include "platform/file_io.h"
#include "platform/optional_hook.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/modal_window.h"
#include "state/options.h"
#include "tracks/converter_output.h"

namespace vantorel {
namespace {

}  // namespace

const BdeckResultDrawers& DefaultBdeckResultDrawers() {
  // Built once on first use and kept for the program's life, so every caller gets the same
  // reference.
  static const BdeckResultDrawers drawers{
      [](const std::string& path, int pass) { DrawBestTrack(path, pass); },
      [](const std::string& path) { DrawForecastTrack(path); },
      [](const std::string& path) { DrawWindRadii(path); },
  };
  return drawers;
}

void DeleteBdeckFixedFiles() {
  for (const std::string_view name : {kFixedTrackFile, kFixedForecastFile, kFixedRadiiFile}) {
    RemoveFile(ProgramPath(name));
  }
}

void DrawBdeckResults(const BdeckResultDrawers& drawers) {
  const bool wikiproject = AppOptions().view_mode == ViewMode::kWikiProject;
  const std::string track = ProgramPath(kFixedTrackFile);
  const std::string forecast = ProgramPath(kFixedForecastFile);
  const std::string radii = ProgramPath(kFixedRadiiFile);
  // The radii are drawn before the track; in the WikiProject look the track gets a second pass, 1,
  // after pass 0.
  if (FileHoldsData(track)) {
    RunHook(drawers.radii, radii);
    RunHook(drawers.best_track, track, 0);
    if (wikiproject) RunHook(drawers.best_track, track, 1);
  }
  // With both files holding data outside the WikiProject look, the radii are drawn a second time,
  // after the forecast.
  if (FileHoldsData(forecast)) {
    if (wikiproject) {
      ShowMessage(Translate("main.wikiproject_no_forecast", "WikiProject模式下无法进行预报路径绘画。"),
                  Translate("main.wikiproject_no_forecast.title", "不能绘画预报路径"), MsgButtons::Ok,
                  MsgIcon::Warning);
    } else {
      RunHook(drawers.forecast, forecast);
      RunHook(drawers.radii, radii);
    }
  }
}

void OnMainMenuInternetBdeck(const BdeckCommandHooks& hooks) {
  DeleteBdeckFixedFiles();
  {
    ModalWindowScope scope(hooks.set_item_enabled);
    RunHook(hooks.open_window);
  }
  // A nonzero slot means an automatic cycle opened the window, and nothing is drawn here.
  if (Globals().auto_update_slot == 0) {
    const BdeckResultDrawers& drawers = hooks.drawers != nullptr ? *hooks.drawers : DefaultBdeckResultDrawers();
    // The lambda refers to `drawers`, which lives only during this call unless it is the static
    // default, so run_drawing must run it before returning.
    const auto draw = [&drawers] { DrawBdeckResults(drawers); };
    if (hooks.run_drawing) {
      hooks.run_drawing(draw);
    } else {
      draw();
    }
  }
  FocusMainWindow();
}

}  // namespace vantorel
