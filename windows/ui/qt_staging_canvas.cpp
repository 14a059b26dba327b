#include "windows/ui/qt_staging_canvas.h"

#include <memory>

#include "mapview/ui/qt_canvas.h"

namespace vantorel {

namespace {

// A canvas without a parent would become a top-level window when shown; this one keeps its
// visibility as a property only and is never put on the screen.
class StagingQtCanvas : public QtCanvas {
 public:
  StagingQtCanvas() : QtCanvas(nullptr) { setAttribute(Qt::WA_DontShowOnScreen); }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }

 private:
  bool visible_ = false;
};

}  // namespace

StagingCanvasFactory QtStagingCanvasFactory() {
  return []() -> std::unique_ptr<Canvas> { return std::make_unique<StagingQtCanvas>(); };
}

void InstallQtStagingCanvas() { SetStagingCanvasFactory(QtStagingCanvasFactory()); }

}  // namespace vantorel
