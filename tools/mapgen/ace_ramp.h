#pragma once
// The ACE colour ramp: a perceptually ordered scale (the upper three quarters of
// "inferno": deep purple through red and orange to pale yellow) written as a small 24-bit
// BMP. The painter reads the middle row, little energy at the left.
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::mapgen {

inline constexpr int kRampWidth = 256;
inline constexpr int kRampHeight = 16;

struct RampColour {
  std::uint8_t r, g, b;
};

// Colour at t in [0, 1] (0 = least energy).
RampColour AceRampColour(double t);

// An uncompressed bottom-up 24-bit BMP (BITMAPINFOHEADER) of width x height pixels, given
// top row first as R, G, B triples.
std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::vector<RampColour>& pixels);

bool WriteAceRamp(const std::string& path, std::string* error);

}  // namespace vantorel::mapgen
