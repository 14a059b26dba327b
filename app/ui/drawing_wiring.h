#pragma once
// Connects the drawing run to the main window: the anti-aliased layer over the map drawing
// objects, the off-screen Qt staging canvas of the captures, and the driver's hooks (best
// track, captures, base map repaint, refresh, menus, minimap, title and its 15 s timer).
// The main window calls InstallDrawingWiring once, after its map area exists. Everything is
// taken down again when the map area goes, so no hook outlives the widgets it reaches.
#include <functional>

class QWidget;

namespace vantorel {

class MapArea;

// set_menus_enabled: the four top-level menus ("&F.文件", "&W.界面", "&S.设置", "&T.工具").
// clear_minimap: clears the minimap's canvas; empty: the map area's own minimap is cleared.
void InstallDrawingWiring(MapArea& area, QWidget& title_window, std::function<void(bool enabled)> set_menus_enabled,
                          std::function<void()> clear_minimap);

// Whether the wiring is in place (tests).
bool DrawingWiringInstalled();

}  // namespace vantorel
