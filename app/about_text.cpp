/*
 * Builds the about window's text as ten styled paragraphs and fills the version into them.
 * ReplaceAll does the substitution and is reused for each paragraph.
 */
#include "app/about_text.h"

#include "build_info.h"

namespace vantorel {

// Each search resumes just past the inserted text, so the replacement is never searched again.
// With `to` "XXXXXX" the loop still ends, and "Ver XXXXX" with "2.1" becomes "Ver 2.1".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty `from` would match at every position; with an empty `to` the search would never
  // advance.
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::vector<AboutParagraph> AboutParagraphs(const std::string& version) {
  // Packed as 0x00RRGGBB: red 75, green 172, blue 198 give 0x4BACC6.
  constexpr std::uint32_t kThanksColour = (75u << 16) | (172u << 8) | 198u;
  std::vector<AboutParagraph> paragraphs = {
      {"Vantorel", ParagraphAlign::kCentre, 36, "Verdana", true, 0},
      {"Tropical Cyclone Track Viewer", ParagraphAlign::kCentre, 26, "", false, 0},
      {"Kestrava", ParagraphAlign::kCentre, 22, "黑体", false, 0},
      {"Ver XXXXX", ParagraphAlign::kRight, 12, "", false, 0},
      {"制作者：Orbenwick", ParagraphAlign::kCentre, 18, "", false, 0},
      {"", ParagraphAlign::kCentre, 20, "", false, 0},
      {"在此感谢为该软件提出意见和建议的所有人", ParagraphAlign::kCentre, 18, "", false, kThanksColour},
      {"软件还将继续更新", ParagraphAlign::kCentre, 18, "", false, kThanksColour},
      {"欢迎大家提出各种意见和建议", ParagraphAlign::kCentre, 18, "", false, kThanksColour},
      {std::string("E-mail: ") + VANTOREL_CONTACT_ADDRESS, ParagraphAlign::kCentre, 14, "", false, 0},
  };
  // The substitution runs over every paragraph, not only the version line.
  for (AboutParagraph& p : paragraphs) p.text = ReplaceAll(p.text, "XXXXX", version);
  return paragraphs;
}

}  // namespace vantorel
