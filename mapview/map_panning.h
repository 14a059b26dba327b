#pragma once
// The arithmetic of panning the map canvas: keeping it inside the window, the view
// rectangle on the minimap (one pixel a degree, 360 x 180), centring the view on a minimap
// point, and the layout of the fixed controls. Pure functions; the map area applies them.
namespace vantorel {

// The map canvas and the main window's client area, in pixels.
struct MapViewGeometry {
  int left = 0;  // canvas left, 0 or negative while panned
  int top = 0;
  int width = 0;  // canvas (map picture) size
  int height = 0;
  int client_width = 0;
  int client_height = 0;
};

struct CanvasOffset {
  int left = 0;
  int top = 0;
  bool operator==(const CanvasOffset&) const = default;
};

struct MinimapRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const MinimapRect&) const = default;
};

// Keeps the canvas from leaving a gap at the window's left/top, then at its right/bottom.
CanvasOffset ClampCanvas(const MapViewGeometry& view);

// The visible part of the map on the minimap; all 0 for an empty canvas.
MinimapRect MinimapViewRect(const MapViewGeometry& view);

// Where the canvas goes so that minimap point (x, y) comes to the middle of the client area,
// the map aligned with the window's edge near its own edges.
CanvasOffset CentreOnMinimap(int x, int y, const MapViewGeometry& view);

// A minimap point as a main-canvas point at the applied scale (5 x scale pixels a degree).
inline int MinimapToCanvas(int minimap, int applied_scale) { return minimap * applied_scale * 5; }

// The zoom controls along the client area's bottom edge.
struct ZoomControlBoxes {
  int plus_x, caption_x, minus_x, y;
  static constexpr int kButtonSize = 16;
  static constexpr int kCaptionWidth = 104;
};
ZoomControlBoxes PlaceZoomControls(int client_height);

}  // namespace vantorel
