#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/file_stamp.h"
#include "platform/program_folder.h"
#include "platform/temp_leftovers.h"
#include "platform/text.h"

namespace vantorel {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The umask without changing it (umask() can only be read by setting it, which would race
// with other threads creating files); Linux shows it in /proc/self/status.
mode_t ProcessUmask() {
  static const mode_t mask = [] {
    const std::optional<std::string> status = ReadWholeFile("/proc/self/status", 1 << 20);
    if (status) {
      const std::size_t at = status->find("\nUmask:");
      if (at != std::string::npos) {
        std::size_t i = at + 7;
        while (i < status->size() && ((*status)[i] == ' ' || (*status)[i] == '\t')) ++i;
        mode_t value = 0;
        while (i < status->size() && IsOctalDigit((*status)[i]))
          value = value * 8 + ((*status)[i++] - '0');
        return static_cast<mode_t>(value & 0777);
      }
    }
    return static_cast<mode_t>(022);
  }();
  return mask;
}

}  // namespace

namespace {

// Opened without blocking: a FIFO or device named like a track or settings file would
// otherwise hold the caller in open() until someone writes to it. Only a regular file is
// read: -1 for anything else.
int OpenRegularFile(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.modified_s = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  stamp.changed_s = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  stamp.changed_ns = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  return stamp;
}

// Reads the rest of an open file and closes it; nullopt on a read error or past max_bytes.
std::optional<std::string> ReadOpenFile(int fd, const struct stat& st, std::size_t max_bytes) {
  std::string data;
  if (st.st_size > 0) {
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
    data.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t max_bytes) {
  struct stat st {};
  const int fd = OpenRegularFile(path, st);
  if (fd < 0) return std::nullopt;
  return ReadOpenFile(fd, st, max_bytes);
}

std::optional<FileStamp> CurrentFileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return StampOf(st);
}

StampedRead ReadWholeFileUnlessUnchanged(const std::string& path, std::size_t max_bytes, const FileStamp* known) {
  StampedRead result;
  struct stat st {};
  const int fd = OpenRegularFile(path, st);
  if (fd < 0) return result;
  // Stamped before reading: a change made while we read moves the stamp on, so the next
  // read sees a stamp other than the one kept with these bytes and reads again.
  result.stamp = StampOf(st);
  if (known != nullptr && *known == result.stamp) {
    ::close(fd);
    result.unchanged = true;
    return result;
  }
  result.bytes = ReadOpenFile(fd, st, max_bytes);
  return result;
}

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t count) {
  struct stat st {};
  const int fd = OpenRegularFile(path, st);
  if (fd < 0) return std::nullopt;
  std::string head(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, head.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head.resize(got);
  return head;
}

namespace {

struct ReplacedObservers {
  std::mutex mutex;
  std::vector<void (*)(const std::string&)> notes;
};

ReplacedObservers& Observers() {
  static ReplacedObservers observers;
  return observers;
}

void NoteReplaced(const std::string& path) {
  std::vector<void (*)(const std::string&)> notes;
  {
    std::lock_guard lock(Observers().mutex);
    notes = Observers().notes;
  }
  for (const auto note : notes) note(path);
}

}  // namespace

void AddFileReplacedObserver(void (*note)(const std::string& path)) {
  std::lock_guard lock(Observers().mutex);
  Observers().notes.push_back(note);
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, bool sync) {
  return WriteFileAtomicStreamed(
      path, [bytes](const ByteWriter& write) { return write(bytes); }, sync);
}

bool WriteFileAtomicStreamed(const std::string& path, const std::function<bool(const ByteWriter& write)>& produce,
                             bool sync) {
  if (path.empty() || path.back() == '/') return false;
  const std::string folder = FolderOfPath(path, ".");
  // Noted first: a kill between the temporary's creation and its rename leaves it where the
  // next start looks.
  NoteWriteFolder(folder);
  std::string tmpl = folder + "/" + std::string(kAtomicTempPrefix) + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // An existing file keeps its permissions; a new one gets what a plain file would get
  // (rw for the user, group and others, less the umask).
  struct stat old {};
  const bool had_file = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  ::fchmod(fd, had_file ? (old.st_mode & 07777) : (0666 & ~ProcessUmask()));
  // Small pieces gather in a buffer, so a file of many short records is not a write each.
  constexpr std::size_t kBufferBytes = 1 << 16;
  std::string pending;
  bool write_failed = false;
  const ByteWriter write = [&](std::string_view bytes) {
    if (write_failed) return false;
    if (pending.size() + bytes.size() <= kBufferBytes) {
      pending.append(bytes);
      return true;
    }
    write_failed = !WriteAll(fd, pending) || !WriteAll(fd, bytes);
    pending.clear();
    return !write_failed;
  };
  bool ok = produce(write) && !write_failed && WriteAll(fd, pending);
  if (ok && sync) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    return false;
  }
  NoteReplaced(path);
  if (sync) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

bool MakeDirectoryPath(std::string_view path) {
  std::string normal(path);
  for (char& c : normal) {
    if (c == '\\') c = '/';
  }
  if (normal.empty()) return false;
  std::string prefix;
  const bool absolute = normal.front() == '/';
  if (absolute) prefix = "/";
  for (const std::string_view part : SplitView(normal, "/")) {
    if (part.empty()) continue;
    prefix += part;
    ::mkdir(prefix.c_str(), 0777);  // an existing level is fine
    prefix += '/';
  }
  return FolderExists(normal);
}

bool MayReplaceFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  return ::access(path.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileHoldsData(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

PathKind KindOfPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A dangling link still names something; only a name that is not there at all is missing.
    struct stat link {};
    if ((errno == ENOENT || errno == ENOTDIR) && ::lstat(path.c_str(), &link) != 0) return PathKind::kMissing;
    return PathKind::kOther;
  }
  return S_ISREG(st.st_mode) ? PathKind::kRegularFile : PathKind::kOther;
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) {
    NoteReplaced(path);
    return true;
  }
  struct stat st {};
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

namespace {
std::mutex g_temp_mutex;
std::string g_temp_folder;
std::atomic<pid_t> g_temp_owner{0};  // read without the lock: a forked child must not wait for it
bool g_temp_removed = false;

std::vector<void (*)()>& TempFolderWaits() {
  static auto* waits = new std::vector<void (*)()>();  // outlives the exit handlers
  return *waits;
}

void RemoveTempFolder() { RemovePrivateTempFolder(); }
}  // namespace

std::string TempRoot() {
  const char* base = std::getenv("TMPDIR");
  return base && *base ? std::string(base) : std::string("/tmp");
}

const std::string& PrivateTempFolder() {
  std::lock_guard lock(g_temp_mutex);
  if (g_temp_folder.empty()) {
    std::string tmpl = TempRoot() + "/" + std::string(kPrivateTempPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(tmpl.data()) != nullptr) {
      g_temp_folder = tmpl;
      g_temp_owner = ::getpid();
      std::atexit(RemoveTempFolder);
    }
  }
  return g_temp_folder;
}

void WaitBeforeTempFolderRemoval(void (*wait)()) {
  std::lock_guard lock(g_temp_mutex);
  std::vector<void (*)()>& waits = TempFolderWaits();
  if (wait != nullptr && std::find(waits.begin(), waits.end(), wait) == waits.end()) waits.push_back(wait);
}

void RemovePrivateTempFolder() {
  // A forked child that exits normally runs the same exit handlers: only the process that
  // made the folder removes it (and a child never takes the lock a parent's thread may hold).
  if (::getpid() != g_temp_owner.load()) return;
  std::vector<void (*)()> waits;
  {
    std::lock_guard lock(g_temp_mutex);
    if (g_temp_folder.empty() || g_temp_removed) return;
    waits = TempFolderWaits();
  }
  // Work still writing into the folder ends first; it may take the lock itself.
  for (void (*wait)() : waits) wait();
  std::lock_guard lock(g_temp_mutex);
  if (g_temp_folder.empty() || g_temp_removed) return;
  std::error_code ec;
  std::filesystem::remove_all(g_temp_folder, ec);
  g_temp_removed = true;
}

std::string MakePrivateTempFile(std::string_view suffix) {
  const std::string& folder = PrivateTempFolder();
  if (folder.empty()) return {};
  std::string tmpl = folder + "/XXXXXX" + std::string(suffix);
  const int fd = ::mkostemps(tmpl.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  return tmpl;
}

}  // namespace vantorel
