#include "uninstall/ui/uninstaller_program.h"

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scripted_services.h"
#include "platform/ui/qt_services.h"
#include "uninstall/ui/launcher_window.h"
#include "uninstall/ui/uninstaller_window.h"
#include "uninstall/uninstaller_copy.h"
#include "uninstall/user_folders.h"

namespace vantorel {

namespace {

std::string OwnProgram() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The toolkit gets the program name only: an installation folder named "-style" or
// "-platform" is an argument for us, not for it.
struct ToolkitArguments {
  explicit ToolkitArguments(char* program) : argv{program, nullptr} {}
  int argc = 1;
  char* argv[2];
};

char* ProgramName(int argc, char** argv, char* fallback) { return argc > 0 && argv[0] != nullptr ? argv[0] : fallback; }

}  // namespace

int UninstallerMain(int argc, char** argv) {
  // Read now: once the copy's file is removed the link names a deleted file.
  const std::string own_program = OwnProgram();
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  const char* unattended_value = std::getenv(kUnattendedUninstallVariable);
  const bool unattended = unattended_value != nullptr && std::strcmp(unattended_value, "1") == 0;

  {
    char name[] = "Uninstaller";
    ToolkitArguments toolkit(ProgramName(argc, argv, name));
    QApplication app(toolkit.argc, toolkit.argv);
    std::setlocale(LC_NUMERIC, "C");
    QtServices qt_services;
    ScriptedServices scripted;
    SetServices(unattended ? static_cast<Services*>(&scripted) : &qt_services);
    {
      UninstallerWindow window;
      qt_services.SetOwner(&window);
      window.SetUnattended(unattended);
      if (window.OnUninstallerWindowCreated(arguments, UserFoldersFromEnvironment())) {
        window.show();
        QApplication::exec();
      }
    }
    SetServices(nullptr);
  }
  // Linux lets a running program remove its own file: the launcher's copy leaves nothing behind.
  RemoveOwnUninstallerCopy(own_program);
  return 0;
}

int LauncherMain(int argc, char** argv, std::span<const unsigned char> uninstaller) {
  char name[] = "UninstallLauncher";
  ToolkitArguments toolkit(ProgramName(argc, argv, name));
  QApplication app(toolkit.argc, toolkit.argv);
  std::setlocale(LC_NUMERIC, "C");
  QtServices services;
  SetServices(&services);
  {
    LauncherWindow window(uninstaller);
    services.SetOwner(&window);
    window.OnLauncherWindowCreated();
    window.show();
    QApplication::exec();
  }
  SetServices(nullptr);
  return 0;
}

}  // namespace vantorel
