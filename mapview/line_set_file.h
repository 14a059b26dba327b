#pragma once
// Where the user's reference lines are kept: "Line.set" in the program folder. The drawer
// (mapview/draw/line_set.h) reads it; the required-file check looks for it.
#include <string>
#include <string_view>

namespace vantorel {

inline constexpr std::string_view kLineSetFile = "Line.set";

// ProgramPath("Line.set").
std::string LineSetPath();

}  // namespace vantorel
