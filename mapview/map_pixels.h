#pragma once
// A picture's pixels in memory of their own, shared between what draws into them and what
// reads them on another thread (the "Map.png" writer): 0xAARRGGBB words (bytes B, G, R, A in
// memory), rows top to bottom without padding. Made unfilled: the maker writes every pixel.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vantorel {

class MapPixels {
 public:
  // Null when the size is empty, beyond a canvas's or the memory cannot be had.
  static std::shared_ptr<MapPixels> Make(int width, int height);
  ~MapPixels();
  MapPixels(const MapPixels&) = delete;
  MapPixels& operator=(const MapPixels&) = delete;

  std::uint32_t* Data() const { return data_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_; }  // words
  std::size_t Bytes() const { return bytes_; }
  bool SameSize(int width, int height) const { return width == width_ && height == height_; }

 private:
  MapPixels(std::uint32_t* data, int width, int height, std::size_t bytes)
      : data_(data), width_(width), height_(height), bytes_(bytes) {}

  std::uint32_t* data_;
  int width_;
  int height_;
  std::size_t bytes_;
};

}  // namespace vantorel
