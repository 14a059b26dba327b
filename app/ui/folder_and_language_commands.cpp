/*
 * Connects the File menu's open-all item and the Help menu's language item, and points the
 * folder-window hook of the open hooks at RunOpenFolderWindow. Changing the language runs the
 * language window modally from its menu item, with appliers that re-translate the main window and
 * whichever other windows are open. Each lambda holds the main window through a QPointer and does
 * nothing once that window is gone.
 */
#include "app/ui/folder_and_language_commands.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "app/open_files.h"
#include "app/ui/about_window.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "windows/ui/cyclone_info_window.h"
#include "windows/ui/language_window.h"
#include "windows/ui/open_folder_window.h"

namespace vantorel {

namespace {

// Runs `apply` on every open window of type W.
template <typename W>
std::function<void()> ApplyToOpen(void (W::*apply)()) {
  // Open windows are found when the applier runs, not when the list is built, so windows opened in
  // between are reached too; qobject_cast skips every other widget type.
  return [apply] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (W* window = qobject_cast<W*>(widget)) (window->*apply)();
    }
  };
}

}  // namespace

std::vector<std::function<void()>> OpenWindowLanguageAppliers(MainWindow& window) {
  QPointer<MainWindow> main(&window);
  return {
      [main] {
        if (main) main->ApplyMainWindowLanguage();
      },
      ApplyToOpen(&FaultNoticeWindow::ApplyFaultNoticeWindowLanguage),
      [] { ApplyCycloneInfoWindowLanguage(); },  // does nothing while that window is closed
      ApplyToOpen(&AboutWindow::ApplyAboutWindowLanguage),
      [main] {
        // Loaded with the main window and only hidden while the language window is up.
        if (main && main->Area().Minimap() != nullptr) main->Area().Minimap()->ApplyMinimapWindowLanguage();
      },
  };
}

void OnMainMenuChangeLanguage(MainWindow& window) {
  QPointer<MainWindow> main(&window);
  // The language window gets a fresh applier list, built from the main window at the moment the
  // item is chosen.
  window.RunModalFromMenu("main.menu.help.language", [main] {
    if (main) RunLanguageWindow(main, OpenWindowLanguageAppliers(*main));
  });
}

void ConnectFolderSearchAndLanguageCommands(MainWindow& window) {
  QPointer<MainWindow> main(&window);
  OpenHooks().show_open_folder_window = [main] { RunOpenFolderWindow(main); };
  window.Menu().Connect("main.menu.file.open_all", OnMainMenuOpenAllTrackFiles);
  window.Menu().Connect("main.menu.help.language", [main] {
    if (main) OnMainMenuChangeLanguage(*main);
  });
}

}  // namespace vantorel
