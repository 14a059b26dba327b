#pragma once
// A map view without a window, for tests of the drawers and for benchmarks: it owns a canvas
// (a RecordingCanvas by default, or any canvas it is given), answers the client size it was
// given and the label texts it was told, and records the window routines the drawers call,
// one line each:
//   labels P S A | place_labels | storm_labels K | layout | map_view X Y K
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
  std::string StormLabelText() const override { return storm_label_; }
  std::string AceLabelText() const override { return ace_label_; }
  void LayoutMainWindow() override;
  void UpdateMapView(int x, int y, int keys) override;

  // What the storm and ACE labels show (both empty at first).
  void SetLabelTexts(std::string storm, std::string ace);

  const std::vector<std::string>& Calls() const { return calls_; }
  // Calls starting with `word`.
  std::vector<std::string> CallsOf(const std::string& word) const;
  // Benchmarks switch the call log off so long runs don't time string building.
  void set_record_calls(bool record) { record_calls_ = record; }

 private:
  void Record(std::string call);

  RecordingCanvas own_;
  Canvas* canvas_;
  int client_width_, client_height_;
  std::string storm_label_, ace_label_;
  bool record_calls_ = true;
  std::vector<std::string> calls_;
};

}  // namespace vantorel
