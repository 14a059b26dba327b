#include "mapview/readout.h"

#include "platform/text.h"
#include "state/language.h"

namespace vantorel {

namespace {

// A value rounded to two decimals, written as a plain number with exactly two decimals.
// Adding 0.0 turns a rounded -0 into 0, so the readout never shows "-0.00".
std::string TwoDecimals(double rounded) {
  std::string text = FormatGeneral(rounded + 0.0, 15);
  const auto point = text.find('.');
  if (point == std::string::npos) return text + ".00";
  while (text.size() - point - 1 < 2) text += '0';
  return text;
}

}  // namespace

std::string PositionReadout(int x, int y, int width, int height) {
  // Longitude: west of the date line is written with a leading "-" that becomes "W".
  std::string lon_text;
  double lon = 0;
  if (width > 0) {
    const double per_degree = width / 360.0;
    if (IsGreater(x - width * 180.0 / 360.0, 0)) {
      lon = RoundHalfAway(360.0 - x / per_degree, 2) + 0.0;
      // Appended, not "-" + text: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
      lon_text = IsZero(lon) ? TwoDecimals(0) : std::string("-").append(TwoDecimals(lon));
    } else {
      lon = RoundHalfAway(x / per_degree, 2) + 0.0;
      lon_text = TwoDecimals(lon);
    }
  } else {
    lon_text = TwoDecimals(0);
  }
  double lat = 0;
  if (height > 0) lat = RoundHalfAway(90.0 - y / (height / 180.0), 2) + 0.0;
  const std::string lat_text = TwoDecimals(lat);

  std::string text = Translate("main.lat_is", "纬度：");
  if (!IsZero(lat)) {
    text += lat_text[0] == '-' ? lat_text.substr(1) + "S  " : lat_text + "N  ";
  } else {
    text += TwoDecimals(0) + "  ";
  }
  text += Translate("main.lon_is", "经度：");
  if (!IsZero(ReadNumber(lon_text))) {
    text += lon_text[0] == '-' ? lon_text.substr(1) + "W" : lon_text + "E";
  } else {
    text += TwoDecimals(0);
  }
  return text;
}

}  // namespace vantorel
