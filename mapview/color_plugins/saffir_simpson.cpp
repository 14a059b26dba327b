// Colour scheme "Saffir-Simpson": the colours of the Saffir-Simpson categories as on
// Wikipedia's track maps (1-minute sustained wind, kt). The program's default color.dll.
#include "kts_scheme.h"

namespace {
using vantorel::color_plugin::Rgb;
using vantorel::color_plugin::WindStep;

constexpr WindStep kTropical[] = {
    {-2147483647 - 1, Rgb(192, 192, 192)},  // unknown (0 kt or less)
    {1, Rgb(94, 186, 255)},                 // tropical depression, up to 33 kt
    {34, Rgb(0, 250, 244)},                 // tropical storm, 34-63 kt
    {64, Rgb(255, 255, 204)},               // category 1, 64-82 kt
    {83, Rgb(255, 231, 117)},               // category 2, 83-95 kt
    {96, Rgb(255, 193, 64)},                // category 3, 96-112 kt
    {113, Rgb(255, 143, 32)},               // category 4, 113-136 kt
    {137, Rgb(255, 96, 96)},                // category 5, 137 kt and more
};
constexpr WindStep kSubtropical[] = {
    {-2147483647 - 1, Rgb(150, 200, 230)},  // subtropical depression
    {34, Rgb(150, 230, 225)},               // subtropical storm
};
constexpr std::uint32_t kExtratropical = Rgb(204, 204, 204);
constexpr std::uint32_t kLow = Rgb(150, 150, 150);
}  // namespace

VANTOREL_PLUGIN_EXPORT std::uint32_t KTStoColor(std::int32_t wind_kt, const char* type) noexcept {
  return vantorel::color_plugin::SchemeColour(kTropical, kSubtropical, kExtratropical, kLow, wind_kt, type);
}
