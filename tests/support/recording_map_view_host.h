#pragma once
// A map view for tests of the drawers: it owns a canvas (a RecordingCanvas by default, or
// any canvas the test gives), answers the client size it was given and records the window
// routines the drawers call, one line each:
//   labels P S A | place_labels | storm_labels K | layout | map_view X Y K
#include <memory>
#include <string>
#include <vector>

#include "mapview/map_view_host.h"
#include "mapview/recording_canvas.h"

namespace vantorel {

class RecordingMapViewHost : public MapViewHost {
 public:
  RecordingMapViewHost(int map_width, int map_height, int client_width = 1000, int client_height = 600);
  // Draws on `canvas` (not owned) instead of its own recording canvas.
  RecordingMapViewHost(Canvas& canvas, int client_width, int client_height);

  Canvas& MapCanvas() override { return *canvas_; }
  RecordingCanvas& Recording() { return own_; }
  int ClientWidth() const override { return client_width_; }
  int ClientHeight() const override { return client_height_; }
  void SetOverlayLabelsVisible(bool position, bool storm, bool ace) override;
  void PlaceOverlayLabels() override;
  void UpdateStormLabels(bool keep_when_no_id) override;
  std::string StormLabelText() const override { return ""; }
  std::string AceLabelText() const override { return ""; }
  void LayoutMainWindow() override;
  void UpdateMapView(int x, int y, int keys) override;

  const std::vector<std::string>& Calls() const { return calls_; }
  // Calls starting with `word`.
  std::vector<std::string> CallsOf(const std::string& word) const;

 private:
  RecordingCanvas own_;
  Canvas* canvas_;
  int client_width_, client_height_;
  std::vector<std::string> calls_;
};

}  // namespace vantorel
