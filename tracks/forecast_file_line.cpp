/*
 * Finds a forecast file's base time by slicing the whole text between its first two blanks.
 */
#include "tracks/forecast_file_line.h"

namespace vantorel {

std::string_view ForecastFileBaseTime(std::string_view text) {
  const std::size_t first = text.find(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t second = text.find(' ', first + 1);
  if (second == std::string_view::npos) return {};
  return text.substr(first + 1, second - first - 1);
}

}  // namespace vantorel
