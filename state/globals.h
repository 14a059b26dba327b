#pragma once
// The program's shared state, as plain data. Written and read on the user-interface
// thread; worker threads get copies of what they need.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/display_scale.h"
#include "state/options.h"

namespace vantorel {

// The three overlay labels over the map, numbered as their pop-up menus, the label settings
// window's pages and the map area's label arrays number them.
enum class OverlayLabel : int { kPosition = 0, kStormName = 1, kAce = 2 };
inline constexpr OverlayLabel kOverlayLabels[] = {OverlayLabel::kPosition, OverlayLabel::kStormName,
                                                  OverlayLabel::kAce};
constexpr int OverlayLabelIndex(OverlayLabel label) { return static_cast<int>(label); }

struct CanvasRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct CanvasPointF {
  float x = 0, y = 0;
};

struct AppGlobals {
  // Scale and map.
  int display_scale = kDefaultDisplayScale;  // IsDisplayScale
  int applied_display_scale = 0;  // 0 before any
  TerrainDrawing terrain_drawing_mode = TerrainDrawing::kBackgroundPicture;
  int ace_block_size = 5;  // degrees, divides 180

  // The map-drawing method last written for the next start; none while none was written.
  std::optional<TerrainDrawing> terrain_method_choice;

  // Files and the drawing run.
  std::vector<std::string> open_file_queue;
  std::string current_track_file;
  std::string drawing_file;
  bool queue_run_active = false;
  bool drawing_in_progress = false;
  bool stop_drawing_request = false;

  // The storm last drawn.
  CanvasRect track_extent;
  CanvasPointF last_fix_position;
  std::string current_storm_id;
  std::string current_storm_name;
  double current_storm_ace = 0;  // 10^4 kt^2

  // Batch and automatic cycle.
  BatchMode batch_mode = BatchMode::kNone;
  BatchImageKind batch_image_kind = BatchImageKind::kTrackArea;
  int auto_update_slot = 0;  // 1..18 in the cycle, else 0
  std::string auto_remark_file;

  // Folders and files.
  std::string last_export_folder;
  std::string last_open_folder;
  std::string program_version;
  std::string gdip_temp_file;

  // Looks.
  std::array<std::uint32_t, 7> mark_colours{};  // "MarkColor" "MC1".."MC7", 0x00BBGGRR
  std::array<std::int32_t, 11> menu_style{};
  OverlayLabel label_settings_target = OverlayLabel::kPosition;  // the label settings window opens on its page
  bool position_label_shown = true;
  bool storm_name_label_shown = true;
  bool ace_label_shown = true;

  // Windows and restarts.
  int settings_start_page = -1;  // -1 none
  int view_mode_page = 0;
  bool restart_requested = false;
  bool bdeck_first_open = true;
};

AppGlobals& Globals();
void ResetGlobals();

}  // namespace vantorel
