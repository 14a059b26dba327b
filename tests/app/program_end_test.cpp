// The forced end saves nothing and skips the exit handlers, but its private temporary folder
// does not outlive it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/restart.h"
#include "platform/file_io.h"
#include "platform/temp_leftovers.h"

namespace vantorel {
namespace {

TEST(ProgramEnd, ForcedEndRemovesThePrivateFolderItsProcessMade) {
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string folder = PrivateTempFolder();
    [[maybe_unused]] const ssize_t n = ::write(channel[1], folder.data(), folder.size());
    ::close(channel[1]);
    EndProgramAtOnce(0);
  }
  ::close(channel[1]);
  char buffer[4096];
  const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_GT(n, 0);
  const std::string folder(buffer, static_cast<std::size_t>(n));
  // Run alone (as CTest runs it) the child makes the folder; in one run with other tests it
  // shares the parent's, which must stay.
  const bool childs = TempNameOwner(std::filesystem::path(folder).filename().string(), kPrivateTempPrefix) == child;
  EXPECT_EQ(std::filesystem::exists(folder), !childs);
}

}  // namespace
}  // namespace vantorel
