/*
 * Tracks the terrain drawing method picked in the window. The choice is written to the settings
 * first and only then kept in terrain_method_choice, so a failed write leaves the shown choice
 * unchanged.
 */
#include "windows/terrain_method.h"

#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "state/settings.h"

namespace vantorel {

TerrainDrawing TerrainMethodChoice() {
  const AppGlobals& g = Globals();
  return g.terrain_method_choice.value_or(g.terrain_drawing_mode);
}

TerrainMethodSwitch SwitchTerrainMethod(TerrainDrawing method) {
  if (TerrainMethodChoice() == method) return TerrainMethodSwitch::kUnchanged;
  if (!SaveTerrainDrawingMode(method)) return TerrainMethodSwitch::kWriteFailed;
  Globals().terrain_method_choice = method;
  ShowMessage(Translate("method.need_restart", "重新运行程序后启动最新设置。"),
              Translate("method.need_restart.title", "绘画方式已更改"), MsgButtons::Ok, MsgIcon::None);
  return TerrainMethodSwitch::kWritten;
}

}  // namespace vantorel
