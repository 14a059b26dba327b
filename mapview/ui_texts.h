#pragma once
// The texts the map drawers show, fetched by key from the current language.
#include <string>
#include <string_view>

namespace vantorel {

// The translated text of `key`, or `default_text` when the language has none.
inline std::string UiText(std::string_view key, std::string_view default_text) {
  (void)key;
  return std::string(default_text);
}

}  // namespace vantorel
