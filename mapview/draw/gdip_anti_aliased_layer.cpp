#include "mapview/draw/gdip_anti_aliased_layer.h"

#include <cstdint>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/canvas.h"
#include "mapview/draw/map_surface.h"
#include "platform/file_io.h"
#include "state/globals.h"

namespace vantorel {

namespace {

std::string FailWith(int status, std::string* status_text) {
  GdipStatus = status;
  const std::string text = GdipStatusText();
  if (status_text) *status_text = text;
  return text;
}

// Another size than the canvas (the canvas changed under the bitmap): the picture file is
// painted stretched, as the file is what is painted.
void PaintStretched(Canvas& canvas, const std::string& file) {
  if (const int picture = LoadSavedMapPicture(canvas, file)) {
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
  const std::string& temp = GdipTempFilePath();
  if (temp.empty()) {
    FailWith(kGdipWin32Error, status_text);
    return false;
  }
  // One encoding serves the temporary file and the cache: the file is copied. A "Map.png" the
  // user made read-only stays as it is; the picture is still saved and painted.
  const bool replaceable = MayReplaceFile(MapPngPath());
  GdipStatus = kGdipOk;
  const std::shared_ptr<const MapPixels> pixels = MapImagePixels();
  if (auto_draw && replaceable && pixels && MapPngCache().LaterSaveComing() && PaintMapImageOver(canvas, *pixels)) {
    // The drawing run ends with a save of the whole bitmap: this one would be out of date
    // before it is written, and encoding it would only take cores from the drawing.
    return true;
  }
  const MapPngTicket save = SaveMapImage(pixels, temp, replaceable);
  if (!save) {
    FailWith(GdipStatus != kGdipOk ? GdipStatus : kGdipInvalidParameter, status_text);
    return false;
  }
  MapPngOutcome outcome = MapPngCache().OnWorker() ? MapPngOutcome::kPending : MapPngCache().Wait(save);
  const bool temp_failed =
      outcome == MapPngOutcome::kEncodeFailed || (outcome == MapPngOutcome::kWriteFailed && replaceable);
  if (temp_failed) {
    // Nothing was saved: the canvas keeps the plain drawing.
    FailWith(outcome == MapPngOutcome::kEncodeFailed ? kGdipOutOfMemory : kGdipWin32Error, status_text);
    return false;
  }
  if (auto_draw) {
    // Straight from the bitmap's pixels, which are what the file holds. On the worker the
    // file may still be on its way; a failure to write it is reported when it is known.
    if (!PaintMapImageOver(canvas, *pixels)) {
      if (outcome == MapPngOutcome::kPending) outcome = MapPngCache().Wait(save);
      PaintStretched(canvas, temp);
    }
  }
  if (!replaceable) {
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
