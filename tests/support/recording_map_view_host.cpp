/*
 * Each window routine appends one line to calls_: its name, then its arguments as decimal numbers,
 * with bools as 0 or 1. CallsOf then picks out the lines of one routine.
 */
#include "tests/support/recording_map_view_host.h"

namespace vantorel {

RecordingMapViewHost::RecordingMapViewHost(int map_width, int map_height, int client_width, int client_height)
    : own_(map_width, map_height), canvas_(&own_), client_width_(client_width), client_height_(client_height) {}

RecordingMapViewHost::RecordingMapViewHost(Canvas& canvas, int client_width, int client_height)
    : canvas_(&canvas), client_width_(client_width), client_height_(client_height) {}

void RecordingMapViewHost::SetOverlayLabelsVisible(bool position, bool storm, bool ace) {
  // std::to_string of a bool gives "1" or "0", as in "labels 1 0 1".
  calls_.push_back("labels " + std::to_string(position) + " " + std::to_string(storm) + " " + std::to_string(ace));
}
void RecordingMapViewHost::PlaceOverlayLabels() { calls_.push_back("place_labels"); }
void RecordingMapViewHost::UpdateStormLabels(bool keep) { calls_.push_back("storm_labels " + std::to_string(keep)); }
void RecordingMapViewHost::LayoutMainWindow() { calls_.push_back("layout"); }
void RecordingMapViewHost::UpdateMapView(int x, int y, int keys) {
  calls_.push_back("map_view " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(keys));
}

std::vector<std::string> RecordingMapViewHost::CallsOf(const std::string& word) const {
  std::vector<std::string> out;
  for (const std::string& c : calls_) {
    // A line matches when it equals the word or starts with the word and a space:
    // CallsOf("map_view") returns "map_view 3 4 0", while CallsOf("map") returns nothing.
    if (c == word || c.rfind(word + " ", 0) == 0) out.push_back(c);
  }
  return out;
}

}  // namespace vantorel
