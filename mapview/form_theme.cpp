#include "mapview/form_theme.h"

#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace vantorel {

namespace {

std::int32_t Word(std::string_view bytes, std::size_t index) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                   (std::uint32_t{p[3]} << 24));
}

void PutWord(std::string& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

FormTheme ParseFormTheme(std::string_view bytes) {
  FormTheme theme;
  if (bytes.size() >= kFormThemeLabelBytes) {
    std::array<LabelLook, 3> labels;
    for (std::size_t i = 0; i < 3; ++i) labels[i] = {Word(bytes, 2 * i), Word(bytes, 2 * i + 1)};
    theme.labels = labels;
  }
  if (bytes.size() >= kFormThemeBytes) {
    MenuStyleColours style;
    for (std::size_t i = 0; i < style.size(); ++i) style[i] = Word(bytes, 6 + i);
    theme.menu_style = style;
  }
  return theme;
}

std::string BuildFormTheme(const std::array<LabelLook, 3>& labels, const MenuStyleColours& menu_style) {
  std::string out;
  out.reserve(kFormThemeBytes);
  for (const LabelLook& look : labels) {
    PutWord(out, look.colour);
    PutWord(out, look.font_size);
  }
  for (std::int32_t colour : menu_style) PutWord(out, colour);
  return out;
}

std::string FormThemePath() { return ProgramPath("Form.tfm"); }

FormTheme ReadFormThemeFile() {
  // Only the first 68 bytes matter, however large the file: the rest is not read.
  const auto bytes = ReadFileHead(FormThemePath(), kFormThemeBytes);
  return ParseFormTheme(bytes ? std::string_view(*bytes) : std::string_view());
}

bool WriteFormThemeFile(const std::array<LabelLook, 3>& labels, const MenuStyleColours& menu_style) {
  // A folder or FIFO named "Form.tfm" is the user's; the look is not saved rather than put in its place.
  if (KindOfPath(FormThemePath()) == PathKind::kOther) return false;
  return WriteFileAtomic(FormThemePath(), BuildFormTheme(labels, menu_style));
}

const MenuStyleColours& DefaultMenuStyle() {
  // 0x00BBGGRR, the same look "Help/Form.tfm" gives a first-run user.
  static const MenuStyleColours style = {
      0x00FBF9F8,  // 1 menu background
      0x00292521,  // 2 item text
      0x00ACA5A0,  // 3 disabled text
      0x00F5E4D6,  // 4 highlighted item
      0x00794E1F,  // 5 side bar, first colour
      0x00BF8B4C,  // 6 side bar, second colour
      0x00F8ECE1,  // 7 highlighted title, first colour
      0x00F0D8C4,  // 8 highlighted title, second colour
      0x00BF8B4C,  // 9 highlight border
      0x00E0DAD6,  // 10 separator
      0x00F5F2F0,  // 11 menu-bar background
  };
  return style;
}

}  // namespace vantorel
