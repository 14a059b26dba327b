#include "uninstall/user_folders.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/text.h"
#include "uninstall/uninstall_paths.h"

namespace vantorel {

namespace {

// An absolute folder of the environment as written, without its trailing slashes; its ".."
// are left for ResolvedPath, which takes them after the links before them as the kernel does.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return WithoutTrailingSlash(value);
}

// The folder of an XDG base-directory variable: its absolute value resolved, else `fallback`.
// A value that is set but cannot be resolved gives none: that folder is not guessed at.
std::string BaseFolder(const char* name, const std::string& fallback) {
  const std::string written = AbsoluteEnv(name);
  if (written.empty()) return fallback;
  return ResolvedPath(written).value_or("");
}

std::string AccountHome() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
    return WithoutTrailingSlash(pw->pw_dir);
  }
  return {};
}

}  // namespace

std::string DesktopFromUserDirs(std::string_view user_dirs_text, const std::string& home) {
  const std::string fallback = home.empty() ? std::string() : home + "/Desktop";
  for (std::string_view line : SplitView(user_dirs_text, "\n")) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimView(line);
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    if (!line.starts_with(kKey)) continue;
    std::string_view value = line.substr(kKey.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    std::string path;
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      if (home.empty()) continue;
      path = home + std::string(value.substr(5));
    } else if (value.starts_with("/")) {
      path = std::string(value);
    } else {
      continue;
    }
    return WithoutTrailingSlash(path);
  }
  return fallback;
}

UserFolders UserFoldersFromEnvironment() {
  UserFolders folders;
  const std::string account_home = AccountHome();
  folders.home = AbsoluteEnv("HOME");
  if (folders.home.empty()) folders.home = account_home;
  if (account_home != folders.home) folders.account_home = account_home;
  // The folders below the home are where the kernel's lookup of it ends: links first, then "..".
  const std::string home = folders.home.empty() ? std::string() : ResolvedPath(folders.home).value_or("");
  const std::string data_home = BaseFolder("XDG_DATA_HOME", home.empty() ? std::string() : home + "/.local/share");
  const std::string config_home = BaseFolder("XDG_CONFIG_HOME", home.empty() ? std::string() : home + "/.config");
  if (!data_home.empty()) folders.applications = JoinPath(data_home, "applications");
  std::string user_dirs;
  if (!config_home.empty())
    user_dirs = ReadWholeFile(JoinPath(config_home, "user-dirs.dirs"), kMaxUserDirsBytes).value_or("");
  const std::string desktop = DesktopFromUserDirs(user_dirs, home);
  if (!desktop.empty()) folders.desktop = ResolvedPath(desktop).value_or("");
  return folders;
}

}  // namespace vantorel
