#include "app/restart.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/services.h"

namespace vantorel {

std::string OwnExecutableName() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "Vantorel";
  std::string path(buffer, static_cast<std::size_t>(n));
  // The kernel marks a replaced executable this way; the name that started us is still the one to start.
  const std::string deleted = " (deleted)";
  if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
    path.resize(path.size() - deleted.size());
  }
  return NameOfPath(path);
}

std::string RestartExecutablePath() { return JoinPath(ProgramFolder(), OwnExecutableName()); }

std::vector<std::string> RestartArguments() { return {}; }

bool RestartProgram() { return Svc().StartProgram(RestartExecutablePath(), RestartArguments()); }

void EndProgramAtOnce(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Nothing is saved, but the private temporary folder does not outlive the program.
  RemovePrivateTempFolder();
  std::_Exit(code);
}

}  // namespace vantorel
