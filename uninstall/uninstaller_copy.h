#pragma once
// The launcher's side of uninstalling: a program cannot remove the folder it runs from, so the
// launcher writes the uninstaller it carries into a private temporary folder, starts that copy
// for the installation folder and ends. The copy removes its own file and folder when it ends.
#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// The copy's folder is "<temporary folder>/uninstall-vantorel-XXXXXX": a prefix of its own,
// so the main program's clean-up of its stale "vantorel-*" folders never takes a running copy.
inline constexpr std::string_view kUninstallerCopyPrefix = "uninstall-vantorel-";
inline constexpr std::string_view kUninstallerCopyName = "Uninstaller";

struct UninstallerCopy {
  std::string folder;   // the private folder (mode 0700)
  std::string program;  // folder + "/Uninstaller" (mode 0700)
};

// The folder the copy goes to: TMPDIR when it is an absolute folder outside the installation
// folder (the copy must outlive that folder), else "/tmp".
std::string CopyBaseFolder(const std::string& install_folder);

// Makes the private folder under `base` and writes `bytes` into it as the program, unchanged.
// Nothing is left behind on failure or when `cancel` is set during the write.
std::optional<UninstallerCopy> WriteUninstallerCopy(std::span<const unsigned char> bytes, const std::string& base,
                                                    const std::atomic<bool>* cancel = nullptr);

// Removes the copy's program and folder (when the copy was never started).
void RemoveUninstallerCopy(const UninstallerCopy& copy);

// The environment for the copy: the entries of the variables that make a program load
// libraries, plug-ins or a font configuration ("LD_LIBRARY_PATH", "QT_PLUGIN_PATH",
// "FONTCONFIG_FILE", ...) that lie inside the installation folder, or are relative, are
// dropped, so the copy loads nothing from the folder it removes. Other variables pass as they are.
std::vector<std::string> CopyEnvironment(const char* const* environment, const std::string& install_folder);

// Starts the copy with the installation folder as its only argument (an argument vector: blanks
// and quotes pass as they are), in a session of its own, from "/", without waiting for it.
bool StartUninstallerCopy(const UninstallerCopy& copy, const std::string& install_folder,
                          const std::vector<std::string>& environment);

// For the uninstaller at its end: when `own_program` is a copy the launcher made (its folder
// name has the copy prefix, is owned by this user and holds nothing else), removes the program
// and the folder. Returns whether it did.
bool RemoveOwnUninstallerCopy(const std::string& own_program);

}  // namespace vantorel
