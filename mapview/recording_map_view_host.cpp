/*
 * Carries out the window-less map view host. The first constructor draws on its own recording
 * canvas and the second on a caller's canvas. Each window routine only appends a text line to the
 * call log, with booleans written as 1 or 0 by std::to_string.
 */
#include "mapview/recording_map_view_host.h"

#include <utility>

namespace vantorel {

RecordingMapViewHost::RecordingMapViewHost(int map_width, int map_height, int client_width, int client_height)
    : own_(map_width, map_height), canvas_(&own_), client_width_(client_width), client_height_(client_height) {}

// own_ is still built, at 0 x 0, and Recording() returns it rather than `canvas`.
RecordingMapViewHost::RecordingMapViewHost(Canvas& canvas, int client_width, int client_height)
    : canvas_(&canvas), client_width_(client_width), client_height_(client_height) {}

void RecordingMapViewHost::SetLabelTexts(std::string storm, std::string ace) {
  storm_label_ = std::move(storm);
  ace_label_ = std::move(ace);
}

// Calls made while recording is off are dropped, not kept for later.
void RecordingMapViewHost::Record(std::string call) {
  if (record_calls_) calls_.push_back(std::move(call));
}

void RecordingMapViewHost::SetOverlayLabelsVisible(bool position, bool storm, bool ace) {
  Record("labels " + std::to_string(position) + " " + std::to_string(storm) + " " + std::to_string(ace));
}
void RecordingMapViewHost::PlaceOverlayLabels() { Record("place_labels"); }
void RecordingMapViewHost::UpdateStormLabels(bool keep) { Record("storm_labels " + std::to_string(keep)); }
void RecordingMapViewHost::LayoutMainWindow() { Record("layout"); }
void RecordingMapViewHost::UpdateMapView(int x, int y, int keys) {
  Record("map_view " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(keys));
}

// A call matches when it equals `word` or starts with `word` and a space, so "place" does not
// match "place_labels".
std::vector<std::string> RecordingMapViewHost::CallsOf(const std::string& word) const {
  std::vector<std::string> out;
  for (const std::string& c : calls_) {
    if (c == word || c.rfind(word + " ", 0) == 0) out.push_back(c);
  }
  return out;
}

}  // namespace vantorel
