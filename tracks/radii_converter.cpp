#include "tracks/radii_converter.h"

#include <array>

#include "platform/text.h"
#include "tracks/atcf_fields.h"

namespace vantorel {

namespace {

// Compared as written: the radii file keeps lower-case types such as "lo".
constexpr std::array<std::string_view, 7> kNotTropicalTypes = {"LO", "DB", "EX", "WV", "PT", "ET", "MD"};

struct PendingLine {
  std::string text;  // empty when no line is pending
  std::string type;  // storm type of the fix's first radii row
  double wind_kt = 0.0;

  bool IsTropical() const {
    for (const std::string_view t : kNotTropicalTypes) {
      if (type == t) return false;
    }
    return wind_kt >= 24.0;
  }
};

}  // namespace

std::string BdeckToRadiiText(std::string_view text, RadiiMode mode) {
  const std::size_t limit = text.size() * kRadiiOutputFactor + kRadiiOutputSlack;
  std::string out;
  PendingLine pending;
  std::string previous_key;
  std::string key;
  std::string last_quadrants;
  bool full = false;

  const auto keeps = [&](bool at_end) {
    switch (mode) {
      case RadiiMode::kLast:
        return at_end;
      case RadiiMode::kTropical:
        return pending.IsTropical();
      case RadiiMode::kAll:
      default:
        return true;
    }
  };
  const auto finish = [&](bool at_end) {
    if (keeps(at_end) && out.size() + pending.text.size() + 2 <= limit) {
      out += pending.text;
      out += "\r\n";
    }
    pending.text.clear();
    last_quadrants.clear();
  };

  ForEachAtcfLine(text, [&](std::string_view line) {
    if (full) return;
    // Nothing past column 17 is used (see the forecast converter for why this is exact).
    const auto fields = SplitView(line, ",", 17);
    if (fields.size() < 17) return;
    const auto column = [&](std::size_t n) { return TrimView(fields[n - 1]); };

    key.assign(column(3));
    key.append(column(4));
    key += '+';
    key.append(column(6));  // forecast period, h
    if (key != previous_key && !pending.text.empty()) finish(false);

    const std::string_view threshold = column(12);  // kt
    const std::string_view code = column(13);
    if (ReadNumber(threshold) >= 1.0 && !code.empty()) {
      if (pending.text.empty()) {
        pending.wind_kt = ReadNumber(column(9));
        pending.type.assign(column(11));
        pending.text = key;
        pending.text += ' ';
        AppendCoordinate(pending.text, column(7), 'S');
        pending.text += ' ';
        AppendCoordinate(pending.text, column(8), 'W');
      }
      if (code == "NEQ") {
        last_quadrants.assign(column(14));
        for (std::size_t n = 15; n <= 17; ++n) {
          last_quadrants += ',';
          last_quadrants += column(n);
        }
      } else if (code == "AAA") {
        const std::string_view radius = column(14);  // nm, a full circle
        last_quadrants.assign(radius);
        for (int i = 0; i < 3; ++i) {
          last_quadrants += ',';
          last_quadrants += radius;
        }
      }
      // Any other code repeats the previous group's quadrants (none for the first group).
      // One blank between groups.
      pending.text += ' ';
      pending.text += threshold;
      pending.text += ' ';
      pending.text += last_quadrants;
      if (out.size() + pending.text.size() > limit) {
        full = true;
        pending.text.clear();
      }
    }
    previous_key.swap(key);
  });
  if (!pending.text.empty()) finish(true);
  return out;
}

ConverterWriteResult ConvertBdeckToRadii(std::string_view text, std::string_view name, RadiiMode mode,
                                         std::string_view target) {
  return WriteConverterOutput(KeptCopy::kRadii, kFixedRadiiFile, name, target, BdeckToRadiiText(text, mode));
}

}  // namespace vantorel
