// Colour scheme "CMA": the six grades of China's national tropical cyclone scale (2-minute
// wind, given here in kt) in the colours of Chinese typhoon track maps: green, blue,
// yellow, orange, magenta and red, brightened a little to stand out on the dark map.
#include "kts_scheme.h"

namespace {
using vantorel::color_plugin::Rgb;
using vantorel::color_plugin::WindStep;

constexpr WindStep kTropical[] = {
    {-2147483647 - 1, Rgb(180, 180, 180)},  // unknown (0 kt or less)
    {1, Rgb(170, 215, 170)},                // below a depression (weak low), up to 21 kt
    {22, Rgb(40, 220, 40)},                 // tropical depression 热带低压, 22-33 kt
    {34, Rgb(60, 140, 255)},                // tropical storm 热带风暴, 34-47 kt
    {48, Rgb(255, 245, 20)},                // severe tropical storm 强热带风暴, 48-63 kt
    {64, Rgb(255, 165, 20)},                // typhoon 台风, 64-80 kt
    {81, Rgb(240, 40, 255)},                // severe typhoon 强台风, 81-99 kt
    {100, Rgb(255, 30, 30)},                // super typhoon 超强台风, 100 kt and more
};
constexpr WindStep kSubtropical[] = {
    {-2147483647 - 1, Rgb(150, 190, 150)},  // subtropical depression
    {34, Rgb(140, 170, 230)},               // subtropical storm
};
constexpr std::uint32_t kExtratropical = Rgb(210, 210, 210);
constexpr std::uint32_t kLow = Rgb(140, 140, 140);
}  // namespace

VANTOREL_PLUGIN_EXPORT std::uint32_t KTStoColor(std::int32_t wind_kt, const char* type) noexcept {
  return vantorel::color_plugin::SchemeColour(kTropical, kSubtropical, kExtratropical, kLow, wind_kt, type);
}
