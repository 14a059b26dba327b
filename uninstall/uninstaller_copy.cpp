#include "uninstall/uninstaller_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/program_folder.h"
#include "uninstall/uninstall_paths.h"

namespace vantorel {

namespace {

namespace fs = std::filesystem;

// The folder as the kernel reaches it (a relative one from the working folder), else as
// written: what cannot be resolved is compared by its text.
std::string ResolvedOrWritten(const std::string& folder) {
  std::error_code ec;
  const std::string absolute = fs::absolute(fs::path(folder), ec).string();
  if (ec) return WithoutTrailingSlash(fs::path(folder).lexically_normal().string());
  return ResolvedPath(absolute).value_or(WithoutTrailingSlash(fs::path(absolute).lexically_normal().string()));
}

bool WriteAll(int fd, std::span<const unsigned char> bytes, const std::atomic<bool>* cancel) {
  // In pieces, so a cancel does not wait for the whole program to be written.
  constexpr std::size_t kPiece = 1 << 20;
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (cancel != nullptr && cancel->load()) return false;
    const std::size_t piece = std::min(kPiece, bytes.size() - done);
    const ssize_t n = ::write(fd, bytes.data() + done, piece);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

struct PathListVariable {
  std::string_view name;
  std::string_view separators;
};

// What would make the copy load code, plug-ins or fonts from somewhere else than the system.
constexpr std::array<PathListVariable, 11> kLoadPaths = {{
    {"LD_LIBRARY_PATH", ":;"},
    {"LD_PRELOAD", ": "},
    {"LD_AUDIT", ":"},
    {"QT_PLUGIN_PATH", ":"},
    {"QT_QPA_PLATFORM_PLUGIN_PATH", ":"},
    {"QT_QPA_FONTDIR", ":"},
    {"QML2_IMPORT_PATH", ":"},
    {"FONTCONFIG_FILE", ""},
    {"FONTCONFIG_PATH", ":"},
    {"GCONV_PATH", ":"},
    {"LOCPATH", ":"},
}};

std::string FilteredValue(std::string_view value, std::string_view separators, const std::string& folder) {
  std::string kept;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t end = separators.empty() ? value.size() : value.find_first_of(separators, start);
    if (end == std::string_view::npos) end = value.size();
    const std::string entry(value.substr(start, end - start));
    // Kept only when both its text and the folder it leads to lie outside; one that cannot be
    // resolved cannot be told to lie outside.
    const std::optional<std::string> resolved = ResolvedPath(entry);
    if (!entry.empty() && entry.front() == '/' && resolved && !IsSameOrInside(*resolved, folder) &&
        !IsSameOrInside(fs::path(entry).lexically_normal().string(), folder)) {
      if (!kept.empty()) kept += separators.empty() ? ' ' : separators.front();
      kept += entry;
    }
    start = end + 1;
  }
  return kept;
}

}  // namespace

std::string CopyBaseFolder(const std::string& install_folder) {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && tmpdir[0] == '/') {
    const std::optional<std::string> base = ResolvedPath(tmpdir);
    struct stat st {};
    if (base && !IsSameOrInside(*base, ResolvedOrWritten(install_folder)) && ::stat(base->c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
      return *base;
    }
  }
  return "/tmp";
}

std::optional<UninstallerCopy> WriteUninstallerCopy(std::span<const unsigned char> bytes, const std::string& base,
                                                    const std::atomic<bool>* cancel) {
  std::string pattern = JoinPath(base, std::string(kUninstallerCopyPrefix) + "XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;  // mode 0700
  UninstallerCopy copy{pattern, JoinPath(pattern, kUninstallerCopyName)};
  const int fd = ::open(copy.program.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) {
    ::rmdir(copy.folder.c_str());
    return std::nullopt;
  }
  bool ok = WriteAll(fd, bytes, cancel);
  // The umask may have taken the execute bit.
  if (ok) ok = ::fchmod(fd, 0700) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    RemoveUninstallerCopy(copy);
    return std::nullopt;
  }
  return copy;
}

void RemoveUninstallerCopy(const UninstallerCopy& copy) {
  ::unlink(copy.program.c_str());
  ::rmdir(copy.folder.c_str());
}

std::vector<std::string> CopyEnvironment(const char* const* environment, const std::string& install_folder) {
  std::vector<std::string> result;
  if (environment == nullptr) return result;
  const std::string folder = ResolvedOrWritten(install_folder);
  for (const char* const* entry = environment; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const PathListVariable* list = nullptr;
    for (const PathListVariable& variable : kLoadPaths) {
      if (variable.name == name) list = &variable;
    }
    if (list == nullptr || equals == std::string_view::npos) {
      result.emplace_back(text);
      continue;
    }
    const std::string kept = FilteredValue(text.substr(equals + 1), list->separators, folder);
    if (!kept.empty()) result.push_back(std::string(name) + "=" + kept);
  }
  return result;
}

bool StartUninstallerCopy(const UninstallerCopy& copy, const std::string& install_folder,
                          const std::vector<std::string>& environment) {
  std::vector<std::string> args = {copy.program, install_folder};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  // Not from inside the folder it is going to remove, and not ended with the launcher's terminal.
  posix_spawn_file_actions_addchdir_np(&actions, "/");
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

  int error = 0;
  // Another process may still hold the fresh file open for writing for a moment (a fork in
  // between): the kernel then refuses to run it for that moment.
  for (int attempt = 0; attempt < 50; ++attempt) {
    pid_t pid = 0;
    error = posix_spawn(&pid, copy.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    if (error != ETXTBSY) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0;
}

bool RemoveOwnUninstallerCopy(const std::string& own_program) {
  if (NameOfPath(own_program) != kUninstallerCopyName) return false;
  const std::string folder = FolderOfPath(own_program, "");
  if (!NameOfPath(folder).starts_with(kUninstallerCopyPrefix)) return false;
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if (::lstat(own_program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Only the program itself: a folder holding anything else is not the launcher's.
  std::error_code ec;
  std::size_t entries = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) ++entries;
  if (ec || entries != 1) return false;
  return ::unlink(own_program.c_str()) == 0 && ::rmdir(folder.c_str()) == 0;
}

}  // namespace vantorel
