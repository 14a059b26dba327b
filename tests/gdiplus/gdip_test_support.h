#pragma once
// Shared by the drawing-layer tests: one library session per test process, started after a
// private fontconfig file (mapping "Microsoft YaHei" to WenQuanYi Micro Hei) is in place, and
// small helpers to read a bitmap's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gdiplus/gdip_globals.h"

namespace vantorel::testing_gdip {

// Folder of this process's fontconfig file and scratch files.
const std::string& ScratchFolder();

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
  // True when the pixel is clearly not white (something was drawn there).
  bool Inked(int x, int y) const { return (At(x, y) & 0xFFFFFF) != 0xFFFFFF && Red(x, y) < 200; }
  int Red(int x, int y) const { return (At(x, y) >> 16) & 0xFF; }
  int Green(int x, int y) const { return (At(x, y) >> 8) & 0xFF; }
  int Blue(int x, int y) const { return At(x, y) & 0xFF; }
  int CountDark(int x0, int y0, int x1, int y1) const;
};

Pixels ReadAll(GdipImage& image);

// A white bitmap of the size with a graphics object on it (anti-aliasing unless told).
void MakeCanvas(GdipImage& image, GdipGraphics& graphics, int width, int height, int smoothing = 4);

}  // namespace vantorel::testing_gdip
