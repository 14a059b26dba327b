#pragma once
// The main-menu command "&1.NOAA b-deck（Ctrl+F1）": the fixed files "T2.tcl", "T3.log" and
// "T4.rad" are deleted (so a cancelled or failed load never draws the storm before it), the
// b-deck window runs modally with the minimap hidden and the menu item disabled, and what
// its loads left in the fixed files is drawn: the radii before the track, the WikiProject
// look's marker pass, and in that look a notice in place of the forecast.
#include <functional>
#include <string>

namespace vantorel {

// The drawers the command calls (the map's drawers by default; tests put recorders in place).
struct BdeckResultDrawers {
  std::function<void(const std::string& path, int pass)> best_track;
  std::function<void(const std::string& path)> forecast;
  std::function<void(const std::string& path)> radii;
};
const BdeckResultDrawers& DefaultBdeckResultDrawers();

struct BdeckCommandHooks {
  std::function<void(bool enabled)> set_item_enabled;  // the menu item
  std::function<void()> open_window;                   // shows the b-deck window modally; returns once it closed
  // Runs the drawing as a guarded drawing run (an exit meanwhile waits for it); empty: draws directly.
  std::function<void(const std::function<void()>& draw)> run_drawing;
  const BdeckResultDrawers* drawers = nullptr;  // null: DefaultBdeckResultDrawers()
};

// The whole command. Outside the automatic cycle (auto_update_slot 0) the results are drawn.
void OnMainMenuInternetBdeck(const BdeckCommandHooks& hooks);

// Its steps: the three fixed files deleted; the fixed files drawn.
void DeleteBdeckFixedFiles();
void DrawBdeckResults(const BdeckResultDrawers& drawers);

}  // namespace vantorel
