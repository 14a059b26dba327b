/*
 * Records drawn pixels as one bit each in 64 x 64 tiles. A table of columns_ x rows_ tile pointers
 * is allocated on the first mark, and each tile only when a bit in it is set. all_ stands for a
 * fully drawn surface and holds no tiles. Marks are clipped to the surface, and a rectangle
 * covering all of it becomes MarkAll.
 */
#include "mapview/drawn_pixels.h"

#include <algorithm>

namespace vantorel {

namespace {

// Rounds up: a side of 130 pixels needs (130 + 63) / 64 = 3 tiles.
int TilesFor(int side) { return side <= 0 ? 0 : (side + DrawnPixels::kTileSide - 1) / DrawnPixels::kTileSide; }

}  // namespace

void DrawnPixels::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  columns_ = TilesFor(width_);
  rows_ = TilesFor(height_);
  all_ = false;
  tiles_in_use_ = 0;
  tiles_.clear();
  tiles_.shrink_to_fit();
}

void DrawnPixels::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  // Moves the old record out, so its tiles can be copied bit by bit into the freshly reset one.
  const DrawnPixels old = std::move(*this);
  Reset(width, height);
  if (old.all_) {
    // Only the overlap stays drawn; when the size shrinks, the overlap covers the whole new
    // surface and MarkRect turns it back into MarkAll.
    MarkRect(0, 0, std::min(old.width_, width_), std::min(old.height_, height_));
    return;
  }
  if (old.tiles_in_use_ == 0) return;
  for (int row = 0; row < std::min(old.rows_, rows_); ++row) {
    for (int column = 0; column < std::min(old.columns_, columns_); ++column) {
      const Tile* tile = old.TileAt(column, row);
      if (tile == nullptr) continue;
      // Bits beyond either edge are dropped.
      const int keep_width = std::min({kTileSide, old.width_ - column * kTileSide, width_ - column * kTileSide});
      const int keep_height = std::min({kTileSide, old.height_ - row * kTileSide, height_ - row * kTileSide});
      // Shifting a 64-bit one by 64 is undefined, so a full row takes the all-ones mask directly.
      const std::uint64_t mask = keep_width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << keep_width) - 1;
      bool any = false;
      for (int y = 0; y < keep_height; ++y) any = any || (tile->rows[y] & mask) != 0;
      // A tile left with no bits is not created, which keeps NoneDrawn and TileEmpty exact.
      if (!any) continue;
      Tile& kept = MakeTile(column, row);
      for (int y = 0; y < keep_height; ++y) kept.rows[y] = tile->rows[y] & mask;
    }
  }
}

void DrawnPixels::MarkAll() {
  tiles_.clear();
  tiles_.shrink_to_fit();
  tiles_in_use_ = 0;
  all_ = width_ > 0 && height_ > 0;
}

DrawnPixels::Tile& DrawnPixels::MakeTile(int column, int row) {
  if (tiles_.empty()) tiles_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
  std::unique_ptr<Tile>& tile = tiles_[static_cast<std::size_t>(row) * columns_ + column];
  if (!tile) {
    tile = std::make_unique<Tile>();
    ++tiles_in_use_;
  }
  return *tile;
}

void DrawnPixels::MarkRect(int x, int y, int width, int height) {
  if (all_ || width <= 0 || height <= 0) return;
  const int left = std::max(0, x);
  const int top = std::max(0, y);
  // 64-bit sums keep x + width from overflowing int before it is clamped to the surface.
  const int right = static_cast<int>(std::min<std::int64_t>(width_, std::int64_t{x} + width));
  const int bottom = static_cast<int>(std::min<std::int64_t>(height_, std::int64_t{y} + height));
  if (left >= right || top >= bottom) return;
  if (left == 0 && top == 0 && right == width_ && bottom == height_) {
    MarkAll();
    return;
  }
  for (int column = left / kTileSide; column <= (right - 1) / kTileSide; ++column) {
    const int from = std::max(left, column * kTileSide) - column * kTileSide;
    const int to = std::min(right, (column + 1) * kTileSide) - column * kTileSide;
    const std::uint64_t bits =
        (to - from >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1)) << from;
    for (int row = top / kTileSide; row <= (bottom - 1) / kTileSide; ++row) {
      Tile& tile = MakeTile(column, row);
      const int y0 = std::max(top, row * kTileSide) - row * kTileSide;
      const int y1 = std::min(bottom, (row + 1) * kTileSide) - row * kTileSide;
      for (int ty = y0; ty < y1; ++ty) tile.rows[ty] |= bits;
    }
  }
}

void DrawnPixels::MarkRow(int x, int y, const std::uint8_t* coverage, int count) {
  if (all_ || y < 0 || y >= height_ || coverage == nullptr) return;
  const int row = y / kTileSide, ty = y % kTileSide;
  Tile* tile = nullptr;
  int tile_column = -1;
  for (int i = std::max(0, -x); i < count; ++i) {
    const int px = x + i;
    if (px >= width_) break;
    if (coverage[i] == 0) continue;
    // The tile is fetched again only when the pixel crosses into another tile column, and only for
    // covered pixels, so an all-zero row creates no tile.
    if (px / kTileSide != tile_column) {
      tile_column = px / kTileSide;
      tile = &MakeTile(tile_column, row);
    }
    tile->rows[ty] |= std::uint64_t{1} << (px % kTileSide);
  }
}

bool DrawnPixels::IsDrawn(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  if (all_) return true;
  const Tile* tile = TileAt(x / kTileSide, y / kTileSide);
  return tile != nullptr && ((tile->rows[y % kTileSide] >> (x % kTileSide)) & 1u) != 0;
}

std::size_t DrawnPixels::MemoryBytes() const {
  return tiles_.capacity() * sizeof(std::unique_ptr<Tile>) + static_cast<std::size_t>(tiles_in_use_) * sizeof(Tile);
}

}  // namespace vantorel
