#pragma once
// Fills the printf-style placeholders of a (possibly translated) text without ever using
// it as a format string. Only %s, %d, %g, %.<n>f (n one digit) and %% are understood; a
// translation whose placeholders differ from the built-in default's, in kind, precision or
// order, is replaced by the default. %g and %.<n>f write numbers as in the C locale.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantorel {

using FormatArg = std::variant<std::int64_t, std::string, double>;

// Sequence of placeholder kinds in a text: "s", "d", "g" or "f<n>" per placeholder, in order.
std::string PlaceholderKinds(std::string_view text);

// Fills `text` (falling back to `default_text` when their placeholders differ) with args.
// A missing argument fills nothing; a surplus one is ignored; "%s" takes a number as its
// decimal text and "%d" a text as its leading number.
std::string SafeFormat(std::string_view text, std::string_view default_text, const std::vector<FormatArg>& args);

}  // namespace vantorel
