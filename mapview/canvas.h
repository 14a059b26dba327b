#pragma once
// The picture canvas every drawer and window draws on: the map canvas, the staging canvas,
// the minimap, the start window's status and the chart canvases. A canvas keeps its
// picture: what is drawn stays until it is cleared, survives repaints and is part of a
// snapshot. Coordinates are whole pixels from the top-left corner of the drawing surface;
// colours are 0x00BBGGRR. Properties (pen, brush, text colour, font, draw mode) apply to
// the commands that follow them.
//
// Two implementations: QtCanvas (mapview/ui/qt_canvas.h, the real widget over a QImage)
// and RecordingCanvas (mapview/recording_canvas.h, the test double that records commands).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantorel {

// Colour helpers, 0x00BBGGRR.
constexpr std::uint32_t Rgb(int red, int green, int blue) {
  return static_cast<std::uint32_t>(red & 0xFF) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
         (static_cast<std::uint32_t>(blue & 0xFF) << 16);
}
constexpr int RedOf(std::uint32_t colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GreenOf(std::uint32_t colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t colour) { return static_cast<int>((colour >> 16) & 0xFF); }

// What Pixel() gives for a point outside the surface (all bits set, a value no 0x00BBGGRR colour has).
inline constexpr std::uint32_t kInvalidColour = 0xFFFFFFFFu;

// Pen style numbers as "Line.set" and the drawers write them. Dashed styles only apply
// to pens 1 pixel wide (a wider pen draws solid, as the platform's pens do); numbers
// outside 0..6 draw solid.
enum CanvasPenStyle : int {
  kPenNone = 0,  // draws no outline
  kPenSolid = 1,
  kPenDash = 2,
  kPenDot = 3,
  kPenDashDot = 4,
  kPenDashDotDot = 5,
  kPenInsideFrame = 6,  // solid
};

// Draw in the pen colour, or invert the pixels under the pen and brush (twice restores).
enum class CanvasDrawMode { kPen, kInvert };

struct CanvasPoint {
  int x = 0;
  int y = 0;
};

// A line with the pen it sets before it is drawn (PenLines); one without ends only sets the pen.
struct CanvasPenLine {
  std::uint32_t pen_colour = 0;
  int pen_width = 1;
  int pen_style = kPenSolid;
  bool has_ends = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The canvas's picture as 32-bit pixels, 0xAARRGGBB in a native 32-bit word (bytes B, G,
// R, A in memory: the layout of the anti-aliased layer's 32bpp ARGB bitmaps), alpha 255.
// Valid until the canvas is resized or destroyed. stride counts 32-bit words per row.
// Read-only view of the same pixels, for callers that only read (snapshots, captures, copies).
struct CanvasPixelsView {
  const std::uint32_t* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
};
struct CanvasPixels {
  std::uint32_t* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  operator CanvasPixelsView() const { return {data, stride, width, height}; }
};

// 0x00BBGGRR <-> 0xFFRRGGBB (the pixel word).
constexpr std::uint32_t ColourToPixel(std::uint32_t colour) {
  return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(colour)) << 16) | (colour & 0x0000FF00u) |
         static_cast<std::uint32_t>(BlueOf(colour));
}
constexpr std::uint32_t PixelToColour(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFFu) | (pixel & 0x0000FF00u) | ((pixel & 0xFFu) << 16);
}

class Canvas {
 public:
  virtual ~Canvas() = default;

  // ---- position and size ----------------------------------------------------------
  // Left and top in the parent's client area; negative values pan the map. Moving only
  // shifts where the picture is shown.
  virtual int Left() const = 0;
  virtual int Top() const = 0;
  virtual void Move(int left, int top) = 0;
  // The drawing surface's size. A resize keeps what fits and fills new area with the
  // background colour.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void Resize(int width, int height) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;

  // ---- background ---------------------------------------------------------------------
  virtual std::uint32_t BackColour() const = 0;
  virtual void SetBackColour(std::uint32_t colour) = 0;
  // Picture bytes (BMP, PNG, JPEG) drawn at the top-left under the drawing; empty bytes
  // remove it. Returns false when the bytes are not a picture (the old one is removed).
  // The drawing stays: every pixel drawn since the last clear keeps its colour, whatever it
  // is, and only the others change to the new picture (or the background colour where it has
  // none). A clear is a separate command.
  virtual bool SetBackgroundPicture(std::string_view bytes) = 0;
  virtual bool HasBackgroundPicture() const = 0;

  // ---- pen, brush, mode ----------------------------------------------------------------
  virtual int PenStyle() const = 0;
  virtual void SetPenStyle(int style) = 0;
  virtual int PenWidth() const = 0;
  virtual void SetPenWidth(int width) = 0;  // 0 draws as 1; limited to kMaxPenWidth
  virtual std::uint32_t PenColour() const = 0;
  virtual void SetPenColour(std::uint32_t colour) = 0;
  virtual CanvasDrawMode DrawMode() const = 0;
  virtual void SetDrawMode(CanvasDrawMode mode) = 0;
  virtual std::uint32_t BrushColour() const = 0;
  virtual void SetBrushColour(std::uint32_t colour) = 0;

  // ---- text ------------------------------------------------------------------------------
  // Text is drawn without a background box. Font sizes are in points at a fixed 96 dpi,
  // so a size of 9 draws 12-pixel text on every screen.
  virtual std::uint32_t TextColour() const = 0;
  virtual void SetTextColour(std::uint32_t colour) = 0;
  virtual std::string FontName() const = 0;
  virtual void SetFontName(std::string_view name) = 0;
  virtual int FontSize() const = 0;
  virtual void SetFontSize(int size) = 0;

  // ---- drawing -----------------------------------------------------------------------------
  // Erases the drawing to the background colour; a background picture stays.
  virtual void Clear() = 0;
  // kInvalidColour outside the surface.
  virtual std::uint32_t Pixel(int x, int y) const = 0;
  // A point outside the surface is dropped.
  virtual void SetPixel(int x, int y, std::uint32_t colour) = 0;
  // Current pen and draw mode; the end point itself is not drawn (as on the platform).
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Each line in turn: its pen set as SetPenColour, SetPenWidth and SetPenStyle set it, then
  // Line when it has ends. A canvas may draw the whole run at once, with the same pixels.
  virtual void PenLines(std::span<const CanvasPenLine> lines) {
    for (const CanvasPenLine& line : lines) {
      SetPenColour(line.pen_colour);
      SetPenWidth(line.pen_width);
      SetPenStyle(line.pen_style);
      if (line.has_ends) Line(line.x1, line.y1, line.x2, line.y2);
    }
  }
  // Outlined with the pen, filled with the brush; the right and bottom edges are outside.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // Closed, outlined and filled (alternate fill).
  virtual void Polygon(std::span<const CanvasPoint> points) = 0;
  // The part of the ellipse in the box from the ray towards the start point,
  // counter-clockwise on screen, to the ray towards the end point. Equal rays: the whole ellipse.
  virtual void Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) = 0;
  // Top-left corner of the text at (x, y), text colour and font.
  virtual void WriteText(int x, int y, std::string_view text) = 0;
  void WriteText(int x, int y, long long number) { WriteText(x, y, std::to_string(number)); }
  // WriteLine writes at the text position and moves it one line down.
  virtual void SetTextPosition(int x, int y) = 0;
  virtual void WriteLine(std::string_view text) = 0;

  // ---- pictures ---------------------------------------------------------------------------
  // Handles are positive; 0 means the picture could not be read.
  virtual int LoadPictureFile(const std::string& path) = 0;
  virtual int LoadPictureBytes(std::string_view bytes) = 0;
  // Drawn scaled to width x height at (x, y).
  virtual void DrawPicture(int handle, int x, int y, int width, int height) = 0;
  virtual int PictureWidth(int handle) const = 0;
  virtual int PictureHeight(int handle) const = 0;
  virtual void FreePicture(int handle) = 0;

  // ---- whole-picture operations ------------------------------------------------------
  // Plain copy of source's (x, y, width, height) to (target_x, target_y) of this canvas,
  // clipped to both surfaces. The source may be this canvas.
  virtual void CopyArea(Canvas& source, int x, int y, int width, int height, int target_x, int target_y) = 0;
  // Background picture and drawing as the bytes of a 24-bit BMP file.
  virtual std::string Snapshot() = 0;
  // Shows the picture now, before the next long step runs.
  virtual void Repaint() = 0;

  // Direct pixel access for the anti-aliased layer and the captures. After writing, call
  // PixelsChanged() so the canvas shows the new pixels: every pixel then counts as drawn (a
  // later background picture changes none of them). A caller that wrote only some pixels says
  // which with PixelsChanged(x, y, width, height), once for each part (an empty part when it
  // wrote nothing); only those count. Until one of them is called, every pixel counts as drawn.
  virtual CanvasPixels Pixels() = 0;
  // The same for a caller that writes every pixel: what the canvas held is not kept for it.
  virtual CanvasPixels PixelsToOverwrite() = 0;
  // For a caller that only reads: nothing counts as drawn and nothing is copied.
  virtual CanvasPixelsView ReadPixels() = 0;
  virtual void PixelsChanged() = 0;
  virtual void PixelsChanged(int x, int y, int width, int height) = 0;
};

inline constexpr int kMaxPenWidth = 1024;

// A font size in points as pixels at a fixed 96 dpi, so text has the same pixel size on every
// screen; at least 1 px.
inline int FontPixelsAt96Dpi(int points) { return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))); }

}  // namespace vantorel
