// A colour plug-in for tests: the colour encodes its arguments, so a test sees what the
// program passed (wind in the red and green bytes, the type's first letter in blue).
#include <cstdint>

extern "C" std::uint32_t KTStoColor(std::int32_t wind_kt, const char* type) {
  const std::uint32_t wind = static_cast<std::uint32_t>(wind_kt) & 0xFFFFu;
  const std::uint32_t letter = (type && type[0]) ? static_cast<std::uint8_t>(type[0]) : 0u;
  return wind | (letter << 16);
}
