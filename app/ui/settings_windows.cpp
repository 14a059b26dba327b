/*
 * Opens the settings windows modally over the main window and connects their main-menu items. Each
 * command runs its window through MainWindow::RunModalFromMenu with that item's key, except the
 * label command, which passes an empty key. The program settings window gets hooks that call back
 * into these same commands, so its buttons do what the menu items do.
 */
#include "app/ui/settings_windows.h"

#include <string>

#include "app/main_commands.h"
#include "app/settings_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "app/ui/program_settings_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/menu_style.h"
#include "state/modal_window.h"
#include "windows/ui/capture_settings_window.h"
#include "windows/ui/label_settings_window.h"
#include "windows/ui/terrain_method_window.h"
#include "windows/ui/view_mode_window.h"

namespace vantorel {

void OnMainMenuViewModeSettings(MainWindow& window) {
  PrepareViewModeSettings();
  window.RunModalFromMenu("main.menu.setting.view.setting", [&window] { RunViewModeWindow(&window); });
}

void OnLabelMenuModify(MainWindow& window, int label) {
  PrepareLabelSettings(label);
  MapArea& area = window.Area();
  OverlayLabelAccess labels;
  // The label window reaches the overlay labels only through these two functions; the colour
  // arrives unsigned and is stored as a signed 32-bit value.
  labels.get = [&area](int index) { return area.OverlayLabelLook(index); };
  labels.set = [&area](int index, std::uint32_t colour, int font_size) {
    area.SetOverlayLabelLook(index, static_cast<std::int32_t>(colour), font_size);
  };
  // The label pop-ups keep their items enabled while the window is up.
  window.RunModalFromMenu("", [&] { RunLabelSettingsWindow(labels, &window); });
  // Runs once the modal window has returned, whatever the user did in it.
  area.LayoutOverlayLabels();
}

void OnMainMenuCaptureSettings(MainWindow& window) {
  window.RunModalFromMenu("main.menu.tool.catch.setting", [&window] { RunCaptureSettingsWindow(&window); });
}

void OnMainMenuMoreSettings(MainWindow& window) {
  // The hooks capture `window` by reference, so they stay valid only while the main window lives;
  // ProgramSettingsWindow takes its own copy of them.
  ProgramSettingsHooks hooks;
  hooks.view_mode_settings = [&window] { OnMainMenuViewModeSettings(window); };
  hooks.draw_grid_now = OnMainMenuDrawGridNow;
  // Runs under its own ModalWindowScope with no menu key rather than through RunModalFromMenu.
  hooks.terrain_method = [&window] {
    // Over the main window, the minimap hidden meanwhile; no menu item of its own.
    ModalWindowScope scope(nullptr);
    RunTerrainMethodWindow(&window);
  };
  hooks.apply_menu_style = [&window] { ApplyMenuStyle(RegisteredMenuBar(MenuBarOwner::kMain), false); };
  window.RunModalFromMenu("main.menu.setting.other",
                          [&window, &hooks] { RunProgramSettingsWindow(window.Menu(), hooks, &window); });
}

void ConnectSettingsWindows(MainWindow& window) {
  MainMenu& menu = window.Menu();
  menu.Connect("main.menu.tool.catch.setting", [&window] { OnMainMenuCaptureSettings(window); });
  menu.Connect("main.menu.setting.other", [&window] { OnMainMenuMoreSettings(window); });
  menu.Connect("main.menu.setting.view.setting", [&window] { OnMainMenuViewModeSettings(window); });
  // Label indexes 0 to 2 go to the commands, while the menu keys are numbered 1 to 3, as in
  // "main.menu.rightclick.label1.modify".
  for (int label = 0; label < 3; ++label) {
    menu.Connect("main.menu.rightclick.label" + std::to_string(label + 1) + ".modify",
                 [&window, label] { OnLabelMenuModify(window, label); });
  }
}

}  // namespace vantorel
