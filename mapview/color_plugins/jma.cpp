// Colour scheme "JMA": the classes of the Japan Meteorological Agency's scale (10-minute
// wind, kt) on a cool-to-hot ramp: depression, tropical storm, severe tropical storm, and
// the typhoon strengths strong, very strong and violent.
#include "kts_scheme.h"

namespace {
using vantorel::color_plugin::Rgb;
using vantorel::color_plugin::WindStep;

constexpr WindStep kTropical[] = {
    {-2147483647 - 1, Rgb(180, 180, 180)},  // unknown (0 kt or less)
    {1, Rgb(128, 204, 255)},                // tropical depression, up to 33 kt
    {34, Rgb(64, 230, 160)},                // tropical storm, 34-47 kt
    {48, Rgb(200, 240, 60)},                // severe tropical storm, 48-63 kt
    {64, Rgb(255, 200, 40)},                // typhoon (strong), 64-84 kt
    {85, Rgb(255, 110, 40)},                // very strong typhoon, 85-104 kt
    {105, Rgb(235, 30, 90)},                // violent typhoon, 105 kt and more
};
constexpr WindStep kSubtropical[] = {
    {-2147483647 - 1, Rgb(170, 190, 220)},  // subtropical depression
    {34, Rgb(160, 220, 200)},               // subtropical storm
};
constexpr std::uint32_t kExtratropical = Rgb(220, 200, 230);
constexpr std::uint32_t kLow = Rgb(150, 150, 170);
}  // namespace

VANTOREL_PLUGIN_EXPORT std::uint32_t KTStoColor(std::int32_t wind_kt, const char* type) noexcept {
  return vantorel::color_plugin::SchemeColour(kTropical, kSubtropical, kExtratropical, kLow, wind_kt, type);
}
