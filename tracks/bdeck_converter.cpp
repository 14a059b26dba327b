#include "tracks/bdeck_converter.h"

#include "platform/text.h"
#include "tracks/atcf_fields.h"

namespace vantorel {

namespace {

// Appends one data line: the tokens in TrackColumn order (tracks/track_file_line.h), every
// token followed by one blank, as many tokens as the line's field count allows.
void AppendDataLine(std::string& out, const std::vector<std::string_view>& fields) {
  const std::size_t count = fields.size();
  const auto column = [&](std::size_t n) { return TrimView(fields[n - 1]); };
  out += column(1);
  out += column(2);
  out += ' ';
  if (count >= 23) out += column(23);  // subregion letter
  out += ' ';
  out += column(3);
  const std::string_view minutes = column(4);
  out += minutes.empty() ? std::string_view("00") : minutes;
  out += ' ';
  AppendPositionAndIntensity(out, fields);
  if (count >= 11) {
    out += column(11);
    out += ' ';
  }
  if (count >= 28) {
    out += column(28);  // name
    out += ' ';
    out += column(21);  // gusts, kt
    out += ' ';
  }
  out += "\r\n";
}

}  // namespace

std::string BdeckToTclText(std::string_view text) {
  // One pass makes the data lines and the summary; the header goes in front at the end.
  std::string lines;
  lines.reserve(text.size() / 2);
  BdeckSummariser summariser;
  std::string previous_key;
  std::string key;
  ForEachAtcfLine(text, [&](std::string_view line) {
    // Nothing past column 28 is used (see the forecast converter for why this is exact).
    const auto fields = SplitView(line, ",", kSummaryColumns);
    summariser.Add(fields);
    if (fields.size() < 4) return;
    key.assign(TrimView(fields[2]));
    key.append(TrimView(fields[3]));
    // Consecutive rows of one date-time differ only in their 50- and 64-kt radii.
    if (key == previous_key) return;
    AppendDataLine(lines, fields);
    previous_key.swap(key);
  });

  const BdeckSummary& summary = summariser.Result();
  std::string out = summary.storm_id.empty() ? std::string("@ TCL 1.1\r\n") : TclHeaderLine(summary);
  out.reserve(out.size() + lines.size());
  out += lines;
  return out;
}

ConverterWriteResult ConvertBdeckToTcl(std::string_view text, std::string_view name, std::string_view target) {
  return WriteConverterOutput(KeptCopy::kTrack, kFixedTrackFile, name, target, BdeckToTclText(text));
}

}  // namespace vantorel
