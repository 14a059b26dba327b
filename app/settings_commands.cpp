/*
 * Sets the page or overlay label a settings window opens on, from the current view mode or a
 * pop-up index. The plain look and out-of-range indexes change nothing.
 */
#include "app/settings_commands.h"

#include <iterator>

#include "state/globals.h"
#include "state/options.h"

namespace vantorel {

void PrepareViewModeSettings() {
  const ViewMode look = AppOptions().view_mode;
  if (look == ViewMode::kVksr) Globals().view_mode_page = 0;
  if (look == ViewMode::kWikiProject) Globals().view_mode_page = 1;
}

void PrepareLabelSettings(int label) {
  if (label >= 0 && label < static_cast<int>(std::size(kOverlayLabels))) {
    Globals().label_settings_target = kOverlayLabels[label];
  }
}

}  // namespace vantorel
