#include "uninstall/uninstall_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <array>
#include <cerrno>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ini_profile.h"
#include "platform/program_folder.h"
#include "platform/text.h"
#include "uninstall/uninstall_paths.h"

namespace vantorel {

namespace {

namespace fs = std::filesystem;

// The path as the kernel resolves it; "" when it cannot be resolved.
std::string Resolved(const std::string& path) { return ResolvedPath(path).value_or(""); }

bool IsSingleName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

std::string InfoKey(const std::string& ini, std::string_view key) { return IniRead(ini, "Info", key, ""); }

// A desktop link here is a desktop entry: a name ending in ".desktop", with something before it.
bool IsDesktopEntryName(std::string_view name) {
  constexpr std::string_view kSuffix = ".desktop";
  return name.size() > kSuffix.size() && name.ends_with(kSuffix);
}

// Whether `name` in the pinned `folder` names nothing, or an entry of one of the kinds given
// (S_IFDIR, S_IFREG, ...; a link is looked at, not followed). Anything that cannot be looked at
// counts as neither. A folder that was not there holds nothing the run could remove.
bool IsAbsentOr(const PinnedEntry& folder, const std::string& name, std::initializer_list<mode_t> kinds) {
  if (*folder < 0) return true;
  struct stat st {};
  if (::fstatat(*folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  for (const mode_t kind : kinds) {
    if ((st.st_mode & S_IFMT) == kind) return true;
  }
  return false;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(c))) ++count;
  }
  return count;
}

bool IsSystemFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/' || folder.find('/', 1) == std::string::npos) return true;
  static constexpr std::array<const char*, 10> kSystem = {"/bin", "/boot", "/dev", "/etc", "/proc",
                                                          "/run", "/sbin", "/sys", "/usr", "/var"};
  for (const char* system : kSystem) {
    if (IsSameOrInside(folder, system)) return true;
  }
  // "/lib", "/lib32", "/lib64", "/libx32" and whatever else the system keeps as /lib*.
  const std::string_view top = std::string_view(folder).substr(1, folder.find('/', 1) - 1);
  return top.starts_with("lib");
}

bool IsProtectedFolder(const std::string& folder, const std::string& home) {
  if (IsSystemFolder(folder)) return true;
  // The home folder, and any folder holding it.
  return !home.empty() && IsSameOrInside(home, folder);
}

std::vector<std::string> HomeGuards(const std::string& home) {
  std::vector<std::string> guards;
  if (home.empty() || home.front() != '/') return guards;
  const std::string written = WithoutTrailingSlash(home);
  // Where the lookup of the whole home turned: a link met inside another link's target is no
  // part of the path as written.
  if (std::optional<PathLookup> lookup = LookUpPath(written)) guards = std::move(lookup->turns);
  // Each part as written: folding ".." first would take it from the wrong folder where a link
  // comes before it.
  for (std::size_t slash = written.find('/', 1); slash != std::string::npos; slash = written.find('/', slash + 1)) {
    guards.push_back(Resolved(written.substr(0, slash)));
  }
  guards.push_back(Resolved(written));
  std::erase(guards, std::string());
  return guards;
}

std::string RefusalText(UninstallRefusal refusal) {
  switch (refusal) {
    case UninstallRefusal::kNone:
      return {};
    case UninstallRefusal::kNoArgument:
      return "命令行错误，无法启动卸载。";
    case UninstallRefusal::kNotAnInstallation:
      return "卸载目录中没有卸载信息（uninstall.ini），无法卸载。";
    case UninstallRefusal::kProtectedFolder:
      return "卸载目录是系统目录或用户主目录，已拒绝卸载。";
    case UninstallRefusal::kInstallDirOutside:
      return "卸载信息中的安装目录不在卸载目录之内，已拒绝卸载。";
    case UninstallRefusal::kBadMenuGroup:
      return "卸载信息中的启动菜单组名称无效，已拒绝卸载。";
    case UninstallRefusal::kBadLinkFile:
      return "卸载信息中的桌面快捷方式无效，已拒绝卸载。";
  }
  return {};
}

PlanResult MakeUninstallPlan(const std::vector<std::string>& arguments, const UserFolders& user) {
  PlanResult result;
  auto refuse = [&result](UninstallRefusal why) {
    result.refusal = why;
    result.plan = {};
    return result;
  };
  if (arguments.empty() || arguments.front().empty()) return refuse(UninstallRefusal::kNoArgument);

  // Argument 1 as the folder it really is: a link to a folder counts as that folder.
  std::error_code ec;
  const fs::path install = fs::canonical(fs::path(arguments.front()), ec);
  if (ec) return refuse(UninstallRefusal::kNotAnInstallation);
  UninstallPlan& plan = result.plan;
  plan.install_folder = WithoutTrailingSlash(install.string());
  // Pinned as it is checked: the run removes this folder, never one put at its path later.
  plan.install_pin = PinEntry(plan.install_folder);
  struct stat st {};
  if (*plan.install_pin < 0 || ::fstat(*plan.install_pin, &st) != 0 || !S_ISDIR(st.st_mode)) {
    return refuse(UninstallRefusal::kNotAnInstallation);
  }
  if (IsSystemFolder(plan.install_folder)) return refuse(UninstallRefusal::kProtectedFolder);
  for (const std::string* home : {&user.home, &user.account_home}) {
    for (const std::string& guard : HomeGuards(*home)) {
      if (IsProtectedFolder(plan.install_folder, guard)) return refuse(UninstallRefusal::kProtectedFolder);
    }
  }
  // Through the pinned folder wherever it stands. Without /proc this finds nothing and the
  // folder is refused, never read by its name.
  const std::string ini = "/proc/self/fd/" + std::to_string(*plan.install_pin) + "/" + kUninstallIniName;
  if (::stat(ini.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return refuse(UninstallRefusal::kNotAnInstallation);

  // Every key is read now: the file goes with the folder long before the menu group and the
  // link are removed.
  const std::string install_dir = InfoKey(ini, "InstallDir");
  const std::string menu_group = InfoKey(ini, "MenuGroupName");
  const std::string link_file = InfoKey(ini, "LinkFileName");

  plan.search_folder = plan.install_folder;
  if (Utf8Length(install_dir) > 2) {
    const std::string folder = install_dir.front() == '/' ? Resolved(install_dir) : std::string();
    if (folder.empty() || !IsSameOrInside(folder, plan.install_folder)) {
      return refuse(UninstallRefusal::kInstallDirOutside);
    }
    plan.search_folder = folder;
  }

  if (!menu_group.empty()) {
    if (!IsSingleName(menu_group) || user.applications.empty()) return refuse(UninstallRefusal::kBadMenuGroup);
    plan.applications_folder = Resolved(user.applications);
    if (IsSystemFolder(plan.applications_folder)) return refuse(UninstallRefusal::kBadMenuGroup);
    plan.applications_pin = PinEntry(plan.applications_folder);
    plan.menu_group_folder = JoinPath(plan.applications_folder, menu_group);
    // A group is a folder; a link is removed as a link. A file there ("mimeapps.list") is not one.
    if (!IsAbsentOr(plan.applications_pin, menu_group, {S_IFDIR, S_IFLNK})) {
      return refuse(UninstallRefusal::kBadMenuGroup);
    }
  }

  if (Utf8Length(link_file) > 2) {
    if (link_file.front() != '/' || user.desktop.empty()) return refuse(UninstallRefusal::kBadLinkFile);
    const std::string name = NameOfPath(link_file);
    if (!IsSingleName(name) || !IsDesktopEntryName(name)) return refuse(UninstallRefusal::kBadLinkFile);
    // The folder of the link as the kernel reaches it; the link itself is never resolved.
    const std::string folder = Resolved(FolderOfPath(link_file, "/"));
    plan.desktop_folder = Resolved(user.desktop);
    if (folder.empty() || folder != plan.desktop_folder || IsSystemFolder(plan.desktop_folder)) {
      return refuse(UninstallRefusal::kBadLinkFile);
    }
    plan.desktop_pin = PinEntry(plan.desktop_folder);
    plan.link_file = JoinPath(plan.desktop_folder, name);
    if (!IsAbsentOr(plan.desktop_pin, name, {S_IFREG, S_IFLNK})) return refuse(UninstallRefusal::kBadLinkFile);
  }
  return result;
}

}  // namespace vantorel
