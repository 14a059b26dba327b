#include "mapview/draw/gdip_anti_aliased_layer.h"

#include <cstdint>
#include <vector>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/canvas.h"
#include "mapview/draw/map_surface.h"
#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "state/globals.h"

namespace vantorel {

namespace {

std::string FailWith(int status, std::string* status_text) {
  GdipStatus = status;
  const std::string text = GdipStatusText();
  if (status_text) *status_text = text;
  return text;
}

// The saved pixels over the canvas: straight when the sizes agree, else stretched through
// the picture file, as the file is what is painted.
void PaintBack(Canvas& canvas, const std::vector<std::uint32_t>& pixels, int width, int height,
               const std::string& file) {
  CanvasPixels target = canvas.Pixels();
  if (target.data && target.width == width && target.height == height) {
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      std::uint32_t* to = target.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.stride);
      // The PNG holds no alpha: the canvas shows exactly what the file holds.
      for (int x = 0; x < width; ++x) to[x] = from[x] | 0xFF000000u;
    }
    canvas.PixelsChanged();
    return;
  }
  if (const int picture = canvas.LoadPictureFile(file)) {
    canvas.DrawPicture(picture, 0, 0, canvas.Width(), canvas.Height());
    canvas.FreePicture(picture);
  }
}

}  // namespace

const std::string& GdipTempFilePath() {
  std::string& path = Globals().gdip_temp_file;
  if (path.empty()) path = MakePrivateTempFile(".png");
  return path;
}

void GdipAntiAliasedLayer::Prepare(bool auto_draw, bool auto_save) {
  // Other drawers use MapPen and MapFont between two calls of ours.
  pen_valid_ = false;
  font_face_.clear();
  PrepareGdipSurface(auto_draw, auto_save);
}

void GdipAntiAliasedLayer::UsePen(std::uint32_t argb, float width, bool dotted) {
  if (pen_valid_ && !MapPen.IsEmpty() && argb == pen_argb_ && width == pen_width_ && dotted == pen_dotted_) return;
  MapPen.Create(argb, width, kGdipUnitWorld);
  MapPen.SetLineJoin(kGdipLineJoinRound);
  MapPen.SetStartCap(kGdipLineCapRound);
  MapPen.SetEndCap(kGdipLineCapRound);
  if (dotted) {
    MapPen.SetDashStyle(kGdipDashStyleDot);
    MapPen.SetDashArray({3.0f, 3.0f});
  }
  pen_valid_ = !MapPen.IsEmpty();
  pen_argb_ = argb;
  pen_width_ = width;
  pen_dotted_ = dotted;
}

void GdipAntiAliasedLayer::DrawLine(std::uint32_t argb, float width, bool dotted, float x1, float y1, float x2,
                                    float y2) {
  UsePen(argb, width, dotted);
  MapGraphics.DrawLine(MapPen, x1, y1, x2, y2);
}

void GdipAntiAliasedLayer::DrawArc(std::uint32_t argb, float x, float y, float width, float height, float start_deg,
                                   float sweep_deg) {
  UsePen(argb, 1.0f, false);
  MapGraphics.DrawArc(MapPen, x, y, width, height, start_deg, sweep_deg);
}

void GdipAntiAliasedLayer::DrawString(std::uint32_t argb, std::string_view face, float size_px, float x, float y,
                                      std::string_view text) {
  if (MapBrush.IsEmpty()) {
    MapBrush.Create(argb);
  } else {
    MapBrush.SetColour(argb);
  }
  // Making a font looks the face up among the installed fonts, the slowest step of a label:
  // it is made again only when the face or size changes.
  if (MapFont.IsEmpty() || face != font_face_ || size_px != font_size_) {
    MapFont.CreateByName(std::string(face), size_px, 0, kGdipUnitPixel);
    font_face_ = std::string(face);
    font_size_ = size_px;
  }
  GdipStringFormat format;
  format.Create(0, 0);
  MapGraphics.DrawString(std::string(text), MapFont, MapBrush, GdipRectF{x, y, 0, 0}, format);
}

bool GdipAntiAliasedLayer::SaveAndPaintBack(Canvas& canvas, bool auto_draw, std::string* status_text) {
  pen_valid_ = false;
  font_face_.clear();
  if (MapImage.IsEmpty()) {
    FailWith(kGdipInvalidParameter, status_text);
    return false;
  }
  const int width = MapImage.GetWidth();
  const int height = MapImage.GetHeight();
  if (width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide) {
    FailWith(kGdipInvalidParameter, status_text);
    return false;
  }
  std::vector<std::uint32_t> pixels;
  try {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  } catch (const std::bad_alloc&) {
    FailWith(kGdipOutOfMemory, status_text);
    return false;
  }
  GdipStatus = kGdipOk;
  if (!MapImage.ReadPixels(pixels.data(), width * 4, width, height)) {
    FailWith(GdipStatus != kGdipOk ? GdipStatus : kGdipInvalidParameter, status_text);
    return false;
  }

  // One encoding serves the temporary file and the cache; both are replaced whole.
  const std::string png = EncodePng({pixels.data(), width, width, height}, PngLayout::kRgb24, kPngFastCompression);
  const std::string& temp = GdipTempFilePath();
  if (png.empty() || temp.empty() || !WriteFileAtomic(temp, png)) {
    FailWith(png.empty() ? kGdipOutOfMemory : kGdipWin32Error, status_text);
    return false;
  }
  const std::string map_png = MapPngPath();
  const bool copied = MayReplaceFile(map_png) && WriteFileAtomic(map_png, png);
  if (auto_draw) PaintBack(canvas, pixels, width, height, temp);
  if (!copied) {
    // The picture was drawn, but the cache keeps its older state: the user hears of it.
    FailWith(kGdipWin32Error, status_text);
    return false;
  }
  return true;
}

GdipAntiAliasedLayer& ProgramAntiAliasedLayer() {
  static GdipAntiAliasedLayer layer;
  return layer;
}

}  // namespace vantorel
