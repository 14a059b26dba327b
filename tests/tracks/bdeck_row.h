#pragma once
// Builds b-deck rows in the published ATCF column layout for the converter tests.
#include <initializer_list>
#include <string>
#include <vector>

namespace vantorel::testing_support {

struct BdeckRow {
  std::string basin = "WP";
  std::string number = "01";
  std::string date_time = "2023042100";  // YYYYMMDDHH
  std::string minutes = "";
  std::string tau = "0";  // forecast period, h
  std::string latitude = "123N";
  std::string longitude = "1405E";
  std::string wind = "35";        // kt
  std::string pressure = "1000";  // hPa
  std::string type = "TS";
  std::string threshold = "34";  // kt
  std::string code = "NEQ";
  std::string radii[4] = {"60", "60", "40", "50"};  // nm
  std::string gusts = "45";
  std::string subregion = "W";
  std::string name = "NAME";
  int fields = 28;

  std::string Text() const {
    std::vector<std::string> c = {basin,     number,    date_time, minutes, "BEST",    tau,  latitude,
                                  longitude, wind,      pressure,  type,    threshold, code, radii[0],
                                  radii[1],  radii[2],  radii[3],  "1008",  "150",     "20", gusts,
                                  "0",       subregion, "0",       "",      "0",       "0",  name};
    c.resize(static_cast<std::size_t>(fields), "0");
    std::string line;
    for (std::size_t i = 0; i < c.size(); ++i) {
      if (i > 0) line += ",";
      line += " " + c[i];  // ATCF pads every column with blanks
    }
    return line + "\n";
  }
};

inline std::string Join(const std::vector<BdeckRow>& rows) {
  std::string text;
  for (const auto& r : rows) text += r.Text();
  return text;
}

// A radii row: one wind threshold with its quadrant code and four radii (nm).
inline BdeckRow Radii(const char* threshold, const char* code,
                      std::initializer_list<const char*> radii = {"60", "60", "40", "50"}) {
  BdeckRow r;
  r.minutes = "00";
  r.threshold = threshold;
  r.code = code;
  int i = 0;
  for (const char* q : radii) r.radii[i++] = q;
  return r;
}

}  // namespace vantorel::testing_support
