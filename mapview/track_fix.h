#pragma once
// Reading the program's own best-track files ("@ TCL 1.1") into fixes, the map position
// of a fix, the synoptic and tropical tests, the point class of a WikiProject marker and
// the intensity colours. Everything here is a pure function of its inputs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracks/track_file_line.h"

namespace vantorel {

// One fix line of a track file, as the drawers use it.
struct TrackFix {
  std::string id;           // TrackColumn::kStormId
  std::string subregion;    // the last non-empty kSubregion seen so far in this file
  std::string time;         // kTime, YYYYMMDDHHMM
  std::string hhmm;         // the last 4 characters of the time (all of it when shorter)
  float latitude = 0;       // kLatitude, degrees north
  float longitude = 0;      // kLongitude, degrees east (negative west)
  int wind = 0;             // kWind in whole kt (truncated)
  float wind_value = 0;     // kWind as written, kt: the ACE share takes this
  std::string type;         // kType, or empty when the line does not reach it (fewer than 8 tokens)
  std::string colour_type;  // for the colour plug-in: the type trimmed, or "XX" without one
  int token_count = 0;      // tokens of the line (6 or more for a fix)
  float x = 0;              // map position on a canvas of the size given to the reader
  float y = 0;
};

// Map position on a canvas width x height pixels: x = longitude x W / 360 when the
// longitude is above 1e-7, otherwise (longitude + 360) x W / 360 (0 degrees lands on the
// right edge); y = (90 - latitude) x H / 180. Computed in double precision, kept as floats.
float MapX(double longitude, int width);
float MapY(double latitude, int height);

// The per-line rules of one drawing call over one file. Feed it every line in file
// order (the header included); it keeps the storm id and name, the subregion and the
// last time text, and gives a fix for the lines that are fixes.
class TrackReader {
 public:
  TrackReader(int canvas_width, int canvas_height) : width_(canvas_width), height_(canvas_height) {}

  std::optional<TrackFix> ReadLine(std::string_view line);

  // current_storm_id and current_storm_name as the lines so far set them.
  const std::string& storm_id() const { return storm_id_; }
  const std::string& storm_name() const { return storm_name_; }
  const std::string& subregion() const { return subregion_; }
  const std::string& last_time() const { return last_time_; }

 private:
  int width_, height_;
  std::string storm_id_, storm_name_, subregion_, last_time_;
};

// The fix's time is at a synoptic hour (IsSynopticTime): hhmm is "0000", "0600", "1200" or "1800".
bool IsSynopticFix(const TrackFix& fix);

// Types that are not (or no longer) tropical: "LO", "DB", "EX", "WV", "PT", "ET".
bool IsNonTropicalType(std::string_view type);

// The tropical test of a line of a track or forecast file: wind 24 kt or more and, when the
// line reaches its type column (`type` given), a type that is not in the non-tropical list.
bool IsTropical(int wind_kt, std::optional<std::string_view> type);

// The tropical test behind line widths, marks and the ACE total: IsTropical of the fix's
// wind and, when the line reaches it, its type.
bool IsTropicalFix(const TrackFix& fix);

// The shape of a WikiProject marker: 0 circle, 1 triangle, 2 square.
int ClassifyFix(std::string_view type, int wind_kt);

// WikiProject intensity colours by wind (kt), 0x00BBGGRR.
std::uint32_t WikiIntensityColour(int wind_kt);

// 0x00BBGGRR to 0xAARRGGBB; the alpha is 255 unless alpha_given.
std::uint32_t ToGdipArgb(std::uint32_t colour, int alpha = 255, bool alpha_given = false);

}  // namespace vantorel
