// The family names the program's own font configuration maps, read from its file.
#include "gdiplus/font_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_io.h"

namespace vantorel {
namespace {

// The comparison goes through SameFontFamily, so a configured spelling matches a requested one
// that differs only as that function allows.
bool Contains(const std::vector<std::string>& families, std::string_view name) {
  return std::any_of(families.begin(), families.end(), [&](const std::string& f) { return SameFontFamily(f, name); });
}

TEST(FontNames, EveryFaceTheProgramAsksForIsMappedByItsFontConfiguration) {
  // The configuration file is read from the source tree, so the test checks the file that ships,
  // not an installed copy.
  const auto text = ReadWholeFile(std::string(VANTOREL_SOURCE_DIR) + "/assets/fonts.conf");
  ASSERT_TRUE(text);
  const std::vector<std::string> families = ConfiguredFontFamilies(*text);
  // Variant spellings are listed separately ("Microsoft YaHei" and "Microsoft Yahei") because the
  // program asks for each.
  for (const char* face : {"黑体", "宋体", "楷体_GB2312", "Microsoft YaHei", "Microsoft YaHei UI", "Microsoft Yahei",
                           "微软雅黑", "Verdana", "Consolas", "SimSun", "sans-serif", "monospace"}) {
    EXPECT_TRUE(Contains(families, face)) << face;
  }
  // The faces the file maps to are not themselves mapped: they must be installed.
  EXPECT_FALSE(Contains(families, "WenQuanYi Micro Hei"));
  EXPECT_FALSE(Contains(families, "DejaVu Sans"));
}

// A family test inside a match and an alias's own family are read. A non-family test, a prefer
// family, an empty family and an unterminated trailing test are not.
TEST(FontNames, MatchTestsAndAliasesAreReadOtherElementsAreNot) {
  const std::string config =
      "<fontconfig>\n"
      "  <match target=\"pattern\"><test qual=\"any\" name=\"family\"><string> A &amp; B </string></test>"
      "<edit name=\"family\"><string>Target</string></edit></match>\n"
      "  <match target=\"pattern\"><test name=\"lang\"><string>zh-cn</string></test></match>\n"
      "  <alias binding=\"same\"><family>Old Face</family><prefer><family>New Face</family></prefer></alias>\n"
      "  <alias><family></family></alias>\n"
      "  <test name=\"family\"><string>Cut off";
  // The entity is decoded and the surrounding blanks are trimmed, giving "A & B".
  EXPECT_EQ(ConfiguredFontFamilies(config), (std::vector<std::string>{"A & B", "Old Face"}));
  EXPECT_TRUE(ConfiguredFontFamilies("").empty());
  EXPECT_TRUE(SameFontFamily("Microsoft YaHei UI", "microsoft yahei ui"));
  // Blanks and case are ignored, but an extra word such as "Mono" still makes a different family.
  EXPECT_TRUE(SameFontFamily("DejaVuSans", "DejaVu Sans"));
  EXPECT_FALSE(SameFontFamily("DejaVu Sans", "DejaVu Sans Mono"));
  EXPECT_FALSE(SameFontFamily("黑体", "宋体"));
}

}  // namespace
}  // namespace vantorel
