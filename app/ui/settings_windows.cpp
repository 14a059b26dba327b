#include "app/ui/settings_windows.h"

#include <string>

#include "app/settings_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/ui/map_area.h"
#include "windows/ui/label_settings_window.h"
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
  labels.get = [&area](int index) { return area.OverlayLabelLook(index); };
  labels.set = [&area](int index, std::uint32_t colour, int font_size) {
    area.SetOverlayLabelLook(index, static_cast<std::int32_t>(colour), font_size);
  };
  // The label pop-ups keep their items enabled while the window is up.
  window.RunModalFromMenu("", [&] { RunLabelSettingsWindow(labels, &window); });
  area.LayoutOverlayLabels();
}

void ConnectSettingsWindows(MainWindow& window) {
  MainMenu& menu = window.Menu();
  menu.Connect("main.menu.setting.view.setting", [&window] { OnMainMenuViewModeSettings(window); });
  for (int label = 0; label < 3; ++label) {
    menu.Connect("main.menu.rightclick.label" + std::to_string(label + 1) + ".modify",
                 [&window, label] { OnLabelMenuModify(window, label); });
  }
}

}  // namespace vantorel
