#pragma once
// Reading one line of the program's own track file (*.tcl), as BdeckToTclText writes it:
// "WP01 W 202304210000 12.3 140.5 35 1000 TS NAME 45 " and CR LF, every token followed by one
// blank, as many tokens as the b-deck row had fields for. The header line starts with "@".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Splits a track file's text into lines at CR LF, and a line into its tokens at single
// blanks, by the shared splitting rule (an empty piece before a separator counts). Blanks
// are never collapsed: the subregion token is often empty, and every later token keeps
// its place.
std::vector<std::string_view> SplitTrackLines(std::string_view text);
std::vector<std::string_view> SplitTrackTokens(std::string_view line);

// The tokens of a data line, counted from 0.
enum class TrackColumn : std::size_t {
  kStormId = 0,    // basin and cyclone number, "WP01"
  kSubregion = 1,  // a letter, often empty
  kTime = 2,       // YYYYMMDDHHMM
  kLatitude = 3,   // degrees north
  kLongitude = 4,  // degrees east (negative west)
  kWind = 5,       // kt
  kPressure = 6,   // hPa
  kType = 7,       // "TS", "TY", "EX", ...
  kName = 8,       // storm name
  kGusts = 9,      // kt
};

// One line split into its tokens. The tokens point into the line, which must outlive this.
// Which lines count is each reader's own rule; this only names the tokens.
class TrackFileLine {
 public:
  explicit TrackFileLine(std::string_view line) : tokens_(SplitTrackTokens(line)) {}
  // The tokens would point into a string gone at the end of the statement.
  explicit TrackFileLine(std::string&& line) = delete;

  std::size_t token_count() const { return tokens_.size(); }
  // Not empty and not the header: the first token is not "@".
  bool IsDataLine() const { return !tokens_.empty() && tokens_.front() != "@"; }
  // The line reaches the column (its token may still be empty).
  bool Has(TrackColumn column) const { return Index(column) < tokens_.size(); }
  // The column's token as written; empty when the line does not reach it.
  std::string_view Text(TrackColumn column) const { return Has(column) ? tokens_[Index(column)] : std::string_view(); }
  // The column's token read as a number (ReadNumber); 0 when the line does not reach it.
  double Number(TrackColumn column) const;

 private:
  static constexpr std::size_t Index(TrackColumn column) { return static_cast<std::size_t>(column); }
  std::vector<std::string_view> tokens_;
};

// A fix time at a synoptic hour: its last four characters (HHMM) are "0000", "0600", "1200" or
// "1800" UTC. The b-deck summary's ACE and the drawers' marks and ACE both count by it.
bool IsSynopticTime(std::string_view time);

}  // namespace vantorel
