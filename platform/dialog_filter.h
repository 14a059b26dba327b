#pragma once
// The file dialogs' filter, built from the "description|patterns|description|patterns|..." form
// the language files write. Each entry becomes "description (patterns)": the dialog shows the
// description as written (it hides the appended patterns, platform/ui/qt_services.cpp) and
// filters by the patterns in the last parentheses.
#include <string>
#include <string_view>

namespace vantorel {

// Entries joined by ";;". A pattern is also given in upper case, so "*.png" lists "X.PNG" too on
// a file system that tells case. A pair without usable patterns is left out, as is a pattern
// holding a character the dialog would not read as one (a parenthesis, a blank, a letter
// outside ASCII). Line breaks in a description become blanks: an entry is one line.
std::string DialogFilterFromPairs(std::string_view pairs);

}  // namespace vantorel
