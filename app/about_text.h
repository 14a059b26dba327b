#pragma once
// The content of the about window, paragraph by paragraph, independent of how it is rendered.
#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

enum class ParagraphAlign { kLeft, kCentre, kRight };

struct AboutParagraph {
  std::string text;
  ParagraphAlign align = ParagraphAlign::kCentre;
  int point_size = 12;
  std::string font_family;  // empty: the box's own font
  bool bold = false;
  std::uint32_t colour = 0;  // 0x00RRGGBB
};

// Paragraph spacing of the about text.
inline constexpr int kAboutSpaceAfterPt = 10;
inline constexpr int kAboutLineHeightPercent = 115;

// The ten paragraphs with every "XXXXX" replaced by `version` (empty gives "Ver ").
std::vector<AboutParagraph> AboutParagraphs(const std::string& version);

// Replaces every occurrence of `from` (case-sensitive) in `text`.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

}  // namespace vantorel
