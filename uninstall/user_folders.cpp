#include "uninstall/user_folders.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/text.h"

namespace vantorel {

namespace {

// A folder text without its trailing slashes ("/" stays "/").
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return WithoutTrailingSlash(std::filesystem::path(value).lexically_normal().string());
}

std::string AccountHome() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
    return WithoutTrailingSlash(std::filesystem::path(pw->pw_dir).lexically_normal().string());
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
    return WithoutTrailingSlash(std::filesystem::path(path).lexically_normal().string());
  }
  return fallback;
}

UserFolders UserFoldersFromEnvironment() {
  UserFolders folders;
  const std::string account_home = AccountHome();
  folders.home = AbsoluteEnv("HOME");
  if (folders.home.empty()) folders.home = account_home;
  if (account_home != folders.home) folders.account_home = account_home;
  std::string data_home = AbsoluteEnv("XDG_DATA_HOME");
  if (data_home.empty() && !folders.home.empty()) data_home = folders.home + "/.local/share";
  if (!data_home.empty()) folders.applications = JoinPath(data_home, "applications");
  std::string config_home = AbsoluteEnv("XDG_CONFIG_HOME");
  if (config_home.empty() && !folders.home.empty()) config_home = folders.home + "/.config";
  std::string user_dirs;
  if (!config_home.empty()) user_dirs = ReadWholeFile(JoinPath(config_home, "user-dirs.dirs"), 1 << 16).value_or("");
  folders.desktop = DesktopFromUserDirs(user_dirs, folders.home);
  return folders;
}

}  // namespace vantorel
