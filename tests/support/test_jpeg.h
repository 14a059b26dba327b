#pragma once
// JPEG pictures made for tests, in the shapes the map pictures and the strip decoder meet.
#include <string>

namespace vantorel::testing {

struct JpegShape {
  int width = 0;
  int height = 0;
  int components = 3;
  int h = 2, v = 2;      // sampling of the first component (the others 1 x 1)
  int restart_rows = 1;  // restart every so many MCU rows; 0 none
  int restart_mcus = 0;  // or every so many MCUs
  bool progressive = false;
};

// A JPEG of `shape` at quality 85. Colour that changes along both axes, with fine detail:
// smoothing across a strip edge that saw the wrong neighbours would show.
std::string MakeJpeg(const JpegShape& shape);

}  // namespace vantorel::testing
