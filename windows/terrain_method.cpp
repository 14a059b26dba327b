#include "windows/terrain_method.h"

#include "platform/services.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "state/settings.h"

namespace vantorel {

namespace {
// Anything but the painted-in method is the background picture.
int TerrainMethod(int method) { return method == kTerrainPaintedIn ? kTerrainPaintedIn : kTerrainBackgroundPicture; }
}  // namespace

int TerrainMethodChoice() {
  const AppGlobals& g = Globals();
  const bool written =
      g.terrain_method_choice == kTerrainBackgroundPicture || g.terrain_method_choice == kTerrainPaintedIn;
  return TerrainMethod(written ? g.terrain_method_choice : g.terrain_drawing_mode);
}

TerrainMethodSwitch SwitchTerrainMethod(int method) {
  const int m = TerrainMethod(method);
  if (TerrainMethodChoice() == m) return TerrainMethodSwitch::kUnchanged;
  if (!SaveTerrainDrawingMode(m)) return TerrainMethodSwitch::kWriteFailed;
  Globals().terrain_method_choice = m;
  ShowMessage(Translate("method.need_restart", "重新运行程序后启动最新设置。"),
              Translate("method.need_restart.title", "绘画方式已更改"), MsgButtons::Ok, MsgIcon::None);
  return TerrainMethodSwitch::kWritten;
}

}  // namespace vantorel
