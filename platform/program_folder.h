#pragma once
// The program folder: the folder of the running executable, where settings, data and
// the fixed converter outputs live. Paths are joined with "/" and never end in one.
#include <string>
#include <string_view>

namespace vantorel {

// The program folder without a trailing "/". Found from /proc/self/exe on first use.
// A copy, so a worker thread never holds a reference into a text that a test may change.
std::string ProgramFolder();

// Points the program folder elsewhere (tests use a temporary copy). Empty restores the default.
void SetProgramFolder(const std::string& folder);

// ProgramFolder() + "/" + relative.
std::string ProgramPath(std::string_view relative);

// Joins two path parts with exactly one "/".
std::string JoinPath(std::string_view a, std::string_view b);

// What stands before the last "/" of a path ("/" for a name right under the root), or
// `without_slash` for a path with no "/" at all: callers differ there ("." or "").
std::string FolderOfPath(std::string_view path, std::string_view without_slash);

// What stands after the last "/" of a path: the whole path when it has none.
std::string NameOfPath(std::string_view path);

}  // namespace vantorel
