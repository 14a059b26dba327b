#pragma once
// The program settings window as the main window opens it: it copies the main menu's captions,
// which are in the chosen language by then.
#include <QMainWindow>
#include <memory>

#include "app/ui/main_menu.h"
#include "app/ui/program_settings_window.h"
#include "state/ui/window_texts.h"

namespace vantorel {

struct ProgramSettingsUnderTest {
  ProgramSettingsUnderTest() {
    menu.AddTexts(menu_texts);
    menu_texts_applied = menu_texts.Apply();
    window = std::make_unique<ProgramSettingsWindow>(menu, ProgramSettingsHooks{}, nullptr);
    window->OnProgramSettingsWindowCreated(nullptr);
  }

  QMainWindow main;
  MainMenu menu{&main};
  WindowTexts menu_texts;
  bool menu_texts_applied = false;  // whether a language file's texts reached the menu
  std::unique_ptr<ProgramSettingsWindow> window;
};

}  // namespace vantorel
