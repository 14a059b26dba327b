#pragma once
// What the uninstaller is going to remove, worked out and checked before anything is touched:
// the installation folder given as argument 1 and "uninstall.ini" [Info] in it.
//
// Nothing outside the installation folder is ever removed. The folder must hold
// "uninstall.ini" and may be neither "/", the home folder or a folder holding it, nor a system
// folder or anything inside one; "InstallDir" must be that folder or a folder inside it;
// "MenuGroupName" must be one name in the applications menu; "LinkFileName" must lie directly
// in the desktop folder. Anything else is refused before the first removal.
#include <string>
#include <string_view>
#include <vector>

#include "uninstall/user_folders.h"

namespace vantorel {

inline constexpr const char* kUninstallIniName = "uninstall.ini";

enum class UninstallRefusal {
  kNone,
  kNoArgument,         // no installation folder on the command line
  kNotAnInstallation,  // not a folder, or no "uninstall.ini" in it
  kProtectedFolder,    // "/", the home folder (or one holding it), a system folder
  kInstallDirOutside,  // "InstallDir" outside the installation folder
  kBadMenuGroup,       // "MenuGroupName" not a single name, or no applications folder known
  kBadLinkFile,        // "LinkFileName" not directly in the desktop folder
};

struct UninstallPlan {
  std::string install_folder;       // argument 1 with links resolved; removed last
  std::string search_folder;        // "InstallDir" when given, else install_folder
  std::string applications_folder;  // the removal of the menu group stays inside it
  std::string menu_group_folder;    // empty: no menu group to remove
  std::string desktop_folder;       // the removal of the link stays inside it
  std::string link_file;            // empty: no desktop link to remove
};

struct PlanResult {
  UninstallRefusal refusal = UninstallRefusal::kNone;
  UninstallPlan plan;
};

// `arguments` are the command-line arguments after the program name.
PlanResult MakeUninstallPlan(const std::vector<std::string>& arguments, const UserFolders& user);

// True for a folder the uninstaller must never remove. `folder` and `home` are absolute paths
// with links resolved.
bool IsProtectedFolder(const std::string& folder, const std::string& home);

// The fixed text of the box that ends the program instead of uninstalling.
std::string RefusalText(UninstallRefusal refusal);
inline constexpr const char* kUninstallFailedCaption = "卸载失败";

// Number of characters of a UTF-8 text (the length rules of "uninstall.ini" count characters).
std::size_t Utf8Length(std::string_view text);

}  // namespace vantorel
