#pragma once
// The first map the main window shows, read and decoded on a worker thread while the splash
// fades in (idle time: the fade changes nothing until its last tick), with the reference lines
// drawn on it when they are to be. The main window's first change of scale takes the picture
// only when it was made from the very files it would read now ("Line.set" too), for the same
// scale and the same way of showing the map; anything else reads the files itself.
#include <QImage>
#include <optional>
#include <string>

#include "mapview/draw/line_set.h"
#include "mapview/drawn_pixels.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_stamp.h"
#include "state/options.h"

namespace vantorel {

struct MapStartRequest {
  int scale = 0;
  // Painted in: no background picture to keep.
  TerrainDrawing terrain = TerrainDrawing::kBackgroundPicture;
  bool reference_lines = false;  // "Line.set" is drawn over the map at once
};

struct StartMapPicture {
  QImage picture;  // decoded exactly as the canvas decodes a map picture
  FileStamp stamp;  // of the file it was decoded from, taken before the read
  // With reference lines over a background picture that is not a JPEG: a copy of it with the
  // lines, for the canvas to draw on; else null (with the terrain painted in, and over a JPEG,
  // the lines are on `picture`).
  QImage drawing_copy;
  // With lines drawn on `picture` over a background picture: the JPEG it was decoded from, for
  // the canvas to keep as the background in its place.
  std::optional<MapPictureFile> drawn_over;
  // With reference lines asked for: where they drew, when any line lay on the picture.
  std::optional<DrawnPixels> lines_drawn;
  std::optional<LineSetPen> line_pen;      // the pen the last line set on the canvas
};

// Starts the worker: finds, reads and decodes nasa_<scale> as the change of scale would. Does
// nothing for a scale outside 1..10, or while an earlier picture has not been taken.
void BeginStartMapPicture(const MapStartRequest& request);

// Waits until the worker is done (tests change the file only after it has read it).
void FinishStartMapPicture();

// Waits for the worker and hands its picture over once: only when `request` equals the worker's
// and `path` is the file it decoded, unchanged since. Later calls give nothing until the next
// BeginStartMapPicture.
std::optional<StartMapPicture> TakeStartMapPicture(const std::string& path, const MapStartRequest& request);

}  // namespace vantorel
