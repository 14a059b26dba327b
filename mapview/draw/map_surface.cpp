#include "mapview/draw/map_surface.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/canvas.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/map_picture.h"
#include "mapview/map_view_host.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/png_writer.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"

namespace vantorel {

namespace {

constexpr int kSmoothingAntiAlias = 4;

// The memory MapImage draws into, kept from call to call while the map keeps its size: the
// bitmap is made over it, so the renderer draws into these words and everything that reads
// the bitmap (paint-back, the "Map.png" writer) reads them where they are.
std::shared_ptr<MapPixels>& SurfacePixels() {
  static std::shared_ptr<MapPixels> pixels;
  return pixels;
}

// The pixels MapImage draws into when it is the bitmap made from the canvas; null when it is
// empty or another bitmap (one a capture loaded from "Map.png").
const std::shared_ptr<MapPixels>* CurrentSurface() {
  const std::shared_ptr<MapPixels>& pixels = SurfacePixels();
  if (!pixels || MapImage.IsEmpty() || MapImage.PixelsDrawnInto() != pixels->Data()) return nullptr;
  return &pixels;
}

// Rows of `height` words from one buffer to another, made opaque: the canvas has no
// transparency, and a premultiplied bitmap takes only opaque words as they are.
void CopyOpaque(const std::uint32_t* from, int from_stride, std::uint32_t* to, int to_stride, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = from + static_cast<std::ptrdiff_t>(y) * from_stride;
    std::uint32_t* out = to + static_cast<std::ptrdiff_t>(y) * to_stride;
    for (int x = 0; x < width; ++x) out[x] = in[x] | 0xFF000000u;
  }
}

// Makes MapImage a copy of the canvas's pixels (background and drawing together). The graphics
// object of the old bitmap goes first, then the bitmap itself, before the new one is made.
bool LoadMapImageFromCanvas(Canvas& canvas) {
  MapGraphics.Delete();
  MapImage.Dispose();
  // Read where they are: asking for writable pixels would copy a canvas that shares them
  // with its background picture, and nothing is written here.
  const CanvasPixelsView from = canvas.ReadPixels();
  if (!from.data || from.width <= 0 || from.height <= 0) {
    GdipStatus = kGdipInvalidParameter;
    return false;
  }
  std::shared_ptr<MapPixels>& pixels = SurfacePixels();
  if (pixels && pixels->SameSize(from.width, from.height)) {
    MapPngCache().BeforePixelsChange(pixels.get());
  } else {
    pixels.reset();  // a save still reading the old size keeps it until it is done
    pixels = MapPixels::Make(from.width, from.height);
  }
  if (!pixels) {
    GdipStatus = kGdipOutOfMemory;
    return false;
  }
  CopyOpaque(from.data, from.stride, pixels->Data(), pixels->Stride(), from.width, from.height);
  return MapImage.CreateOverPixels(pixels, pixels->Data(), pixels->Stride() * 4, from.width, from.height);
}

bool MapImageMatches(Canvas& canvas) {
  return !MapImage.IsEmpty() && MapImage.GetWidth() == canvas.Width() && MapImage.GetHeight() == canvas.Height();
}

int StatusOf(MapPngOutcome outcome) {
  return outcome == MapPngOutcome::kEncodeFailed ? kGdipOutOfMemory : kGdipWin32Error;
}

bool Failed(MapPngOutcome outcome) {
  return outcome == MapPngOutcome::kEncodeFailed || outcome == MapPngOutcome::kWriteFailed;
}

}  // namespace

std::string MapPngPath() { return ProgramPath("Map.png"); }

void PrepareGdipSurface(bool auto_draw, bool auto_save) {
  if (MapViewHost* host = CurrentMapView()) PrepareGdipSurface(host->MapCanvas(), auto_draw, auto_save);
}

void PrepareGdipSurface(Canvas& canvas, bool auto_draw, bool auto_save) {
  const bool reload = (auto_draw && auto_save) || !MapImageMatches(canvas);
  if (reload) {
    if (!LoadMapImageFromCanvas(canvas)) {
      ShowMessage(TranslateFormat("main.gp_failed", "GDI+模式下绘画出现问题。\r\n问题描述：\r\n%s", {GdipStatusText()}),
                  Translate("main.gp_failed.title", "路径绘画失败"), MsgButtons::Ok, MsgIcon::Error);
    }
  } else if (const std::shared_ptr<MapPixels>* surface = CurrentSurface()) {
    // Drawing follows: a save still reading the pixels goes on from a copy, or ends first.
    MapPngCache().BeforePixelsChange(surface->get());
  } else {
    SurfacePixels().reset();  // MapImage is another bitmap now: the old surface is not needed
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
    // MapImage now holds exactly the canvas's pixels. The user who asked for the backup hears
    // how the file came out, so the save is waited for then.
    MapPngRequest request{*CurrentSurface(), MapPngPath(), "", false, kPngFastCompression};
    const MapPngTicket save = MapPngCache().Save(std::move(request));
    const MapPngOutcome outcome =
        show_messages || !MapPngCache().OnWorker() ? MapPngCache().Wait(save) : MapPngOutcome::kPending;
    if (Failed(outcome)) {
      failed_step = 2;
      GdipStatus = StatusOf(outcome);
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

std::shared_ptr<const MapPixels> MapImagePixels() {
  if (MapImage.IsEmpty()) {
    GdipStatus = kGdipInvalidParameter;
    return nullptr;
  }
  const int width = MapImage.GetWidth();
  const int height = MapImage.GetHeight();
  if (width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide) {
    GdipStatus = kGdipInvalidParameter;
    return nullptr;
  }
  if (!MapGraphics.IsEmpty()) MapGraphics.Flush();  // what is drawn is in the pixels
  if (const std::shared_ptr<MapPixels>* surface = CurrentSurface()) return *surface;
  std::shared_ptr<MapPixels> copy = MapPixels::Make(width, height);
  if (!copy) {
    if (width > 0 && height > 0) GdipStatus = kGdipOutOfMemory;
    return nullptr;
  }
  if (!MapImage.ReadPixels(copy->Data(), copy->Stride() * 4, width, height)) return nullptr;
  return copy;
}

MapPngTicket SaveMapImage(std::shared_ptr<const MapPixels> pixels, const std::string& first_path, bool report_failure) {
  if (!pixels) return nullptr;
  return MapPngCache().Save({std::move(pixels), MapPngPath(), first_path, report_failure, kPngFastCompression});
}

bool SaveMapImagePng(bool report_failure) {
  const MapPngTicket save = SaveMapImage(MapImagePixels(), "", report_failure);
  if (!save) return false;
  if (MapPngCache().OnWorker()) return true;  // a failure is reported when the worker is done
  const MapPngOutcome outcome = MapPngCache().Wait(save);
  if (!Failed(outcome)) return true;
  GdipStatus = StatusOf(outcome);
  return false;
}

int LoadSavedMapPicture(Canvas& canvas, const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path, kMaxMapPictureFileBytes);
  if (!bytes || !MapPictureSizeAccepted(ReadPictureSize(*bytes), kLargestMapScale)) return 0;
  return canvas.LoadPictureBytes(*bytes);
}

void WaitForMapPng() { MapPngCache().WaitAll(); }

void ReportMapPngFailures() {
  for (const MapPngOutcome failure : MapPngCache().TakeFailures()) {
    GdipStatus = StatusOf(failure);
    ShowAntiAliasedSaveFailure(GdipStatusText());
  }
}

bool PaintMapImageOver(Canvas& canvas, const MapPixels& pixels) {
  if (canvas.Width() != pixels.Width() || canvas.Height() != pixels.Height()) return false;
  // Every pixel is written: the canvas's old pixels are not copied first.
  CanvasPixels target = canvas.PixelsToOverwrite();
  if (!target.data || target.width != pixels.Width() || target.height != pixels.Height()) return false;
  CopyOpaque(pixels.Data(), pixels.Stride(), target.data, target.stride, target.width, target.height);
  canvas.PixelsChanged();
  return true;
}

void RefreshMapView(bool show_messages) {
  MapViewHost* host = CurrentMapView();
  if (host) {
    Canvas& canvas = host->MapCanvas();
    const std::shared_ptr<const MapPixels> pixels = MapImageMatches(canvas) ? MapImagePixels() : nullptr;
    if (pixels && PaintMapImageOver(canvas, *pixels)) {
      // The bitmap goes straight onto the canvas, and the file is written from the same pixels.
      MapPngCache().Save({pixels, MapPngPath(), "", false, kPngFastCompression});
    } else {
      // No bitmap of this size: whatever "Map.png" holds (an older one, if any) is painted stretched.
      SaveMapImagePng(false);
      WaitForMapPng();
      if (const int picture = LoadSavedMapPicture(canvas, MapPngPath())) {
        canvas.DrawPicture(picture, 0, 0, canvas.Width(), canvas.Height());
        canvas.FreePicture(picture);
      }
    }
    host->UpdateStormLabels(false);
    const AppGlobals& g = Globals();
    host->SetOverlayLabelsVisible(g.position_label_shown, g.storm_name_label_shown, g.ace_label_shown);
  } else {
    SaveMapImagePng(false);
  }
  if (show_messages) {
    ShowMessage(Translate("main.window_refresh_done", "界面刷新完成。"),
                Translate("main.window_refresh_done.titie", "刷新界面"), MsgButtons::Ok, MsgIcon::Information);
  }
}

void ReleaseMapSurface() {
  MapGraphics.Delete();
  MapImage.Dispose();
  SurfacePixels().reset();
}

}  // namespace vantorel
