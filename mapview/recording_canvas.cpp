/*
 * Carries out a test canvas in which each drawing or state-changing call appends one text line to
 * the command log through Record, and each setter also stores the value its getter returns. A
 * pixel buffer of width x height words is made lazily by EnsurePixels, filled with the back
 * colour. Pixel, SetPixel, CopyArea, Snapshot and Pixels work on that buffer, while shapes and
 * text are only logged. Pictures pass the same decode test the real canvas uses and are kept only
 * as a size under a handle that counts up.
 */
#include "mapview/recording_canvas.h"

#include <algorithm>
#include <cstdio>

#include "mapview/bmp_image.h"
#include "mapview/map_picture.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"

namespace vantorel {

namespace {

// Formats a colour as at least six upper-case hex digits after 0x, e.g. 0xFF00 gives "0x00FF00";
// every caller masks to 24 bits first.
std::string Hex(std::uint32_t colour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", colour);
  return buf;
}

// Puts a space before each value, e.g. {3, -4} gives " 3 -4", so the result appends straight after
// a command word.
std::string Ints(std::initializer_list<long long> values) {
  std::string out;
  for (long long v : values) {
    out += ' ';
    out += std::to_string(v);
  }
  return out;
}

// The size of a picture the real canvas's own decoders decode, 0 x 0 for any other: one
// whose header gives no size, whose data is cut or damaged (a BMP cut after its header, as
// the real canvas refuses it), or of a kind only Qt's readers read on the real canvas (a GIF,
// a compressed BMP), which this canvas has no reader for.
PictureSize TakenPictureSize(std::string_view bytes) {
  return PictureDecodes(bytes) ? ReadPictureSize(bytes) : PictureSize{};
}

}  // namespace

// Clamps both sides to 0..kMaxCanvasSide; no pixels are made and nothing is logged until later
// calls.
RecordingCanvas::RecordingCanvas(int width, int height)
    : width_(std::clamp(width, 0, kMaxCanvasSide)), height_(std::clamp(height, 0, kMaxCanvasSide)) {}

// A line's word is its text up to the first space, or the whole line when it has none (e.g.
// "clear"). It must equal one of `words` exactly, so "text" does not pick up "text_position"
// lines.
std::vector<std::string> RecordingCanvas::CommandsOf(const std::vector<std::string>& words) const {
  std::vector<std::string> out;
  for (const std::string& line : commands_) {
    const std::string word = line.substr(0, line.find(' '));
    if (std::find(words.begin(), words.end(), word) != words.end()) out.push_back(line);
  }
  return out;
}

void RecordingCanvas::Move(int left, int top) {
  left_ = left;
  top_ = top;
  Record("move" + Ints({left, top}));
}

// Clamps as the constructor does, and logs the clamped size. When pixels exist, the overlapping
// top-left block is copied into a new buffer filled with the back colour: growing 2 x 2 to 3 x 3
// keeps the four old pixels and adds five of the back colour. With no pixels yet only the size
// changes, and EnsurePixels makes them later.
void RecordingCanvas::Resize(int width, int height) {
  width = std::clamp(width, 0, kMaxCanvasSide);
  height = std::clamp(height, 0, kMaxCanvasSide);
  if (!pixels_.empty()) {
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                       ColourToPixel(back_colour_));
    // width_ and height_ still hold the old size here, giving the source row stride and the copy
    // limits; they are updated only after the copy.
    for (int y = 0; y < std::min(height, height_); ++y) {
      for (int x = 0; x < std::min(width, width_); ++x) {
        resized[static_cast<std::size_t>(y) * width + x] = pixels_[static_cast<std::size_t>(y) * width_ + x];
      }
    }
    pixels_ = std::move(resized);
  }
  width_ = width;
  height_ = height;
  Record("resize" + Ints({width, height}));
}

void RecordingCanvas::SetVisible(bool visible) {
  visible_ = visible;
  Record(std::string("visible ") + (visible ? "1" : "0"));
}

// The high byte is dropped, so 0x12345678 is stored and logged as 0x345678; the other colour
// setters do the same.
void RecordingCanvas::SetBackColour(std::uint32_t colour) {
  back_colour_ = colour & 0xFFFFFF;
  Record("back_colour " + Hex(back_colour_));
}

// Returns true for empty bytes, which clear the background, or for a picture the decoders take. A
// refused picture returns false and clears the flag too. Only the byte count is logged.
bool RecordingCanvas::SetBackgroundPicture(std::string_view bytes) {
  has_background_ = !bytes.empty() && TakenPictureSize(bytes).Valid();
  Record("background_picture " + std::to_string(bytes.size()));
  return bytes.empty() || has_background_;
}

void RecordingCanvas::SetPenStyle(int style) {
  pen_style_ = style;
  Record("pen_style " + std::to_string(style));
}

void RecordingCanvas::SetPenWidth(int width) {
  // The clamped width is both stored and logged.
  pen_width_ = std::clamp(width, 0, kMaxPenWidth);
  Record("pen_width " + std::to_string(pen_width_));
}

void RecordingCanvas::SetPenColour(std::uint32_t colour) {
  pen_colour_ = colour & 0xFFFFFF;
  Record("pen_colour " + Hex(pen_colour_));
}

void RecordingCanvas::SetDrawMode(CanvasDrawMode mode) {
  draw_mode_ = mode;
  Record(std::string("draw_mode ") + (mode == CanvasDrawMode::kInvert ? "invert" : "pen"));
}

void RecordingCanvas::SetBrushColour(std::uint32_t colour) {
  brush_colour_ = colour & 0xFFFFFF;
  Record("brush_colour " + Hex(brush_colour_));
}

void RecordingCanvas::SetTextColour(std::uint32_t colour) {
  text_colour_ = colour & 0xFFFFFF;
  Record("text_colour " + Hex(text_colour_));
}

void RecordingCanvas::SetFontName(std::string_view name) {
  font_name_ = std::string(name);
  Record("font_name " + font_name_);
}

void RecordingCanvas::SetFontSize(int size) {
  font_size_ = size;
  Record("font_size " + std::to_string(size));
}

// Remakes the buffer, filled with the back colour, whenever its size differs from width x height.
// It is const so Pixel can read lazily, which is why pixels_ is mutable. A 0-sized canvas keeps an
// empty buffer.
void RecordingCanvas::EnsurePixels() const {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (pixels_.size() != count) pixels_.assign(count, ColourToPixel(back_colour_));
}

// With no buffer yet there is nothing to fill; EnsurePixels will start from the current back
// colour anyway.
void RecordingCanvas::Clear() {
  if (!pixels_.empty()) std::fill(pixels_.begin(), pixels_.end(), ColourToPixel(back_colour_));
  Record("clear");
}

// Out-of-range points return kInvalidColour without making the buffer.
std::uint32_t RecordingCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kInvalidColour;
  EnsurePixels();
  return PixelToColour(pixels_[static_cast<std::size_t>(y) * width_ + x]);
}

// Logged before the bounds check, so a point off the canvas still appears in the log while
// changing no pixel.
void RecordingCanvas::SetPixel(int x, int y, std::uint32_t colour) {
  if (record_pixels_) Record("pixel" + Ints({x, y}) + " " + Hex(colour & 0xFFFFFF));
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  EnsurePixels();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = ColourToPixel(colour);
}

// Shapes are only logged, never drawn into the pixel buffer.
void RecordingCanvas::Line(int x1, int y1, int x2, int y2) { Record("line" + Ints({x1, y1, x2, y2})); }

void RecordingCanvas::Ellipse(int left, int top, int right, int bottom) {
  Record("ellipse" + Ints({left, top, right, bottom}));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
  Record("rectangle" + Ints({left, top, right, bottom}));
}

// Each point adds " X Y", so an empty span logs just "polygon".
void RecordingCanvas::Polygon(std::span<const CanvasPoint> points) {
  std::string line = "polygon";
  for (const CanvasPoint& p : points) line += Ints({p.x, p.y});
  Record(line);
}

void RecordingCanvas::Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) {
  Record("arc" + Ints({left, top, right, bottom, x_start, y_start, x_end, y_end}));
}

void RecordingCanvas::WriteText(int x, int y, std::string_view text) {
  Record("text" + Ints({x, y}) + " " + std::string(text));
}

void RecordingCanvas::SetTextPosition(int x, int y) {
  text_x_ = x;
  text_y_ = y;
  Record("text_position" + Ints({x, y}));
}

// text_y_ grows by font_size_ * 4 / 3 + 2 in integer arithmetic, e.g. size 9 gives 14 pixels;
// text_x_ is left unchanged.
void RecordingCanvas::WriteLine(std::string_view text) {
  Record("write_line " + std::string(text));
  // One line of the current font: 96 dpi pixel height plus a little leading.
  text_y_ += font_size_ * 4 / 3 + 2;
}

// Handles start at 1 and only count up, so a freed handle is not handed out again. 0 means
// refused.
int RecordingCanvas::AddPicture(std::string_view bytes) {
  const PictureSize size = TakenPictureSize(bytes);
  if (!size.Valid()) return 0;
  const int handle = next_picture_++;
  pictures_[handle] = size;
  return handle;
}

int RecordingCanvas::LoadPictureFile(const std::string& path) {
  // When ReadWholeFile gives no bytes, the handle is 0, as for a refused picture.
  const auto bytes = ReadWholeFile(path, kMaxMapPictureFileBytes);
  const int handle = bytes ? AddPicture(*bytes) : 0;
  Record("load_picture_file " + path + " -> " + std::to_string(handle));
  return handle;
}

int RecordingCanvas::LoadPictureBytes(std::string_view bytes) {
  const int handle = AddPicture(bytes);
  Record("load_picture_bytes " + std::to_string(bytes.size()) + " -> " + std::to_string(handle));
  return handle;
}

// Only logged; the handle is not looked up, so an unknown or freed handle logs the same way.
void RecordingCanvas::DrawPicture(int handle, int x, int y, int width, int height) {
  Record("draw_picture" + Ints({handle, x, y, width, height}));
}

// Unknown or freed handles give 0, here and in PictureHeight.
int RecordingCanvas::PictureWidth(int handle) const {
  auto it = pictures_.find(handle);
  return it == pictures_.end() ? 0 : it->second.width;
}

int RecordingCanvas::PictureHeight(int handle) const {
  auto it = pictures_.find(handle);
  return it == pictures_.end() ? 0 : it->second.height;
}

void RecordingCanvas::FreePicture(int handle) {
  pictures_.erase(handle);
  Record("free_picture" + Ints({handle}));
}

// Each point whose source lies inside the source canvas and whose target lies inside this one is
// copied as a raw pixel word. Any other point is skipped on its own, so a block half outside is
// copied in part.
void RecordingCanvas::CopyArea(Canvas& source, int x, int y, int width, int height, int target_x, int target_y) {
  Record("copy_area" + Ints({x, y, width, height, target_x, target_y}));
  const CanvasPixelsView from = source.ReadPixels();
  // Made after reading the source. When the source is this canvas, ReadPixels has already sized
  // the buffer, so this does not reallocate and `from` stays valid.
  EnsurePixels();
  // Copy through a temporary so a copy within this canvas may overlap.
  std::vector<std::uint32_t> block;
  std::vector<std::pair<int, int>> places;
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      const int sx = x + dx, sy = y + dy, tx = target_x + dx, ty = target_y + dy;
      if (sx < 0 || sy < 0 || sx >= from.width || sy >= from.height) continue;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      block.push_back(from.data[static_cast<std::ptrdiff_t>(sy) * from.stride + sx]);
      places.emplace_back(tx, ty);
    }
  }
  // Because all reads finish first, shifting a row right by 1 on this same canvas copies each
  // original pixel instead of smearing the first one along the row.
  for (std::size_t i = 0; i < block.size(); ++i) {
    pixels_[static_cast<std::size_t>(places[i].second) * width_ + places[i].first] = block[i];
  }
}

// ReadPixels makes the buffer if needed, so an untouched canvas snapshots as plain back colour.
std::string RecordingCanvas::Snapshot() {
  Record("snapshot");
  return EncodeBmp24(ReadPixels());
}

void RecordingCanvas::Repaint() { Record("repaint"); }

// The stride equals the width because the buffer is packed. A 0-sized canvas hands out a null
// pointer.
CanvasPixels RecordingCanvas::Pixels() {
  EnsurePixels();
  return {pixels_.empty() ? nullptr : pixels_.data(), width_, width_, height_};
}

void RecordingCanvas::PixelsChanged() { Record("pixels_changed"); }
void RecordingCanvas::PixelsChanged(int x, int y, int width, int height) {
  Record("pixels_changed" + Ints({x, y, width, height}));
}

}  // namespace vantorel
