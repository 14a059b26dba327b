#pragma once
// The look of the generated world map: the same colours at every scale, line widths that
// grow slowly with the scale so coasts stay thin when the map is enlarged.
namespace vantorel::mapgen {

struct Rgb {
  double r, g, b;  // 0..1
};

inline constexpr Rgb kOceanColour{12 / 255.0, 36 / 255.0, 76 / 255.0};
inline constexpr Rgb kLandColour{92 / 255.0, 100 / 255.0, 84 / 255.0};
inline constexpr Rgb kCoastColour{176 / 255.0, 186 / 255.0, 168 / 255.0};
inline constexpr Rgb kBorderColour{150 / 255.0, 150 / 255.0, 132 / 255.0};
inline constexpr double kCoastAlpha = 0.85;
inline constexpr double kBorderAlpha = 0.7;

// Widths in pixels for a picture of the given pixels per degree (1 for the minimap, 5n for scale n).
inline double CoastWidth(double pixels_per_degree) { return 0.35 + 0.022 * pixels_per_degree; }
inline double BorderWidth(double pixels_per_degree) { return 0.3 + 0.016 * pixels_per_degree; }

}  // namespace vantorel::mapgen
