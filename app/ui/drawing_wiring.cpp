/*
 * Fills the drawing driver's hooks, sets the anti-aliased layer and the Qt staging canvas, and
 * starts a DrawingTimeTitle that writes the title window. All of this hangs on a DrawingWiring
 * object that is a child of the map area. When the area deletes that object, its destructor
 * empties the hooks and clears the layer and the canvas factory. CurrentWiring keeps the live
 * object, so a new install first removes the old one.
 */
#include "app/ui/drawing_wiring.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <utility>

#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/draw/gdip_anti_aliased_layer.h"
#include "mapview/draw/map_surface.h"
#include "mapview/ui/drawing_time_title.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "windows/draw/image_captures.h"
#include "windows/ui/qt_staging_canvas.h"

namespace vantorel {

namespace {

// Lives as a child of the map area: its end takes the hooks, the layer and the staging
// canvas factory down with the widgets they reach.
class DrawingWiring : public QObject {
 public:
  explicit DrawingWiring(MapArea& area) : QObject(&area) {}
  ~DrawingWiring() override {
    DriverHooks() = DrawingDriverHooks{};
    SetAntiAliasedLayer(nullptr);
    SetStagingCanvasFactory(nullptr);
  }
};

QPointer<DrawingWiring>& CurrentWiring() {
  static QPointer<DrawingWiring> wiring;
  return wiring;
}

}  // namespace

void InstallDrawingWiring(MapArea& area, QWidget& title_window, std::function<void(bool enabled)> set_menus_enabled,
                          std::function<void()> clear_minimap) {
  // A second install replaces the first.
  delete CurrentWiring().data();
  auto* wiring = new DrawingWiring(area);
  CurrentWiring() = wiring;
  // The title window is held through a QPointer, so a title set after that window is gone is
  // dropped.
  QPointer<QWidget> window(&title_window);
  auto set_title = [window](const std::string& title) {
    if (window) window->setWindowTitle(QString::fromStdString(title));
  };
  // The timer is a child of the wiring and is deleted along with it.
  auto* timer = new DrawingTimeTitle(set_title, wiring);

  SetAntiAliasedLayer(&ProgramAntiAliasedLayer());
  InstallQtStagingCanvas();

  if (!clear_minimap) {
    // The default captures the area by reference; the hooks holding it are reset when the wiring,
    // a child of that area, is destroyed.
    clear_minimap = [&area] {
      if (MinimapWindow* minimap = area.Minimap()) minimap->WorldCanvas()->Clear();
    };
  }

  DrawingDriverHooks& hooks = DriverHooks();
  hooks.draw_best_track = [](const std::string& path, int pass) { DrawBestTrack(path, pass); };
  hooks.clear_minimap = std::move(clear_minimap);
  hooks.set_menus_enabled = std::move(set_menus_enabled);
  hooks.set_title_timer = [timer](bool running) { timer->SetRunning(running); };
  hooks.set_title = set_title;
  hooks.capture_track_area = [] { CaptureTrackArea(); };
  hooks.capture_latest_position = [] { CaptureLatestPosition(); };
  hooks.capture_whole_map = [] { CaptureWholeMap(); };
  hooks.repaint_base_map = [&area] { area.RepaintBaseMap(); };
  hooks.refresh_map_view = [] { RefreshMapView(false); };
}

bool DrawingWiringInstalled() { return !CurrentWiring().isNull(); }

}  // namespace vantorel
