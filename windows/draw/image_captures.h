#pragma once
// The three image captures of the map (whole map, track area, latest position) and the
// check that the anti-aliased bitmap holds a map when captures are to come from it. Each
// writes a 24-bit PNG through the program's own writer, straight from the pixels: the map
// canvas's, the anti-aliased bitmap's, or those of the staging canvas on which an
// area picture is assembled. Interactive runs and the one-map batch (mode 2) ask for the file
// through the save dialog; batch mode 1 writes the drawn file's path with ".png" appended,
// without any dialog.
#include <functional>
#include <memory>
#include <string>

namespace vantorel {

class Canvas;
struct CapturePlan;

// The staging canvas is made for each area capture and never shown. The default is an
// in-memory canvas (no text rendering); the program installs one that renders text.
using StagingCanvasFactory = std::function<std::unique_ptr<Canvas>()>;
void SetStagingCanvasFactory(StagingCanvasFactory factory);  // empty: the default
std::unique_ptr<Canvas> MakeStagingCanvas();

// Staging looks: background RGB(0, 0, 128), text RGB(0, 255, 255), "Microsoft YaHei UI"
// with characters 20 pixels high (15 points at 96 dpi).
inline constexpr int kStagingFontPoints = 15;

// What EnsureGdipMapData needs of the anti-aliased bitmap; tests give their own.
struct MapBitmapAccess {
  std::function<int()> width;                              // 0 when the bitmap holds nothing
  std::function<bool(const std::string& path)> load_file;  // loads "Map.png" into it
};
MapBitmapAccess MapImageAccess();  // the real MapImage

// True when the capture may go on: capturing from the canvas, or the bitmap holds a map,
// or the user chose to go on without one, or "Map.png" was loaded into it.
bool EnsureGdipMapData();
bool EnsureGdipMapData(const MapBitmapAccess& bitmap);

void CaptureWholeMap();
void CaptureTrackArea();
void CaptureLatestPosition();

// The custom capture of the capture settings window: the planned area assembled like the
// area captures' (from the map canvas or the anti-aliased bitmap, continued across longitude
// 0), saved through the dialog, and the information box on success. True only when the
// picture was saved; a cancelled dialog or a failure (with its box) gives false.
bool CaptureCustomArea(const CapturePlan& plan);

// The save dialogs' default extension: a file name typed without a "." gets ".png"; a "." in
// a folder's name does not count.
void AddPngExtensionIfNone(std::string& path);

}  // namespace vantorel
