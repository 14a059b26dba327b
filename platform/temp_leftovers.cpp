#include "platform/temp_leftovers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/file_io.h"
#include "platform/program_folder.h"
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

// Removes those from `folder` itself; with an `owner`, only those named with its process id.
int RemoveAbandonedWritesIn(const std::string& folder, pid_t owner) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (owner != 0 && TempNameOwner(path.filename().string(), kAtomicTempPrefix) != owner) continue;
    if (RemoveIfAbandonedWrite(path)) ++removed;
  }
  return removed;
}

// A process id written in decimal, as a name carries it; 0 for anything else.
pid_t PidFromDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return 0;
  long long pid = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// The process id in a write record's name; 0 for any other name.
pid_t WriteRecordOwner(std::string_view name) {
  if (!name.starts_with(kWriteRecordPrefix)) return 0;
  return PidFromDigits(name.substr(kWriteRecordPrefix.size()));
}

// The folders a record names, as this program writes them: absolute paths, each ended by a
// NUL. Anything else (a torn or foreign file) is not trusted at all: nullopt.
std::optional<std::vector<std::string>> RecordFolders(std::string_view text) {
  std::vector<std::string> folders;
  if (!text.empty() && text.back() != '\0') return std::nullopt;
  while (!text.empty()) {
    const std::size_t end = text.find('\0');
    const std::string_view folder = text.substr(0, end);
    if (folder.empty() || folder.front() != '/' || folder.size() >= PATH_MAX) return std::nullopt;
    folders.emplace_back(folder);
    text.remove_prefix(end + 1);
  }
  return folders;
}

// A record of a process that ended: that process's temporaries go from the folders it names,
// then the record. A link or another user's file named like a record is left.
int TakeWriteRecord(const fs::path& path, pid_t owner) {
  if (!OwnEntry(path, false)) return 0;
  int removed = 0;
  const std::optional<std::string> text = ReadWholeFile(path.string(), kMaxWriteRecordBytes);
  const auto folders = text ? RecordFolders(*text) : std::nullopt;
  if (folders) {
    for (const std::string& folder : *folders) removed += RemoveAbandonedWritesIn(folder, owner);
  }
  ::unlink(path.c_str());
  return removed;
}

// The path with every link, "." and ".." resolved; "" when it does not lead anywhere.
std::string ResolvedPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// How many levels `folder` lies below `root` (both resolved): 0 for the root itself, -1 when
// it lies elsewhere.
int LevelsBelow(std::string_view folder, std::string_view root) {
  if (folder == root) return 0;
  if (root != "/") {
    if (!folder.starts_with(root) || folder.size() <= root.size() || folder[root.size()] != '/') return -1;
    folder.remove_prefix(root.size());
  }
  int levels = 0;
  for (const char c : folder) levels += c == '/' ? 1 : 0;
  return levels;
}

// Whether a start sweeps `folder` (resolved) anyway: the program folder and its folders as deep
// as RemoveLeftoverTemporaries looks, and this process's private temporary folder.
bool SweptAtStart(const std::string& folder, const std::string& program_folder) {
  const int below_program = LevelsBelow(folder, program_folder);
  if (below_program >= 0 && below_program < kProgramFolderDepth) return true;
  const std::string temp_root = ResolvedPath(TempRoot());
  if (temp_root.empty() || LevelsBelow(folder, temp_root) < 1) return false;
  const std::string own = JoinPath(temp_root, std::string(kPrivateTempPrefix) + std::to_string(::getpid()) + "-");
  return folder.starts_with(own);
}

struct WriteRecord {
  std::mutex mutex;
  std::string program_folder;  // resolved; empty: no record kept
  pid_t pid = 0;               // whose record `noted` and `made` describe (a forked child starts afresh)
  bool made = false;
  std::set<std::string> noted;
};

WriteRecord& OwnWriteRecord() {
  static auto* record = new WriteRecord();  // outlives the exit handlers
  return *record;
}

std::string WriteRecordPath(const std::string& program_folder, pid_t pid) {
  return JoinPath(program_folder, std::string(kWriteRecordPrefix) + std::to_string(pid));
}

// Appends one folder to the record; a piece cut short (a full disk) is taken back, so the
// record always reads as written.
bool AppendToWriteRecord(const std::string& path, const std::string& folder) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  std::string entry = folder;
  entry.push_back('\0');
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            static_cast<std::size_t>(st.st_size) + entry.size() <= kMaxWriteRecordBytes;
  if (ok && ::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) {
    ok = false;
    [[maybe_unused]] const int ignored = ::ftruncate(fd, st.st_size);
  }
  ::close(fd);
  return ok;
}

}  // namespace

pid_t TempNameOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  // The digits, a "-" and the random part mkstemp filled in.
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || name.size() - dash - 1 < 6) return 0;
  return PidFromDigits(name.substr(0, dash));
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
  return folder.empty() ? 0 : RemoveAbandonedWritesIn(folder, 0);
}

void KeepWriteRecordIn(const std::string& program_folder) {
  WriteRecord& record = OwnWriteRecord();
  std::lock_guard lock(record.mutex);
  record.program_folder = program_folder.empty() ? std::string() : ResolvedPath(program_folder);
  record.pid = ::getpid();
  record.made = false;
  record.noted.clear();
}

void NoteWriteFolder(const std::string& folder) {
  WriteRecord& record = OwnWriteRecord();
  std::string program_folder;
  {
    std::lock_guard lock(record.mutex);
    program_folder = record.program_folder;
  }
  if (program_folder.empty()) return;
  const std::string resolved = ResolvedPath(folder);
  if (resolved.empty() || SweptAtStart(resolved, program_folder)) return;
  std::lock_guard lock(record.mutex);
  const pid_t pid = ::getpid();
  if (record.pid != pid) {
    record.pid = pid;
    record.made = false;
    record.noted.clear();
  }
  if (record.program_folder != program_folder || record.noted.contains(resolved)) return;
  if (!AppendToWriteRecord(WriteRecordPath(program_folder, pid), resolved)) return;
  record.made = true;
  record.noted.insert(resolved);
}

void RemoveOwnWriteRecord() {
  WriteRecord& record = OwnWriteRecord();
  std::lock_guard lock(record.mutex);
  if (record.program_folder.empty() || !record.made || record.pid != ::getpid()) return;
  ::unlink(WriteRecordPath(record.program_folder, record.pid).c_str());
  record.made = false;
  record.noted.clear();
}

int RemoveLeftoverWritesOfRecords(const std::string& program_folder) {
  int removed = 0;
  if (program_folder.empty()) return removed;
  std::error_code ec;
  for (fs::directory_iterator it(program_folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = WriteRecordOwner(it->path().filename().string());
    if (owner > 0 && !ProcessRuns(owner)) removed += TakeWriteRecord(it->path(), owner);
  }
  return removed;
}

}  // namespace vantorel
