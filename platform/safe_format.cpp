#include "platform/safe_format.h"

#include "platform/text.h"

namespace vantorel {

std::string PlaceholderKinds(std::string_view text) {
  std::string kinds;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    const char next = text[i + 1];
    if (next == 's' || next == 'd' || next == 'g') kinds.push_back(next);
    ++i;  // "%%" and any other pair are skipped whole
  }
  return kinds;
}

std::string SafeFormat(std::string_view text, std::string_view default_text, const std::vector<FormatArg>& args) {
  const std::string_view source = PlaceholderKinds(text) == PlaceholderKinds(default_text) ? text : default_text;
  std::string out;
  out.reserve(source.size() + 32);
  std::size_t next_arg = 0;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c != '%' || i + 1 >= source.size()) {
      out.push_back(c);
      continue;
    }
    const char kind = source[i + 1];
    if (kind == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    if (kind != 's' && kind != 'd' && kind != 'g') {
      out.push_back(c);
      continue;
    }
    ++i;
    if (next_arg >= args.size()) continue;
    const FormatArg& arg = args[next_arg++];
    if (kind == 's') {
      if (const auto* text = std::get_if<std::string>(&arg))
        out += *text;
      else if (const auto* n = std::get_if<std::int64_t>(&arg))
        out += std::to_string(*n);
      else
        out += FormatGeneral(std::get<double>(arg), 6);
    } else if (kind == 'd') {
      if (const auto* n = std::get_if<std::int64_t>(&arg))
        out += std::to_string(*n);
      else if (const auto* d = std::get_if<double>(&arg))
        out += std::to_string(TruncToInt64(*d));
      else
        out += std::to_string(TruncToInt64(ReadNumber(std::get<std::string>(arg))));
    } else {
      if (const auto* d = std::get_if<double>(&arg))
        out += FormatGeneral(*d, 6);
      else if (const auto* n = std::get_if<std::int64_t>(&arg))
        out += FormatGeneral(static_cast<double>(*n), 6);
      else
        out += FormatGeneral(ReadNumber(std::get<std::string>(arg)), 6);
    }
  }
  return out;
}

}  // namespace vantorel
