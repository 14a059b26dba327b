#include "tracks/atcf_fields.h"

#include <cmath>
#include <limits>

#include "platform/text.h"

namespace vantorel {

float ToSingle(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (std::isnan(value)) return 0.0f;
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

void AppendSingle(std::string& out, double value) { out += FormatSingle(ToSingle(value)); }

void AppendCoordinate(std::string& out, std::string_view field, char negative_letter) {
  float degrees = ToSingle(ReadNumber(field)) / 10.0f;
  if (field.find(negative_letter) != std::string_view::npos) degrees = -degrees;
  const std::string text = FormatSingle(degrees);
  out += text;
  if (text.find('.') == std::string::npos) out += ".0";
}

}  // namespace vantorel
