#pragma once
// The id of a process that has ended for sure: a child that exited and was reaped, so the
// leftovers a test names with it are those of a process that no longer runs.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantorel::testing_support {

inline pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace vantorel::testing_support
