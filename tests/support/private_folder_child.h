#pragma once
// A forked child that makes (or shares) its private temporary folder, tells the parent where it
// is and then ends as `end` ends it; the parent learns the folder, how the child ended and
// whether the folder was the child's own (run alone, as CTest runs a test, the child makes it;
// in one run with other tests it shares the parent's, which must stay).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_io.h"
#include "platform/temp_leftovers.h"

namespace vantorel::testing_support {

struct PrivateFolderChildEnd {
  std::string folder;      // empty when the child told nothing
  int exit_code = -1;      // -1 when the child did not exit normally
  bool childs_own = false;
};

inline PrivateFolderChildEnd RunPrivateFolderChild(const std::function<void()>& end) {
  PrivateFolderChildEnd result;
  int channel[2];
  if (::pipe(channel) != 0) return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    const std::string folder = PrivateTempFolder();
    [[maybe_unused]] const ssize_t n = ::write(channel[1], folder.data(), folder.size());
    ::close(channel[1]);
    end();
    ::_exit(0);
  }
  ::close(channel[1]);
  char buffer[4096];
  const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
  ::close(channel[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return result;
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (n > 0) result.folder.assign(buffer, static_cast<std::size_t>(n));
  result.childs_own =
      TempNameOwner(std::filesystem::path(result.folder).filename().string(), kPrivateTempPrefix) == child;
  return result;
}

}  // namespace vantorel::testing_support
