/*
 * Allocates and frees a MapPixels buffer: Make refuses empty or oversized sides, reserves width x
 * height x 4 bytes through the large-buffer allocator, and the destructor hands that same byte
 * count back when freeing.
 */
#include "mapview/map_pixels.h"

#include "mapview/canvas.h"
#include "platform/input_limits.h"
#include "platform/large_memory.h"

namespace vantorel {

std::shared_ptr<MapPixels> MapPixels::Make(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxCanvasSide || height > kMaxCanvasSide) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  auto* data = static_cast<std::uint32_t*>(AllocateLargeBuffer(bytes));
  if (data == nullptr) return nullptr;
  return std::shared_ptr<MapPixels>(new MapPixels(data, width, height, bytes));
}

MapPixels::~MapPixels() { FreeLargeBuffer(data_, bytes_); }

}  // namespace vantorel
