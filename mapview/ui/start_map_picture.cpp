#include "mapview/ui/start_map_picture.h"

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "mapview/map_picture.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/input_limits.h"

namespace vantorel {

namespace {

struct Fetch {
  MapStartRequest request;
  std::string path;
  std::optional<FileStamp> stamp;
  std::optional<FileStamp> line_set_stamp;
  std::optional<StartMapPicture> result;
};

// The reference lines as the canvas would draw them after the change of scale, on the surface
// it will draw on: over a JPEG background the map's own pixels, the file's bytes kept for the
// background as the change of scale keeps them; over another picture a copy of it. False when
// there was no memory for the copy.
bool DrawReferenceLines(Fetch& fetch, StartMapPicture& made, std::string& bytes) {
  // Stamped before reading, as the map.
  fetch.line_set_stamp = CurrentFileStamp(LineSetPath());
  const std::vector<CanvasPenLine> lines =
      LineSetLines(ReadLineSetText(), made.picture.width(), made.picture.height());
  if (!lines.empty()) made.line_pen = PenOf(lines.back());
  const bool over_background = fetch.request.terrain != TerrainDrawing::kPaintedIn;
  const bool over_jpeg = over_background && IsJpegPicture(bytes);
  if (over_background && !over_jpeg) {
    made.drawing_copy = NewSurfaceImage(made.picture.width(), made.picture.height());
    if (made.drawing_copy.isNull()) return false;
    std::memcpy(made.drawing_copy.bits(), made.picture.constBits(), static_cast<std::size_t>(made.picture.sizeInBytes()));
  }
  QImage& surface = made.drawing_copy.isNull() ? made.picture : made.drawing_copy;
  DrawnPixels drawn;
  drawn.Reset(surface.width(), surface.height());
  // No line on the map: the picture stays bare, shared as the background.
  if (!DrawLinesAhead(surface, drawn, lines)) return true;
  made.lines_drawn = std::move(drawn);
  if (over_jpeg) made.drawn_over = MapPictureFile{fetch.path, *fetch.stamp, std::move(bytes)};
  return true;
}

void Run(Fetch& fetch) {
  const auto path = FindMapPicture(fetch.request.scale);
  if (!path) return;
  fetch.path = *path;
  // Stamped before reading: a file changed meanwhile no longer matches when it is taken.
  fetch.stamp = CurrentFileStamp(*path);
  auto bytes = ReadWholeFile(*path, kMaxMapPictureFileBytes);
  if (!fetch.stamp || !bytes) return;
  const PictureSize size = ReadPictureSize(*bytes);
  if (!MapPictureSizeAccepted(size, fetch.request.scale)) return;
  StartMapPicture made;
  made.stamp = *fetch.stamp;
  made.picture = NewSurfaceImage(size.width, size.height);
  if (made.picture.isNull()) return;
  auto* bits = reinterpret_cast<std::uint32_t*>(made.picture.bits());
  const int stride = static_cast<int>(made.picture.bytesPerLine() / 4);
  const bool ok = DecodePictureInto(*bytes, [&](int w, int h, int* stride_words) -> std::uint32_t* {
    if (w != size.width || h != size.height) return nullptr;
    *stride_words = stride;
    return bits;
  });
  // A damaged picture is left to the change of scale, which reports it.
  if (!ok) return;
  // No memory for a copy to draw on: left to the change of scale.
  if (fetch.request.reference_lines && !DrawReferenceLines(fetch, made, *bytes)) return;
  fetch.result = std::move(made);
}

bool SameRequest(const MapStartRequest& a, const MapStartRequest& b) {
  return a.scale == b.scale && a.terrain == b.terrain && a.reference_lines == b.reference_lines;
}

// The fetch of the start; joined at the latest when the program's statics go.
struct StartFetch {
  std::mutex mutex;
  std::thread worker;
  Fetch fetch;
  bool begun = false;
  ~StartFetch() {
    if (worker.joinable()) worker.join();
  }
};

StartFetch& Start() {
  static StartFetch start;
  return start;
}

}  // namespace

void BeginStartMapPicture(const MapStartRequest& request) {
  if (request.scale < 1 || request.scale > kLargestMapScale) return;
  StartFetch& start = Start();
  std::lock_guard lock(start.mutex);
  if (start.begun) return;
  start.begun = true;
  start.fetch.request = request;
  start.worker = std::thread([&start] { Run(start.fetch); });
}

void FinishStartMapPicture() {
  StartFetch& start = Start();
  std::lock_guard lock(start.mutex);
  if (start.worker.joinable()) start.worker.join();
}

std::optional<StartMapPicture> TakeStartMapPicture(const std::string& path, const MapStartRequest& request) {
  StartFetch& start = Start();
  std::lock_guard lock(start.mutex);
  if (start.worker.joinable()) start.worker.join();
  Fetch fetch = std::move(start.fetch);
  start.fetch = Fetch{};
  start.begun = false;
  if (!fetch.result || !SameRequest(fetch.request, request) || fetch.path != path) return std::nullopt;
  if (CurrentFileStamp(path) != fetch.stamp) return std::nullopt;
  if (request.reference_lines && CurrentFileStamp(LineSetPath()) != fetch.line_set_stamp) return std::nullopt;
  return std::move(fetch.result);
}

}  // namespace vantorel
