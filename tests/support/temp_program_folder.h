#pragma once
// A fresh program folder for one test: made under the private temporary folder, set as the
// program folder, removed again afterwards. Options, globals and the language start at defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "tests/support/test_folder.h"

namespace vantorel {

class TempProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTestFolder("prog");
    ASSERT_FALSE(folder_.empty());
    SetProgramFolder(folder_);
    ResetOptions();
    ResetGlobals();
    SetLanguage(kDefaultLanguage, "UTF-8");
  }
  void TearDown() override {
    SetLanguage(kDefaultLanguage, "UTF-8");
    SetProgramFolder("");
    RemoveTestFolder(folder_);
  }

  std::string Path(const std::string& relative) const { return folder_ + "/" + relative; }

  // Writes bytes as a file of the program folder, making its folders.
  void Put(const std::string& relative, const std::string& bytes) const {
    const std::string path = Path(relative);
    MakeDirectoryPath(std::filesystem::path(path).parent_path().string());
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
  }

  std::string folder_;
};

}  // namespace vantorel
