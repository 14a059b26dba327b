#include "platform/temp_leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file_io.h"
#include "platform/text.h"

namespace vantorel {

namespace {

namespace fs = std::filesystem;

// How deep under the program folder atomic writes happen ("Data/bdeck/x.tcl" is two down).
constexpr int kProgramFolderDepth = 3;

// This user's, not a link, and of the wanted kind.
bool OwnEntry(const fs::path& path, bool folder) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// A leftover: this user's entry of a process that no longer runs.
bool Abandoned(const fs::path& path, std::string_view prefix, bool folder) {
  const pid_t owner = TempNameOwner(path.filename().string(), prefix);
  return owner > 0 && !ProcessRuns(owner) && OwnEntry(path, folder);
}

// An atomic write's temporary that no process will finish or remove.
bool RemoveIfAbandonedWrite(const fs::path& path) {
  return Abandoned(path, kAtomicTempPrefix, false) && ::unlink(path.c_str()) == 0;
}

}  // namespace

pid_t TempNameOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  long long pid = 0;
  std::size_t digits = 0;
  while (digits < name.size() && IsDigit(name[digits]) && digits < 10) {
    pid = pid * 10 + (name[digits] - '0');
    ++digits;
  }
  // The digits, a "-" and the random part mkstemp filled in.
  if (digits == 0 || digits >= name.size() || name[digits] != '-' || name.size() - digits - 1 < 6) return 0;
  if (pid <= 0 || pid > 0x7FFFFFFF) return 0;
  return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) return true;
  // Only "no such process" means it ended; a process of another user answers EPERM.
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

LeftoverCount RemoveLeftoverTemporaries(const std::string& program_folder) {
  LeftoverCount count;
  std::error_code ec;
  for (fs::directory_iterator it(TempRoot(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!Abandoned(it->path(), kPrivateTempPrefix, true)) continue;
    std::error_code removed;
    fs::remove_all(it->path(), removed);
    if (!removed) ++count.folders;
  }
  if (program_folder.empty()) return count;
  ec.clear();
  fs::recursive_directory_iterator it(program_folder, fs::directory_options::skip_permission_denied, ec);
  for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= kProgramFolderDepth - 1) it.disable_recursion_pending();
    if (RemoveIfAbandonedWrite(it->path())) ++count.files;
  }
  return count;
}

int RemoveLeftoverWritesIn(const std::string& folder) {
  int removed = 0;
  if (folder.empty()) return removed;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (RemoveIfAbandonedWrite(it->path())) ++removed;
  }
  return removed;
}

}  // namespace vantorel
