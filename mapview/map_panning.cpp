/*
 * Computes, without changing the view, the clamped canvas offset, the visible part on the 360 x
 * 180 minimap, the offset that centres a minimap point, and where the zoom controls go.
 */
#include "mapview/map_panning.h"

#include "platform/text.h"

namespace vantorel {

CanvasOffset ClampCanvas(const MapViewGeometry& v) {
  CanvasOffset out{v.left, v.top};
  if (out.left > 0) out.left = 0;
  if (out.top > 0) out.top = 0;
  // Checked after the left clamp, so a canvas narrower than the client area ends right-aligned,
  // with a positive left.
  if (out.left - (v.client_width - v.width) < -1e-7) out.left = v.client_width - v.width;
  if (out.top - (v.client_height - v.height) < -1e-7) out.top = v.client_height - v.height;
  return out;
}

MinimapRect MinimapViewRect(const MapViewGeometry& v) {
  if (v.width <= 0 || v.height <= 0) return {};
  MinimapRect r;
  // Canvas pixels become degrees: with width 3600 and left -900, the view starts at minimap x 90.
  r.left = TruncToInt(-v.left * 360.0 / v.width);
  r.top = TruncToInt(-v.top * 180.0 / v.height);
  r.right = TruncToInt((-v.left + v.client_width) * 360.0 / v.width);
  r.bottom = TruncToInt((-v.top + v.client_height) * 180.0 / v.height);
  return r;
}

CanvasOffset CentreOnMinimap(int x, int y, const MapViewGeometry& v) {
  CanvasOffset out{v.left, v.top};
  const int hw = v.client_width / 2;
  const int hh = v.client_height / 2;
  const double px = x / 360.0 * v.width;
  const double py = y / 180.0 * v.height;
  // Centred only when the point lies at least half a client area from both canvas edges; otherwise
  // the lines below pin the canvas to the near edge.
  if (px - hw >= -1e-7 && px - (v.width - hw) <= 1e-7) out.left = TruncToInt(-x / 360.0 * v.width + hw);
  if (py - hh >= -1e-7 && py - (v.height - hh) <= 1e-7) out.top = TruncToInt(-y / 180.0 * v.height + hh);
  if (px - hw < -1e-7) out.left = 0;
  if (px - (v.width - hw) > 1e-7) out.left = -(v.width - v.client_width);
  if (py - hh < -1e-7) out.top = 0;
  if (py - (v.height - hh) > 1e-7) out.top = -(v.height - v.client_height);
  return out;
}

ZoomControlBoxes PlaceZoomControls(int client_height) {
  const int y = client_height - ZoomControlBoxes::kButtonSize;
  return {0, ZoomControlBoxes::kButtonSize, ZoomControlBoxes::kButtonSize + ZoomControlBoxes::kCaptionWidth, y};
}

}  // namespace vantorel
