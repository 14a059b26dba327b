#pragma once
// Starting the program again and ending it at once.
#include <string>
#include <vector>

namespace vantorel {

// The file name of the running executable (from /proc/self/exe), e.g. "Vantorel".
std::string OwnExecutableName();

// What a restart starts: the program folder joined with the executable's file name.
std::string RestartExecutablePath();

// A restart passes no arguments: the new instance opens no files.
std::vector<std::string> RestartArguments();

// Starts the program's own executable detached, without waiting for it, through the service
// seam. True when the start succeeded.
bool RestartProgram();

// Ends the process at once with `code`: nothing is saved, no exit handler runs.
[[noreturn]] void EndProgramAtOnce(int code);

}  // namespace vantorel
