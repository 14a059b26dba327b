/*
 * Builds the placeholder sequence of the text and of its default, and keeps the text only when the
 * two match. It then copies the chosen text character by character, replacing each placeholder
 * with the next argument converted to that placeholder's kind. Both passes use PlaceholderAt, so
 * anything the check passes over is copied through literally.
 */
#include "platform/safe_format.h"

#include "platform/text.h"

namespace vantorel {

namespace {

// Length of the placeholder starting at text[i] ('%'), or 0 when it is none we fill.
// kind receives 's', 'd', 'g' or 'f'; places the digit count of "%.<n>f".
std::size_t PlaceholderAt(std::string_view text, std::size_t i, char& kind, int& places) {
  if (i + 1 >= text.size()) return 0;
  const char next = text[i + 1];
  if (next == 's' || next == 'd' || next == 'g') {
    kind = next;
    return 2;
  }
  // Only one precision digit is accepted: "%.2f" gives length 4 and places 2, while "%.10f" is no
  // placeholder and stays as text.
  if (next == '.' && i + 3 < text.size() && IsDigit(text[i + 2]) && text[i + 3] == 'f') {
    kind = 'f';
    places = text[i + 2] - '0';
    return 4;
  }
  return 0;
}

}  // namespace

std::string PlaceholderKinds(std::string_view text) {
  std::string kinds;
  // The loop stops one short of the end, so a lone trailing "%" is never examined; skipping the
  // second "%" of "%%" keeps "%%d" from reading as "%d".
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == '%') {
      ++i;
      continue;
    }
    char kind = 0;
    int places = 0;
    const std::size_t length = PlaceholderAt(text, i, kind, places);
    if (length == 0) continue;
    kinds.push_back(kind);
    // The precision digit joins the kind, so "%.1f" and "%.2f" give "f1" and "f2" and count as
    // different.
    if (kind == 'f') kinds.push_back(static_cast<char>('0' + places));
    i += length - 1;
  }
  return kinds;
}

std::string SafeFormat(std::string_view text, std::string_view default_text, const std::vector<FormatArg>& args) {
  // Example: the text "Saved %d of %s" gives "ds" and the default "%s: %d" gives "sd", so the
  // default is filled instead.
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
    if (source[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    char kind = 0;
    int places = 0;
    const std::size_t length = PlaceholderAt(source, i, kind, places);
    if (length == 0) {
      out.push_back(c);
      continue;
    }
    i += length - 1;
    // Once the arguments are used up, a placeholder is dropped from the output rather than copied.
    if (next_arg >= args.size()) continue;
    const FormatArg& arg = args[next_arg++];
    if (kind == 's') {
      if (const auto* text = std::get_if<std::string>(&arg)) out += *text;
      else if (const auto* n = std::get_if<std::int64_t>(&arg)) out += std::to_string(*n);
      else out += FormatGeneral(std::get<double>(arg), 6);
    } else if (kind == 'd') {
      if (const auto* n = std::get_if<std::int64_t>(&arg)) out += std::to_string(*n);
      else if (const auto* d = std::get_if<double>(&arg)) out += std::to_string(TruncToInt64(*d));
      else out += std::to_string(TruncToInt64(ReadNumber(std::get<std::string>(arg))));
    } else if (kind == 'f') {
      double value = 0;
      if (const auto* d = std::get_if<double>(&arg)) value = *d;
      else if (const auto* n = std::get_if<std::int64_t>(&arg)) value = static_cast<double>(*n);
      else value = ReadNumber(std::get<std::string>(arg));
      out += FormatFixed(value, places);
    } else {
      if (const auto* d = std::get_if<double>(&arg)) out += FormatGeneral(*d, 6);
      else if (const auto* n = std::get_if<std::int64_t>(&arg)) out += FormatGeneral(static_cast<double>(*n), 6);
      else out += FormatGeneral(ReadNumber(std::get<std::string>(arg)), 6);
    }
  }
  return out;
}

}  // namespace vantorel
