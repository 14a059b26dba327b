#include "app/ui/auto_update_command.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

#include "app/main_commands.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/ui/map_area.h"
#include "state/globals.h"
#include "windows/ui/auto_update_window.h"
#include "windows/ui/bdeck_transfer_wait.h"

namespace vantorel {

void SetAutoUpdateLockedControlsEnabled(MainWindow& window, bool enabled) {
  MainMenu& menu = window.Menu();
  // The Ctrl+F1 item goes with its menu: its key would reach it past a disabled menu.
  for (const char* key :
       {"main.menu.file.open", "main.menu.file.internet.btk", "main.menu.file.clear", "main.menu.tool.remark"}) {
    menu.SetItemEnabled(key, enabled);
  }
  for (const char* key : {"main.menu.file.internet", "main.menu.setting.zoom"}) {
    if (QMenu* sub = menu.Menu(key)) {
      sub->menuAction()->setEnabled(enabled);
      // A hidden menu's own item is never enabled: the menu itself is what no one may open.
      sub->setEnabled(enabled);
    }
  }
  MapArea& area = window.Area();
  area.ZoomInButton()->setEnabled(enabled);
  area.ZoomOutButton()->setEnabled(enabled);
  area.ZoomCaptionButton()->setEnabled(enabled);
}

void ConnectAutoUpdateCommand(MainWindow& window) {
  const QPointer<MainWindow> main(&window);
  AutoUpdateWindowHooks hooks;
  hooks.set_main_controls_enabled = [main](bool enabled) {
    if (main) SetAutoUpdateLockedControlsEnabled(*main, enabled);
  };
  hooks.run_guarded = [](const std::function<void()>& cycle) { return RunGuardedDrawing(cycle); };
  window.Menu().Connect("main.menu.tool.advanced.auto", [main, hooks] {
    if (main) ShowAutoUpdateWindow(main.data(), hooks);
  });
  CommandHooks().exit_became_pending = [] { CancelWaitingTransfers(); };
  // The drawing-time menu's stop also ends a cycle at its next step: the transfer it waits for
  // is cancelled, so that step comes now, not once a slow server has sent everything.
  window.Menu().Connect("main.menu.rightclick.drawing.stop", [] {
    OnMainDrawingMenuStop();
    if (Globals().stop_drawing_request) CancelWaitingTransfers();
  });
}

}  // namespace vantorel
