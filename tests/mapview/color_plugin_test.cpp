/*
 * Tests how the program binds and calls its colour plug-in. Each test points the program folder at
 * a temporary folder that holds a copy of a test plug-in as color.dll, or none, then calls
 * KTStoColor through it and sets the folder back to an empty path. The test plug-in answers wind |
 * first letter of the type << 16. The death tests check that a missing file or a missing routine
 * ends the process with code 255 and a message naming it.
 */
#include "mapview/color_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

std::string FolderWithPlugin(const std::string& name, const char* plugin) {
  const std::string folder = PrivateTempFolder() + "/" + name;
  MakeDirectoryPath(folder);
  // A null plugin leaves the folder without a color.dll, which is the missing-file case.
  if (plugin) {
    std::filesystem::copy_file(plugin, folder + "/color.dll", std::filesystem::copy_options::overwrite_existing);
  }
  return folder;
}

TEST(ColourPluginTest, CallsTheRoutineOfTheProgramFolder) {
  SetProgramFolder(FolderWithPlugin("plugin_ok", VANTOREL_TEST_COLOR_PLUGIN));
  EXPECT_EQ(KTStoColor(35, "TS"), 35u | ('T' << 16));
  EXPECT_EQ(KTStoColor(120, "XX"), 120u | ('X' << 16));
  // Wind 0 and an empty type give 0, since there is no letter to add to the wind.
  EXPECT_EQ(KTStoColor(0, ""), 0u);
  SetProgramFolder("");
}

TEST(ColourPluginTest, OnlyAbsolutePathsAreBound) {
  std::string error;
  // A bare file name is refused, and the reason is written to error.
  EXPECT_EQ(BindColourPlugin("color.dll", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Only a path where nothing stands is "not found"; a file the loader refuses, a folder or a
// dangling link is there but cannot be loaded. The number and the loader's reason stay.
TEST(ColourPluginTest, TheAlertSaysNotFoundOnlyWhenNothingStandsAtThePath) {
  const TestFolder folder("plugin_text_");
  ASSERT_FALSE(folder.Path().empty());
  const std::string base = folder.Path() + "/";
  ASSERT_TRUE(WriteFileAtomic(base + "text.dll", "not a shared object\n"));
  ASSERT_TRUE(MakeDirectoryPath(base + "folder.dll"));
  std::filesystem::create_symlink(base + "gone.dll", base + "dangling.dll");
  const struct {
    const char* name;
    const char* expected_start;
  } cases[] = {
      {"none.dll", "File not found: "},
      {"text.dll", "File cannot be loaded: "},
      {"folder.dll", "File cannot be loaded: "},
      {"dangling.dll", "File cannot be loaded: "},
  };
  // The state of the file at the path picks only the opening words; the reason passed in follows
  // the path in brackets every time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = base + c.name;
    EXPECT_EQ(ColourPluginNotLoadedText(path, "file too short"),
              std::string(c.expected_start) + path + " (file too short)");
  }
}

using ColourPluginDeathTest = ::testing::Test;

TEST(ColourPluginDeathTest, MissingPluginIsARuntimeError) {
  // The threadsafe style runs the death statement in a fresh run of the test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetProgramFolder(FolderWithPlugin("plugin_missing", nullptr));
  EXPECT_EXIT(KTStoColor(35, "TS"), ::testing::ExitedWithCode(255), "color.dll");
  SetProgramFolder("");
}

TEST(ColourPluginDeathTest, MissingRoutineIsARuntimeError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetProgramFolder(FolderWithPlugin("plugin_no_routine", VANTOREL_TEST_NO_ROUTINE_PLUGIN));
  // The expected message carries "453 - " ahead of the routine's name.
  EXPECT_EXIT(KTStoColor(35, "TS"), ::testing::ExitedWithCode(255), "453 - .*KTStoColor");
  SetProgramFolder("");
}

}  // namespace
}  // namespace vantorel
