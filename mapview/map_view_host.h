#pragma once
// What the drawers and captures need of the map window: its canvas, the client size
// of the main window, and the window routines they call between and after fixes. The main
// window's map area implements it; tests and unattended runs use a headless stand-in.
// No Qt here, so drawers stay in the drawing tier.
#include <string>

namespace vantorel {

class Canvas;

class MapViewHost {
 public:
  virtual ~MapViewHost() = default;

  // The map canvas: as large as the map picture; its left/top (0 or negative) pan the view.
  virtual Canvas& MapCanvas() = 0;
  // Client width and height of the main window (Wc, Hc).
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;

  // The three overlay labels: position, storm, ACE.
  virtual void SetOverlayLabelsVisible(bool position, bool storm, bool ace) = 0;
  virtual void PlaceOverlayLabels() = 0;
  virtual void UpdateStormLabels(bool keep_when_no_id) = 0;
  virtual std::string StormLabelText() const = 0;
  virtual std::string AceLabelText() const = 0;

  // Window layout after each fix, and the mouse-move routine the drawers call to follow.
  virtual void LayoutMainWindow() = 0;
  virtual void UpdateMapView(int x, int y, int keys) = 0;
};

// The installed host; nullptr until the main window (or a test) installs one.
MapViewHost* CurrentMapView();
void SetMapViewHost(MapViewHost* host);

}  // namespace vantorel
