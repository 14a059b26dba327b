#pragma once
// One cycle of the automatic update (RunAutoUpdateCycle): the map cleared, the newest storms
// of up to 18 listing positions fetched through the b-deck window's automatic mode, one label
// per storm written into "Remarks/Present.ini", the remarks, tracks, recent forecasts and wind
// radii drawn, and the map exported as a PNG picture. Runs on the user-interface thread and
// shows nothing: failures only leave fewer storms on the map.
//
// A cycle stops at its next step when the program's exit becomes pending (or `should_stop`
// says so): what is left of the listing positions, the drawing and the export are skipped,
// auto_update_slot goes back to 0 and the minimap gets its visibility back. The drawing-time
// menu's stop (stop_drawing_request) ends it the same way, as it ends a file run before its next
// file; the request is taken up, what was drawn stays on the map and the picture of the last
// whole cycle is kept.
#include <functional>
#include <string>
#include <vector>

#include "windows/bdeck_routines.h"
#include "windows/draw/bdeck_opener.h"

namespace vantorel {

// What the automatic-update window's boxes hold for a cycle.
struct AutoCycleSettings {
  AutoBdeckSources sources;       // DAT and FST sources, DAT zone and local zone
  bool template_remarks = false;  // "Example.ini" drawn first
  bool storm_remarks = false;     // the [Time] date written and "Present.ini" drawn
  bool export_image = false;      // the map written as a picture to output_path
  std::string output_path;
};

struct AutoCycleHooks {
  // The b-deck window's automatic mode for Globals().auto_update_slot; empty:
  // RunBdeckAutomaticSlot with the transfers on this thread.
  std::function<AutoSlotOutcome(const AutoBdeckSources& sources)> run_slot;
  // The 1 ms pause that keeps the window alive; empty: Svc().DrawingPause(1).
  std::function<void()> pause;
  // Whether to stop at the next step; empty: an exit is pending.
  std::function<bool()> should_stop;
  // The drawers (null: the map's own drawers on the installed map view).
  const BdeckResultDrawers* drawers = nullptr;
};

// What a cycle did, for the window's tests and the unattended benchmark.
struct AutoCycleReport {
  std::vector<std::string> labels;  // written into [Time1], [Time2], ... in order
  int skipped = 0;                  // positions without a loaded storm
  int highest_wind = 0;             // kt
  int tracks_drawn = 0;
  int forecasts_drawn = 0;
  bool exported = false;     // the picture was written
  bool stopped = false;      // the cycle ended early (exit pending)
  bool interrupted = false;  // the cycle ended early (the drawing-time menu's stop)
};

AutoCycleReport RunAutoUpdateCycle(const AutoCycleSettings& settings, const AutoCycleHooks& hooks = {});

// The export: the map canvas of the installed map view as a 24-bit PNG at `path`, replaced
// atomically, so a reader never finds half a picture. False when nothing was written.
bool ExportMapPicture(const std::string& path);

}  // namespace vantorel
