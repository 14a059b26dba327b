/*
 * Turns track-file lines into fixes and answers the tests and colours the drawers ask of a fix.
 * TrackReader carries state from line to line: each ReadLine first updates the storm id, name,
 * subregion and time it keeps. Only for lines with a wind column and a non-zero latitude does it
 * build a fix placed on the reader's canvas size. The other functions depend only on their
 * arguments.
 */
#include "mapview/track_fix.h"

#include <array>
#include <cmath>

#include "platform/text.h"

namespace vantorel {

// On a 720-wide canvas, longitude 120 gives 240, and -60 becomes 300 and gives 600.
float MapX(double longitude, int width) {
  const double l = IsGreater(longitude, 0.0) ? longitude : longitude + 360.0;
  return static_cast<float>(l * width / 360.0);
}

// On a 360-high canvas, latitude 30 gives (90 - 30) x 2 = 120, and southern latitudes land below
// the middle.
float MapY(double latitude, int height) { return static_cast<float>((90.0 - latitude) * height / 180.0); }

// State is updated before the wind and latitude checks, so a line that gives no fix still sets the
// storm id (possibly to empty), and the subregion when its column is non-empty.
std::optional<TrackFix> TrackReader::ReadLine(std::string_view text) {
  const TrackFileLine line(text);
  if (!line.IsDataLine()) return std::nullopt;
  // An empty name token empties the name too.
  if (line.Has(TrackColumn::kName)) storm_name_ = std::string(line.Text(TrackColumn::kName));
  storm_id_ = std::string(line.Text(TrackColumn::kStormId));
  if (!line.Text(TrackColumn::kSubregion).empty()) subregion_ = std::string(line.Text(TrackColumn::kSubregion));
  if (!line.Has(TrackColumn::kWind)) return std::nullopt;
  // Kept even when the latitude then rules the fix out.
  last_time_ = std::string(line.Text(TrackColumn::kTime));
  const float latitude = static_cast<float>(line.Number(TrackColumn::kLatitude));
  // A latitude that IsZero accepts is taken as no position, and no fix is given.
  if (IsZero(latitude)) return std::nullopt;

  TrackFix fix;
  fix.id = storm_id_;
  fix.subregion = subregion_;
  fix.time = last_time_;
  // E.g. "202310011200" gives "1200", while "600" stays "600".
  fix.hhmm = fix.time.size() > 4 ? fix.time.substr(fix.time.size() - 4) : fix.time;
  fix.latitude = latitude;
  fix.longitude = static_cast<float>(line.Number(TrackColumn::kLongitude));
  const double wind = line.Number(TrackColumn::kWind);
  fix.wind = TruncToInt(wind);
  fix.wind_value = static_cast<float>(wind);
  // A damaged file's wind beyond the float range keeps the saturated whole knots, never inf.
  if (!std::isfinite(fix.wind_value)) fix.wind_value = static_cast<float>(fix.wind);
  fix.token_count = static_cast<int>(line.token_count());
  if (line.Has(TrackColumn::kType)) {
    fix.type = std::string(line.Text(TrackColumn::kType));
    fix.colour_type = TrimText(fix.type);
  } else {
    fix.colour_type = "XX";
  }
  fix.x = MapX(fix.longitude, width_);
  fix.y = MapY(fix.latitude, height_);
  return fix;
}

bool IsSynopticFix(const TrackFix& fix) { return IsSynopticTime(fix.hhmm); }

bool IsNonTropicalType(std::string_view type) {
  static constexpr std::array<std::string_view, 6> kTypes = {"LO", "DB", "EX", "WV", "PT", "ET"};
  for (std::string_view t : kTypes) {
    if (type == t) return true;
  }
  return false;
}

// E.g. 35 kt with "EX" is not tropical, 35 kt with no type is, and 20 kt never is.
bool IsTropical(int wind_kt, std::optional<std::string_view> type) {
  if (wind_kt < 24) return false;
  return !type || !IsNonTropicalType(*type);
}

bool IsTropicalFix(const TrackFix& fix) {
  // Lines of fewer than 8 tokens are judged on wind alone.
  return IsTropical(fix.wind, fix.token_count < 8 ? std::nullopt : std::optional<std::string_view>(fix.type));
}

// With no type or "XX", only 1..23 kt gives a triangle. The triangle list has "MD" where the
// non-tropical list has "ET", so "ET" gives a circle, as does any type not listed.
int ClassifyFix(std::string_view type, int wind_kt) {
  if (type.empty() || type == "XX") return (wind_kt > 0 && wind_kt < 24) ? 1 : 0;
  static constexpr std::array<std::string_view, 6> kTriangle = {"LO", "DB", "EX", "WV", "PT", "MD"};
  for (std::string_view t : kTriangle) {
    if (type == t) return 1;
  }
  if (type == "SD" || type == "SS") return 2;
  return 0;
}

// Each bound is inclusive, so 34 kt is in the second band and 35 kt in the third. The lambda puts
// red in the low byte.
std::uint32_t WikiIntensityColour(int wind_kt) {
  const auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); };
  if (wind_kt <= 0) return rgb(128, 128, 128);
  if (wind_kt <= 34) return rgb(94, 186, 255);
  if (wind_kt <= 63) return rgb(0, 250, 244);
  if (wind_kt <= 82) return rgb(255, 255, 204);
  if (wind_kt <= 95) return rgb(255, 231, 117);
  if (wind_kt <= 112) return rgb(255, 193, 64);
  if (wind_kt <= 136) return rgb(255, 143, 32);
  return rgb(255, 96, 96);
}

// Swaps the red and blue bytes and puts the alpha on top, e.g. 0x00FF8040 gives 0xFF4080FF. Only
// the low 8 bits of alpha are used, so 256 gives alpha 0.
std::uint32_t ToGdipArgb(std::uint32_t colour, int alpha, bool alpha_given) {
  const std::uint32_t a = alpha_given ? static_cast<std::uint32_t>(alpha & 0xFF) : 0xFFu;
  return (a << 24) | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

}  // namespace vantorel
