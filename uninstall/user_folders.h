#pragma once
// The user's folders the uninstaller touches besides the installation folder: the home folder
// (never removed), the applications menu (where an installer puts the program's menu group)
// and the desktop (where it puts the program's link), found the freedesktop.org way.
#include <string>
#include <string_view>

namespace vantorel {

struct UserFolders {
  // Absolute and as written, without a trailing "/": links and ".." are left in, for the links
  // on the way to the home are guarded too (HomeGuards resolves them). Empty when unknown.
  std::string home;
  // Links and ".." resolved as the kernel resolves them; empty when unknown.
  std::string applications;  // $XDG_DATA_HOME/applications, by default ~/.local/share/applications
  std::string desktop;       // XDG_DESKTOP_DIR of user-dirs.dirs, by default ~/Desktop
  // The home the password database gives the user, written as there, when HOME names another
  // folder: it is guarded as the home is. Empty otherwise.
  std::string account_home;
};

// From HOME (else the password database), XDG_DATA_HOME, XDG_CONFIG_HOME and the
// user-dirs.dirs file. Relative XDG values are ignored, as the XDG base-directory rules require;
// an absolute one that cannot be resolved (see ResolvedPath) leaves its folder unknown.
UserFolders UserFoldersFromEnvironment();

// The desktop folder named by the text of a user-dirs.dirs file ("$HOME/..." or an absolute
// path in double quotes), as written there without its trailing "/"; `home` + "/Desktop" when
// the file names none.
std::string DesktopFromUserDirs(std::string_view user_dirs_text, const std::string& home);

}  // namespace vantorel
