// "UninstallLauncher": sits in the installation folder and starts the uninstaller it carries.
#include <cstddef>
#include <cstdint>

#include "uninstall/ui/uninstaller_program.h"

// The uninstaller's bytes and their count, put in at build time (uninstaller_blob.cpp).
extern "C" const unsigned char vantorel_uninstaller_bytes[];
extern "C" const std::uint64_t vantorel_uninstaller_size;

int main(int argc, char** argv) {
  return vantorel::LauncherMain(argc, argv,
                                {vantorel_uninstaller_bytes, static_cast<std::size_t>(vantorel_uninstaller_size)});
}
