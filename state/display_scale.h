#pragma once
// The display scales: scale n shows the world map made for n x 10 % ("10 %" to "100 %"), a
// picture of 1800 x 900 pixels times n. Every bound of a scale and its default live here.

namespace vantorel {

inline constexpr int kSmallestDisplayScale = 1;
inline constexpr int kLargestDisplayScale = 10;
// The scale of a first start, and what a stored scale outside the range reads as.
inline constexpr int kDefaultDisplayScale = 3;

// Whether `scale` names a map picture; 0 (none checked, or the minimap's picture) does not.
constexpr bool IsDisplayScale(int scale) { return scale >= kSmallestDisplayScale && scale <= kLargestDisplayScale; }

}  // namespace vantorel
