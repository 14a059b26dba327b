#pragma once
// The main window's commands that open the folder search window ("&A.打开所有路径文件") and the
// language window ("&L.更改语言"), and the language window's appliers for the other open windows.
#include <functional>
#include <vector>

namespace vantorel {

class MainWindow;

// Connects both menu items and the open-file hook of the folder search.
void ConnectFolderSearchAndLanguageCommands(MainWindow& window);

// What a saved language is applied to besides the language window, in order: the main window,
// then the fault notice, the cyclone information, about and minimap windows where they are open.
std::vector<std::function<void()>> OpenWindowLanguageAppliers(MainWindow& window);

// "&L.更改语言": the language window, modal over the main window.
void OnMainMenuChangeLanguage(MainWindow& window);

}  // namespace vantorel
