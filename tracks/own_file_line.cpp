/*
 * Both splits hand the text to SplitView with the own files' separators, CR LF and one blank.
 */
#include "tracks/own_file_line.h"

namespace vantorel {

std::vector<std::string_view> SplitOwnFileLines(std::string_view text) { return SplitView(text, "\r\n"); }

std::vector<std::string_view> SplitOwnFileTokens(std::string_view line) { return SplitView(line, " "); }

}  // namespace vantorel
