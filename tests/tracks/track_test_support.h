#pragma once
// Helpers shared by the track converter tests: reading fixtures and a throw-away program folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "tests/support/test_folder.h"

namespace vantorel::testing_support {

inline std::string ReadFixture(const std::string& path) {
  auto text = ReadWholeFile(path);
  EXPECT_TRUE(text.has_value()) << path;
  return text.value_or(std::string());
}

inline std::string AtcfPath(const std::string& name) { return std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name; }
inline std::string GoldenPath(const std::string& name) { return std::string(VANTOREL_TESTDATA_DIR) + "/tracks/" + name; }

inline const char* const kBdeckStems[] = {"bal092022", "bwp012014", "bwp022014", "bwp032014", "bwp042014",
                                          "bwp052014", "bwp062014", "bwp072014", "bwp082014", "bwp092014",
                                          "bwp102014", "bwp112014", "bwp122014"};

// Points the program folder at a fresh temporary folder for one test, and back afterwards.
class TempProgramFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("program-");
    ASSERT_FALSE(folder_.empty());
    SetProgramFolder(folder_);
  }
  void TearDown() override {
    SetProgramFolder("");
    RemoveTestFolder(folder_);
  }
  std::string Path(const std::string& relative) const { return folder_ + "/" + relative; }
  std::string folder_;
};

}  // namespace vantorel::testing_support
