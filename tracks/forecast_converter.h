#pragma once
// ATCF forecast text (*.fst) -> the program's own forecast file (*.log): one line per
// forecast period, "WP01 2023042100 P+12 12.5 141.0 40 998 TS".
#include <string>
#include <string_view>

#include "tracks/converter_output.h"

namespace vantorel {

// The whole forecast file (CR LF line ends, no header; empty without rows of 8 fields).
std::string FstToLogText(std::string_view text);

// Converts and writes the same bytes to the kept copy {KeptCopy::kForecast, name}, <program>/T3.log
// and `target` (a full path, or empty for none).
ConverterWriteResult ConvertFstToLog(std::string_view text, std::string_view name, std::string_view target);

}  // namespace vantorel
