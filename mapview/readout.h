#pragma once
// The latitude/longitude readout under the mouse (the position overlay label).
#include <string>

namespace vantorel {

// The readout for canvas point (x, y) on a map canvas of width x height pixels, e.g.
// "纬度：23.50N  经度：120.00E". Two decimals, halves rounded away from zero, never "-0.00";
// an empty canvas (0 wide or high) reads as 0.00 for both.
std::string PositionReadout(int x, int y, int width, int height);

}  // namespace vantorel
