#include "platform/font_setup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/text.h"

namespace vantorel {
namespace {

// Keeps FONTCONFIG_FILE and the program folder as they were around each test.
class FontSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("FONTCONFIG_FILE")) saved_ = v;
    ::unsetenv("FONTCONFIG_FILE");
    folder_ = JoinPath(PrivateTempFolder(), "font_setup");
    ASSERT_TRUE(MakeDirectoryPath(folder_));
    SetProgramFolder(folder_);
  }
  void TearDown() override {
    if (saved_)
      ::setenv("FONTCONFIG_FILE", saved_->c_str(), 1);
    else
      ::unsetenv("FONTCONFIG_FILE");
    RemoveFile(JoinPath(folder_, kProgramFontConfigName));
    SetProgramFolder("");
  }
  std::optional<std::string> saved_;
  std::string folder_;
};

TEST_F(FontSetupTest, PointsFontconfigAtTheProgramFile) {
  ASSERT_TRUE(WriteFileAtomic(JoinPath(folder_, kProgramFontConfigName), "<fontconfig/>"));
  EXPECT_TRUE(UseProgramFontConfig());
  ASSERT_NE(std::getenv("FONTCONFIG_FILE"), nullptr);
  EXPECT_EQ(std::string(std::getenv("FONTCONFIG_FILE")), JoinPath(folder_, "fonts.conf"));
}

TEST_F(FontSetupTest, KeepsTheUsersOwnChoice) {
  ASSERT_TRUE(WriteFileAtomic(JoinPath(folder_, kProgramFontConfigName), "<fontconfig/>"));
  ::setenv("FONTCONFIG_FILE", "/home/someone/my-fonts.conf", 1);
  EXPECT_FALSE(UseProgramFontConfig());
  EXPECT_EQ(std::string(std::getenv("FONTCONFIG_FILE")), "/home/someone/my-fonts.conf");
}

TEST_F(FontSetupTest, LeavesTheSystemConfigurationWhenTheFileIsMissing) {
  EXPECT_FALSE(UseProgramFontConfig());
  EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr);
}

// Runs a fontconfig tool with the built configuration and returns its output.
std::string RunFontTool(const std::string& config, const std::string& arguments) {
  const std::string command = "FONTCONFIG_FILE='" + config + "' " + arguments + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Every Windows face the program names resolves, through the shipped file, to an installed
// font; the Chinese ones (and the Latin ones the labels use, through their fallback) to a
// font that has the glyph U+4E2D.
TEST(ProgramFontConfig, MapsWindowsFacesToInstalledFonts) {
  const std::string config = std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/fonts.conf";
  ASSERT_TRUE(FileExists(config)) << "build the program folder first: " << config;

  std::set<std::string> cjk_files;
  for (const auto& line : SplitText(RunFontTool(config, "fc-list ':charset=4e2d' file"), "\n")) {
    std::string file = TrimText(line);
    if (!file.empty() && file.back() == ':') file.pop_back();
    if (!file.empty()) cjk_files.insert(file);
  }
  ASSERT_FALSE(cjk_files.empty()) << "no installed font covers U+4E2D";

  struct Case {
    const char* face;
    const char* family;  // what the face must resolve to
    bool cjk;            // whether the first font itself must cover U+4E2D
  };
  const Case cases[] = {
      {"黑体", "WenQuanYi Micro Hei", true},
      {"宋体", "AR PL UKai CN", true},
      {"楷体_GB2312", "AR PL UKai CN", true},
      {"Microsoft YaHei", "WenQuanYi Micro Hei", true},
      {"Microsoft YaHei UI", "WenQuanYi Micro Hei", true},
      {"Verdana", "DejaVu Sans", false},
      {"Consolas", "DejaVu Sans Mono", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const std::string match = RunFontTool(config, std::string("fc-match -f '%{family[0]}\\n%{file}' '") + c.face + "'");
    const auto lines = SplitText(match, "\n");
    ASSERT_EQ(lines.size(), 2u) << match;
    EXPECT_EQ(lines[0], c.family);
    if (c.cjk) {
      EXPECT_TRUE(cjk_files.count(lines[1])) << lines[1] << " lacks U+4E2D";
    }
  }
  // A Chinese text asked for in a Latin face still finds a font with its glyphs.
  const std::string fallback = RunFontTool(config, "fc-match -f '%{file}' 'Verdana:charset=4e2d'");
  EXPECT_TRUE(cjk_files.count(fallback)) << fallback;
}

}  // namespace
}  // namespace vantorel
