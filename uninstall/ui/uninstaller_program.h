#pragma once
// The entries of the two uninstall programs. Each shows its one window and returns 0 when it
// is gone, whatever happened.
#include <span>

namespace vantorel {

// Set to "1", the uninstaller runs unattended: it confirms at once, answers its boxes with
// their default button without showing them and ends when done (a scripted removal).
inline constexpr const char* kUnattendedUninstallVariable = "VANTOREL_UNINSTALL_UNATTENDED";

// Uninstaller: argument 1 is the installation folder; further arguments are ignored.
int UninstallerMain(int argc, char** argv);

// "UninstallLauncher": `uninstaller` is the uninstaller program's bytes. Reads no argument.
int LauncherMain(int argc, char** argv, std::span<const unsigned char> uninstaller);

}  // namespace vantorel
