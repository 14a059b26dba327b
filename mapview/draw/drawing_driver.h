#pragma once
// DrawQueuedFiles: every file the user opens reaches the map through here. It takes the
// paths of the open-file queue in order, converts ATCF files as needed, draws them, runs
// the batch captures, and keeps the window from starting a second run meanwhile.
#include <functional>
#include <string>
#include <string_view>

namespace vantorel {

// What the run needs from the main window and from drawers that live elsewhere. Each is
// optional; an empty one does nothing. The main window installs them at start.
struct DrawingDriverHooks {
  std::function<void(const std::string& path, int pass)> draw_best_track;
  std::function<void()> clear_minimap;                  // the minimap's canvas
  std::function<void(bool enabled)> set_menus_enabled;  // the four top-level menus
  std::function<void(bool running)> set_title_timer;    // the title's timer: 15000 ms while a run works, else stopped
  std::function<void(const std::string& title)> set_title;
  std::function<void()> capture_track_area;
  std::function<void()> capture_latest_position;
  std::function<void()> capture_whole_map;
  std::function<void()> repaint_base_map;
  std::function<void()> refresh_map_view;  // without messages
};
DrawingDriverHooks& DriverHooks();

// Lower-case text after the last "." (the whole path, lower-cased, without one).
std::string DispatchExtension(std::string_view path);
// The file name after the last "/" or "\" up to and including its last "." ("TRACK.DAT" -> "TRACK.").
std::string OutputStem(std::string_view path);

// Draws the queued files in one guarded run and empties the queue. Refused (returns at
// once) while a run is active.
void DrawQueuedFiles();

}  // namespace vantorel
