#pragma once
// The first map the main window shows, read and decoded on a worker thread while the splash
// fades in (idle time: the fade changes nothing until its last tick). The main window's first
// change of scale takes the picture only when it was made from the very file it would read now,
// for the same scale and the same way of showing the map; anything else reads the file itself.
#include <QImage>
#include <optional>
#include <string>

namespace vantorel {

struct MapStartRequest {
  int scale = 0;
  bool painted_into_canvas = false;  // terrain drawing mode 1: no background picture to keep
  bool drawing_copy = false;         // lines will be drawn at once: the canvas needs its own copy
};

struct StartMapPicture {
  QImage picture;       // decoded exactly as the canvas decodes a map picture
  QImage drawing_copy;  // a copy of it to draw on, when asked for; else null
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
