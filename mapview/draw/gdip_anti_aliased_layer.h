#pragma once
// The anti-aliased layer of the forecast and radii drawers over the program's map drawing
// objects: MapImage and MapGraphics (made ready by PrepareGdipSurface), MapPen, MapBrush and
// MapFont. The bitmap is saved as PNG to the private temporary file gdip_temp_file, copied to
// "Map.png" and painted back over the map canvas.
#include <string>

#include "mapview/draw/anti_aliased_layer.h"

namespace vantorel {

class GdipAntiAliasedLayer : public AntiAliasedLayer {
 public:
  void Prepare(bool auto_draw, bool auto_save) override;
  void DrawLine(std::uint32_t argb, float width, bool dotted, float x1, float y1, float x2, float y2) override;
  void DrawArc(std::uint32_t argb, float x, float y, float width, float height, float start_deg,
               float sweep_deg) override;
  void DrawString(std::uint32_t argb, std::string_view face, float size_px, float x, float y,
                  std::string_view text) override;
  bool SaveAndPaintBack(Canvas& canvas, bool auto_draw, std::string* status_text) override;

 private:
  // Makes MapPen a pen of this colour and width (world unit) with round joins and caps; made
  // again only when one of them changes, as a radii group draws eight pieces with one pen.
  void UsePen(std::uint32_t argb, float width, bool dotted);

  bool pen_valid_ = false;
  std::uint32_t pen_argb_ = 0;
  float pen_width_ = 0;
  bool pen_dotted_ = false;
  std::string font_face_;
  float font_size_ = 0;
};

// The layer the program installs (one for the whole run of the program).
GdipAntiAliasedLayer& ProgramAntiAliasedLayer();

// gdip_temp_file, made in the private temporary folder on first use when the main window has
// not made it yet.
const std::string& GdipTempFilePath();

}  // namespace vantorel
