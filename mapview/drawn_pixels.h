#pragma once
// Which pixels of a canvas were drawn since its last clear, so that a new background picture
// (the map shown or hidden) replaces only what is not drawing, whatever colour the drawing
// has. One bit a pixel, kept in square tiles that exist only where something was drawn: a
// storm on the 18000 x 9000 map costs a few hundred KB, not the 20 MB of a whole record. A
// paint over the whole canvas counts every pixel and keeps no tiles at all.
#include <cstdint>
#include <memory>
#include <vector>

namespace vantorel {

class DrawnPixels {
 public:
  static constexpr int kTileSide = 64;  // pixels; a tile is 512 bytes

  // Nothing drawn, on a surface of this size.
  void Reset(int width, int height);
  // A new size; what was drawn inside both sizes stays drawn.
  void Resize(int width, int height);
  // Every pixel drawn (a paint over the whole canvas); the tiles go.
  void MarkAll();
  // Parts outside the surface are left out.
  void MarkRect(int x, int y, int width, int height);
  // Pixels x .. x + count - 1 of row y where coverage[i] is not 0.
  void MarkRow(int x, int y, const std::uint8_t* coverage, int count);

  bool IsDrawn(int x, int y) const;
  bool NoneDrawn() const { return !all_ && tiles_in_use_ == 0; }
  bool AllDrawn() const { return all_; }
  // Nothing drawn in the tile column of x on row y: the caller may treat the run up to the
  // tile's right edge as one piece.
  bool TileEmpty(int x, int y) const { return !all_ && TileAt(x / kTileSide, y / kTileSide) == nullptr; }
  // Heap bytes the record holds (tiles and their table).
  std::size_t MemoryBytes() const;

 private:
  struct Tile {
    std::uint64_t rows[kTileSide] = {};  // bit x of rows[y]
  };
  const Tile* TileAt(int column, int row) const {
    return tiles_.empty() ? nullptr : tiles_[static_cast<std::size_t>(row) * columns_ + column].get();
  }
  Tile& MakeTile(int column, int row);

  int width_ = 0, height_ = 0;
  int columns_ = 0, rows_ = 0;
  bool all_ = false;
  int tiles_in_use_ = 0;
  std::vector<std::unique_ptr<Tile>> tiles_;  // empty until the first mark
};

}  // namespace vantorel
