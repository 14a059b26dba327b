/*
 * Formats the position and intensity columns of an ATCF line as blank-separated single-precision
 * tokens, with ToSingle keeping every float conversion defined.
 */
#include "tracks/atcf_fields.h"

#include <cmath>
#include <limits>

#include "platform/text.h"

namespace vantorel {

float ToSingle(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // NaN becomes 0, and values beyond the float range become infinities.
  if (std::isnan(value)) return 0.0f;
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

void AppendSingle(std::string& out, double value) { out += FormatSingle(ToSingle(value)); }

void AppendCoordinate(std::string& out, std::string_view field, char negative_letter) {
  // The value is scaled to degrees in float after conversion, and the sign comes only from the
  // letter.
  float degrees = ToSingle(ReadNumber(field)) / 10.0f;
  if (field.find(negative_letter) != std::string_view::npos) degrees = -degrees;
  const std::string text = FormatSingle(degrees);
  out += text;
  if (text.find('.') == std::string::npos) out += ".0";
}

void AppendPositionAndIntensity(std::string& out, const std::vector<std::string_view>& fields) {
  const std::size_t count = fields.size();
  // Columns are numbered from 1, and each is read only when the line has that many fields.
  const auto column = [&](std::size_t n) { return TrimView(fields[n - 1]); };
  if (count >= 7) {
    AppendCoordinate(out, column(7), 'S');
    out += ' ';
  }
  if (count >= 8) {
    AppendCoordinate(out, column(8), 'W');
    out += ' ';
  }
  if (count >= 9) {
    AppendSingle(out, ReadNumber(column(9)));  // wind, kt
    out += ' ';
  }
  if (count >= 10) {
    AppendSingle(out, ReadNumber(column(10)));  // pressure, hPa
    out += ' ';
  }
}

}  // namespace vantorel
