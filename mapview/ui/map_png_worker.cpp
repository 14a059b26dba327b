#include "mapview/ui/map_png_worker.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "mapview/draw/map_surface.h"
#include "mapview/map_png_writer.h"

namespace vantorel {

void StartMapPngWorker() {
  MapPngWriter& writer = MapPngCache();
  // Called on the worker: the box is shown on the user-interface thread.
  writer.SetFailureNotifier([] {
    if (QCoreApplication* app = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(
          app, [] { ReportMapPngFailures(); }, Qt::QueuedConnection);
    }
  });
  writer.SetOnWorker(true);
}

void StopMapPngWorker() {
  MapPngWriter& writer = MapPngCache();
  writer.SetOnWorker(false);
  writer.SetFailureNotifier(nullptr);
  // What failed on the way out is still the user's to hear.
  ReportMapPngFailures();
}

}  // namespace vantorel
