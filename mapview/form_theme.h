#pragma once
// "Form.tfm" in the program folder: the colours and font sizes of the three overlay labels
// and the eleven menu colours (menu_style), as 17 signed 32-bit little-endian words.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

inline constexpr std::size_t kFormThemeLabelBytes = 24;
inline constexpr std::size_t kFormThemeBytes = 68;

struct LabelLook {
  std::int32_t colour = 0;  // 0x00BBGGRR as stored
  std::int32_t font_size = 9;
};

using MenuStyleColours = std::array<std::int32_t, 11>;

struct FormTheme {
  std::optional<std::array<LabelLook, 3>> labels;  // from 24 bytes on
  std::optional<MenuStyleColours> menu_style;      // from 68 bytes on
};

// Bytes beyond the 68th are ignored; a short file gives what it holds whole words of.
FormTheme ParseFormTheme(std::string_view bytes);
std::string BuildFormTheme(const std::array<LabelLook, 3>& labels, const MenuStyleColours& menu_style);

// ProgramPath("Form.tfm"); reading a missing file gives no bytes.
std::string FormThemePath();
FormTheme ReadFormThemeFile();
// Replaces the file atomically; false when it could not be written.
bool WriteFormThemeFile(const std::array<LabelLook, 3>& labels, const MenuStyleColours& menu_style);

// A stored colour as the program uses it: the three colour bytes only.
inline std::uint32_t MaskColour(std::int32_t colour) { return static_cast<std::uint32_t>(colour) & 0xFFFFFFu; }

// The menu colours the program shows until "Form.tfm" gives others.
const MenuStyleColours& DefaultMenuStyle();

}  // namespace vantorel
