#include "tracks/forecast_converter.h"

#include "platform/text.h"
#include "tracks/atcf_fields.h"

namespace vantorel {

std::string FstToLogText(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 2);
  std::string previous_period;
  ForEachAtcfLine(text, [&](std::string_view line) {
    // Nothing past column 11 is used; splitting stops there, which changes no field count
    // this converter compares (all at most 11) and is well within the 48-field limit.
    const auto fields = SplitView(line, ",", 11);
    const std::size_t count = fields.size();
    if (count < 8) return;
    const auto column = [&](std::size_t n) { return TrimView(fields[n - 1]); };

    const std::string_view period = column(6);  // h
    // Consecutive rows of one period differ only in their 50- and 64-kt radii. The empty
    // start value also drops leading rows without a period.
    if (period == previous_period) return;
    out += column(1);
    out += column(2);
    out += ' ';
    out += column(3);
    out += " P+";
    out += period;
    out += ' ';
    AppendPositionAndIntensity(out, fields);  // the count is at least 8 here
    if (count >= 11) {
      const std::string_view type = column(11);
      out += type.empty() ? std::string_view("XX") : type;
    }
    out += "\r\n";
    previous_period.assign(period);
  });
  return out;
}

ConverterWriteResult ConvertFstToLog(std::string_view text, std::string_view name, std::string_view target) {
  return WriteConverterOutput(KeptCopy::kForecast, kFixedForecastFile, name, target, FstToLogText(text));
}

}  // namespace vantorel
