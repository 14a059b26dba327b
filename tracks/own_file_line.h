#pragma once
// The program's own files (the track file *.tcl, the forecast file *.log and the radii file
// *.rad) share one layout: lines end in CR LF and a line's tokens are separated by single
// blanks. Each file names its columns beside its writer (track_file_line.h,
// forecast_file_line.h, radii_file_line.h) and is read through OwnFileLine.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace vantorel {

// Splits an own file's text into lines at CR LF, and a line into its tokens at single blanks
// (an empty piece before a separator counts; the last piece only when it is not empty).
// Blanks are never collapsed: an empty token keeps every later token in its place.
std::vector<std::string_view> SplitOwnFileLines(std::string_view text);
std::vector<std::string_view> SplitOwnFileTokens(std::string_view line);

// One line split into its tokens, read by the file's column enum (tokens counted from 0).
// The tokens point into the line, which must outlive this. Which lines count is each
// reader's own rule; this only names the tokens.
template <typename Column>
class OwnFileLine {
 public:
  explicit OwnFileLine(std::string_view line) : tokens_(SplitOwnFileTokens(line)) {}
  // The tokens would point into a string gone at the end of the statement.
  explicit OwnFileLine(std::string&& line) = delete;

  std::size_t token_count() const { return tokens_.size(); }
  // The line reaches the column (its token may still be empty).
  bool Has(Column column) const { return Index(column) < tokens_.size(); }
  // The column's token as written; empty when the line does not reach it.
  std::string_view Text(Column column) const { return Token(Index(column)); }
  // The column's token read as a number (ReadNumber); 0 when the line does not reach it.
  double Number(Column column) const { return ReadNumber(Text(column)); }

 protected:
  // The token at `index`; empty past the line's end.
  std::string_view Token(std::size_t index) const {
    return index < tokens_.size() ? tokens_[index] : std::string_view();
  }

 private:
  static constexpr std::size_t Index(Column column) { return static_cast<std::size_t>(column); }
  std::vector<std::string_view> tokens_;
};

}  // namespace vantorel
