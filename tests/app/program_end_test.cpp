// The forced end saves nothing and skips the exit handlers, but its private temporary folder
// does not outlive it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/restart.h"
#include "tests/support/private_folder_child.h"

namespace vantorel {
namespace {

TEST(ProgramEnd, ForcedEndRemovesThePrivateFolderItsProcessMade) {
  const auto ended = testing_support::RunPrivateFolderChild([] { EndProgramAtOnce(0); });
  EXPECT_EQ(ended.exit_code, 0);
  ASSERT_FALSE(ended.folder.empty());
  EXPECT_EQ(std::filesystem::exists(ended.folder), !ended.childs_own);
}

}  // namespace
}  // namespace vantorel
