#pragma once
// A canvas for tests: it records every command as one line of text and keeps the state a
// drawer reads back (size, position, pen, brush, colours, font). It also keeps a pixel
// buffer, made on first use, on which Clear, SetPixel and CopyArea act, so pixel-level
// drawers (the ACE painter) can be checked too; shapes and text are only recorded. Pictures
// are taken or refused as the real canvas's own decoders take or refuse them (their pixels
// are not kept).
//
// Command texts, colours as 0x%06X:
//   move L T | resize W H | visible 0/1 | back_colour C | background_picture N (bytes, 0 removes)
//   pen_style S | pen_width W | pen_colour C | draw_mode pen/invert | brush_colour C
//   text_colour C | font_name NAME | font_size S | clear | pixel X Y C | line X1 Y1 X2 Y2
//   ellipse L T R B | rectangle L T R B | polygon X1 Y1 X2 Y2 ... | arc L T R B XS YS XE YE
//   text X Y TEXT | text_position X Y | write_line TEXT | load_picture_file PATH -> H
//   load_picture_bytes N -> H | draw_picture H X Y W H | free_picture H
//   copy_area X Y W H TX TY | snapshot | repaint | pixels_changed
#include <map>
#include <string>
#include <vector>

#include "mapview/canvas.h"
#include "mapview/picture_header.h"

namespace vantorel {

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int width = 0, int height = 0);

  // The command lines so far, and a way to start a fresh list.
  const std::vector<std::string>& Commands() const { return commands_; }
  void ClearCommands() { commands_.clear(); }
  // Only the commands that start with one of these words (e.g. {"line", "pen_colour"}).
  std::vector<std::string> CommandsOf(const std::vector<std::string>& words) const;
  // Pixel commands are many; tests of pixel painters can switch their recording off.
  void set_record_pixels(bool record) { record_pixels_ = record; }

  int Left() const override { return left_; }
  int Top() const override { return top_; }
  void Move(int left, int top) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Resize(int width, int height) override;
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override;

  std::uint32_t BackColour() const override { return back_colour_; }
  void SetBackColour(std::uint32_t colour) override;
  bool SetBackgroundPicture(std::string_view bytes) override;
  bool HasBackgroundPicture() const override { return has_background_; }

  int PenStyle() const override { return pen_style_; }
  void SetPenStyle(int style) override;
  int PenWidth() const override { return pen_width_; }
  void SetPenWidth(int width) override;
  std::uint32_t PenColour() const override { return pen_colour_; }
  void SetPenColour(std::uint32_t colour) override;
  CanvasDrawMode DrawMode() const override { return draw_mode_; }
  void SetDrawMode(CanvasDrawMode mode) override;
  std::uint32_t BrushColour() const override { return brush_colour_; }
  void SetBrushColour(std::uint32_t colour) override;

  std::uint32_t TextColour() const override { return text_colour_; }
  void SetTextColour(std::uint32_t colour) override;
  std::string FontName() const override { return font_name_; }
  void SetFontName(std::string_view name) override;
  int FontSize() const override { return font_size_; }
  void SetFontSize(int size) override;

  void Clear() override;
  std::uint32_t Pixel(int x, int y) const override;
  void SetPixel(int x, int y, std::uint32_t colour) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Polygon(std::span<const CanvasPoint> points) override;
  void Arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end, int y_end) override;
  using Canvas::WriteText;
  void WriteText(int x, int y, std::string_view text) override;
  void SetTextPosition(int x, int y) override;
  void WriteLine(std::string_view text) override;

  int LoadPictureFile(const std::string& path) override;
  int LoadPictureBytes(std::string_view bytes) override;
  void DrawPicture(int handle, int x, int y, int width, int height) override;
  int PictureWidth(int handle) const override;
  int PictureHeight(int handle) const override;
  void FreePicture(int handle) override;

  void CopyArea(Canvas& source, int x, int y, int width, int height, int target_x, int target_y) override;
  std::string Snapshot() override;
  void Repaint() override;
  CanvasPixels Pixels() override;
  CanvasPixels PixelsToOverwrite() override { return Pixels(); }
  CanvasPixelsView ReadPixels() override { return Pixels(); }
  void PixelsChanged() override;
  void PixelsChanged(int x, int y, int width, int height) override;

 private:
  void Record(std::string line) { commands_.push_back(std::move(line)); }
  void EnsurePixels() const;
  int AddPicture(std::string_view bytes);

  std::vector<std::string> commands_;
  bool record_pixels_ = true;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  std::uint32_t back_colour_ = 0xFFFFFF;
  bool has_background_ = false;
  int pen_style_ = kPenSolid, pen_width_ = 1;
  std::uint32_t pen_colour_ = 0;
  CanvasDrawMode draw_mode_ = CanvasDrawMode::kPen;
  std::uint32_t brush_colour_ = 0xFFFFFF;
  std::uint32_t text_colour_ = 0;
  std::string font_name_ = "宋体";
  int font_size_ = 9;
  int text_x_ = 0, text_y_ = 0;
  mutable std::vector<std::uint32_t> pixels_;  // 0xFFRRGGBB, made on first use
  std::map<int, PictureSize> pictures_;
  int next_picture_ = 1;
};

}  // namespace vantorel
