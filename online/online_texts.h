#pragma once
// The texts of the online routines: a key and the built-in Chinese default, through the
// program's translation lookup.
#include <string>
#include <string_view>

namespace vantorel {

std::string OnlineText(std::string_view key, std::string_view default_text);

}  // namespace vantorel
