#pragma once
// What the uninstaller is going to remove, worked out and checked before anything is touched:
// the installation folder given as argument 1 and "uninstall.ini" [Info] in it.
//
// Nothing outside the installation folder is ever removed. The folder must hold
// "uninstall.ini" and may be neither a system folder (see IsSystemFolder), the home folder, a
// folder holding it or holding a link on the way to it; "InstallDir" must be that folder or a
// folder inside it; "MenuGroupName" must be one name in the applications menu, naming a
// folder or a link if anything; "LinkFileName" must be a ".desktop" file or a link directly in
// the desktop folder. Neither of those two folders may be a system folder. Anything else is
// refused before the first removal.
//
// The installation folder, the applications folder and the desktop folder are pinned as they
// stand when checked, and "uninstall.ini" is read through the pinned installation folder: the
// run removes only what the pins hold, however long the window stands open in between.
#include <string>
#include <string_view>
#include <vector>

#include "uninstall/tree_removal.h"
#include "uninstall/user_folders.h"

namespace vantorel {

inline constexpr const char* kUninstallIniName = "uninstall.ini";

enum class UninstallRefusal {
  kNone,
  kNoArgument,         // no installation folder on the command line
  kNotAnInstallation,  // not a folder, or no "uninstall.ini" in it
  kProtectedFolder,    // "/", the home folder (or one holding it), a system folder
  kInstallDirOutside,  // "InstallDir" outside the installation folder
  kBadMenuGroup,       // "MenuGroupName" not a single name or names a file; no or a system applications folder
  kBadLinkFile,        // "LinkFileName" no ".desktop" file directly in the desktop folder, or a system one
};

struct UninstallPlan {
  std::string install_folder;       // argument 1 with links resolved; removed last
  std::string search_folder;        // "InstallDir" when given, else install_folder
  std::string applications_folder;  // the removal of the menu group stays inside it
  std::string menu_group_folder;    // empty: no menu group to remove
  std::string desktop_folder;       // the removal of the link stays inside it
  std::string link_file;            // empty: no desktop link to remove
  // The folders above as they stood when checked (no pin, or -1 in it: nothing was there).
  PinnedEntry install_pin;
  PinnedEntry applications_pin;
  PinnedEntry desktop_pin;
};

struct PlanResult {
  UninstallRefusal refusal = UninstallRefusal::kNone;
  UninstallPlan plan;
};

// `arguments` are the command-line arguments after the program name.
PlanResult MakeUninstallPlan(const std::vector<std::string>& arguments, const UserFolders& user);

// True for "/", every folder directly under it (no program is installed as one: "/home",
// "/opt", "/tmp", ...), and the system folders ("/usr", "/etc", "/lib*", ...) with everything
// inside them. `folder` is an absolute path with links resolved.
bool IsSystemFolder(const std::string& folder);

// True for a system folder, and for `home` and every folder holding it. `folder` and `home` are
// absolute paths with links resolved.
bool IsProtectedFolder(const std::string& folder, const std::string& home);

// The folders, resolved as the kernel resolves them, whose removal would take the home written
// as `home` (absolute, links and ".." not resolved) with it: each folder where its lookup
// turned (see LookUpPath), then the folder each part of the written path leads to and last the
// home itself, for a link on the way is removed with the folder holding it. An installation
// folder may be none of them nor hold one.
std::vector<std::string> HomeGuards(const std::string& home);

// The fixed text of the box that ends the program instead of uninstalling.
std::string RefusalText(UninstallRefusal refusal);
inline constexpr const char* kUninstallFailedCaption = "卸载失败";

// Number of characters of a UTF-8 text (the length rules of "uninstall.ini" count characters).
std::size_t Utf8Length(std::string_view text);

}  // namespace vantorel
