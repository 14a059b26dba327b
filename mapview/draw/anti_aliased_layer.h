#pragma once
// The anti-aliased bitmap (MapImage) as the forecast and radii drawers see it: prepare it,
// draw lines, arcs and text into it, then save it and paint it back over the canvas. The
// gdiplus-backed implementation is installed by the map window once the drawing-object
// layer is up; tests install a recording one. Without an installed layer the anti-aliased
// back ends draw nothing and only the canvas is drawn.
#include <cstdint>
#include <string>
#include <string_view>

#include "mapview/view_mode_settings.h"
#include "state/options.h"

namespace vantorel {

class Canvas;

class AntiAliasedLayer {
 public:
  virtual ~AntiAliasedLayer() = default;
  // PrepareGdipSurface(auto_draw, auto_save).
  virtual void Prepare(bool auto_draw, bool auto_save) = 0;
  // argb is 0xAARRGGBB; width in pixels; dotted draws dash style 2 with the dash array {3, 3}.
  virtual void DrawLine(std::uint32_t argb, float width, bool dotted, float x1, float y1, float x2, float y2) = 0;
  // Rectangle of the full ellipse, start and sweep in degrees clockwise from +x; width 1, round joins.
  virtual void DrawArc(std::uint32_t argb, float x, float y, float width, float height, float start_deg,
                       float sweep_deg) = 0;
  // Text at (x, y) in the given face and pixel size, regular style.
  virtual void DrawString(std::uint32_t argb, std::string_view face, float size_px, float x, float y,
                          std::string_view text) = 0;
  // Saves the bitmap as PNG to the temporary file and copies it to Map.png; when auto_draw
  // also paints it over `canvas` at (0, 0) with the canvas size. False with a status text
  // (GdipStatusText) when the save failed; Map.png is then left alone.
  virtual bool SaveAndPaintBack(Canvas& canvas, bool auto_draw, std::string* status_text) = 0;
};

// nullptr until a layer is installed.
AntiAliasedLayer* CurrentAntiAliasedLayer();
void SetAntiAliasedLayer(AntiAliasedLayer* layer);

// The failure box of a save that did not work (error icon).
void ShowAntiAliasedSaveFailure(const std::string& status_text);

// The look settings the drawers share ("NoSawtooth", "AutoDraw", "AutoSave"), read through the
// view-mode reader; IsAntiAliasedLook (view_mode_settings.h) asks whether a run is anti-aliased.
using AntiAliasedSwitches = ViewModeSettings;
AntiAliasedSwitches ReadAntiAliasedSwitches();

}  // namespace vantorel
