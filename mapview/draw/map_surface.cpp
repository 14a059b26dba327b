#include "mapview/draw/map_surface.h"

#include <vector>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/canvas.h"
#include "mapview/map_view_host.h"
#include "mapview/png_writer.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"

namespace vantorel {

namespace {

constexpr int kSmoothingAntiAlias = 4;

// MapImage := a copy of the canvas's pixels (background and drawing together). The graphics
// object of the old bitmap goes first, then the bitmap itself, before the new one is made.
bool LoadMapImageFromCanvas(Canvas& canvas) {
  MapGraphics.Delete();
  MapImage.Dispose();
  const CanvasPixels pixels = canvas.Pixels();
  if (!pixels.data || pixels.width <= 0 || pixels.height <= 0) {
    GdipStatus = kGdipInvalidParameter;
    return false;
  }
  return MapImage.CreateFromPixels(pixels.data, pixels.stride * 4, pixels.width, pixels.height);
}

PixelView ViewOf(const CanvasPixels& pixels) { return {pixels.data, pixels.stride, pixels.width, pixels.height}; }

bool MapImageMatches(Canvas& canvas) {
  return !MapImage.IsEmpty() && MapImage.GetWidth() == canvas.Width() && MapImage.GetHeight() == canvas.Height();
}

}  // namespace

std::string MapPngPath() { return ProgramPath("Map.png"); }

void PrepareGdipSurface(bool auto_draw, bool auto_save) {
  if (MapViewHost* host = CurrentMapView()) PrepareGdipSurface(host->MapCanvas(), auto_draw, auto_save);
}

void PrepareGdipSurface(Canvas& canvas, bool auto_draw, bool auto_save) {
  const bool reload = (auto_draw && auto_save) || !MapImageMatches(canvas);
  if (reload && !LoadMapImageFromCanvas(canvas)) {
    ShowMessage(TranslateFormat("main.gp_failed", "GDI+模式下绘画出现问题。\r\n问题描述：\r\n%s", {GdipStatusText()}),
                Translate("main.gp_failed.title", "路径绘画失败"), MsgButtons::Ok, MsgIcon::Error);
  }
  // FromImage deletes the graphics object it held before making the new one.
  MapGraphics.FromImage(MapImage);
  MapGraphics.SetSmoothingMode(kSmoothingAntiAlias);
}

int BackupMapView(bool show_messages) {
  if (MapViewHost* host = CurrentMapView()) return BackupMapView(host->MapCanvas(), show_messages);
  return 1;
}

int BackupMapView(Canvas& canvas, bool show_messages) {
  int failed_step = 0;
  if (!LoadMapImageFromCanvas(canvas)) {
    failed_step = 1;
  } else {
    // MapImage now holds exactly the canvas's pixels, so the file is written from those.
    const CanvasPixels pixels = canvas.Pixels();
    if (!WritePngFile(MapPngPath(), ViewOf(pixels), kPngFastLevel)) {
      failed_step = 2;
      GdipStatus = kGdipWin32Error;  // what the library reports when its encoder cannot write the file
    }
  }
  if (!show_messages) return failed_step;
  if (failed_step == 0) {
    ShowMessage(Translate("main.window_bak_done", "界面备份完成。"),
                Translate("main.window_bak_done.title", "备份界面"), MsgButtons::Ok, MsgIcon::Information);
  } else {
    ShowMessage(TranslateFormat("main.window_bak_failed", "界面备份失败！原因：%s (步骤%d)",
                                {GdipStatusText(), std::int64_t{failed_step}}),
                Translate("main.window_bak_failed.title", "备份界面"), MsgButtons::Ok, MsgIcon::Warning);
  }
  return failed_step;
}

bool SaveMapImagePng() {
  if (MapImage.IsEmpty()) return false;
  const int width = MapImage.GetWidth();
  const int height = MapImage.GetHeight();
  if (width <= 0 || height <= 0) return false;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!MapImage.ReadPixels(buffer.data(), width * 4, width, height)) return false;
  return WritePngFile(MapPngPath(), {buffer.data(), width, width, height}, kPngFastLevel);
}

void RefreshMapView(bool show_messages) {
  MapViewHost* host = CurrentMapView();
  if (host) {
    Canvas& canvas = host->MapCanvas();
    if (MapImageMatches(canvas)) {
      // The bitmap goes straight onto the canvas, and the file is written from the same pixels.
      CanvasPixels pixels = canvas.Pixels();
      if (pixels.data && MapImage.ReadPixels(pixels.data, pixels.stride * 4, pixels.width, pixels.height)) {
        for (int y = 0; y < pixels.height; ++y) {
          std::uint32_t* row = pixels.data + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.stride);
          for (int x = 0; x < pixels.width; ++x) row[x] |= 0xFF000000u;  // the canvas has no transparency
        }
        canvas.PixelsChanged();
        WritePngFile(MapPngPath(), ViewOf(pixels), kPngFastLevel);
      }
    } else {
      // No bitmap of this size: whatever "Map.png" holds (an older one, if any) is painted stretched.
      SaveMapImagePng();
      if (const int picture = canvas.LoadPictureFile(MapPngPath())) {
        canvas.DrawPicture(picture, 0, 0, canvas.Width(), canvas.Height());
        canvas.FreePicture(picture);
      }
    }
    host->UpdateStormLabels(false);
    const AppGlobals& g = Globals();
    host->SetOverlayLabelsVisible(g.position_label_shown, g.storm_name_label_shown, g.ace_label_shown);
  } else {
    SaveMapImagePng();
  }
  if (show_messages) {
    ShowMessage(Translate("main.window_refresh_done", "界面刷新完成。"),
                Translate("main.window_refresh_done.titie", "刷新界面"), MsgButtons::Ok, MsgIcon::Information);
  }
}

}  // namespace vantorel
