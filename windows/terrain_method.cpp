#include "windows/terrain_method.h"

#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/settings.h"

namespace vantorel {

int TerrainMethodChoice() {
  const AppGlobals& g = Globals();
  const int choice =
      g.terrain_method_choice == 0 || g.terrain_method_choice == 1 ? g.terrain_method_choice : g.terrain_drawing_mode;
  return choice == 1 ? 1 : 0;
}

TerrainMethodSwitch SwitchTerrainMethod(int method) {
  const int m = method == 1 ? 1 : 0;
  if (TerrainMethodChoice() == m) return TerrainMethodSwitch::kUnchanged;
  if (!SaveTerrainDrawingMode(m)) return TerrainMethodSwitch::kWriteFailed;
  Globals().terrain_method_choice = m;
  ShowMessage(Translate("method.need_restart", "重新运行程序后启动最新设置。"),
              Translate("method.need_restart.title", "绘画方式已更改"), MsgButtons::Ok, MsgIcon::None);
  return TerrainMethodSwitch::kWritten;
}

}  // namespace vantorel
