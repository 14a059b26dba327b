/*
 * Builds the minimap tool window: a fixed 360×180 QtCanvas filled once with the world picture, and
 * a hidden menu bar. The bar is the parent of the pop-up menu "see", so the shared menu-style
 * registry colours it. The menu's actions either call MapArea or call the on_exit, on_restart and
 * on_force_exit callbacks. Mouse events on the canvas are caught by eventFilter, turned into
 * canvas coordinates and handed to MapArea. ShowViewRect redraws the view rectangle on a cleared
 * canvas. Closing only hides the window and asks MapArea to lay out the main window again.
 */
#include "mapview/ui/minimap_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>

#include "mapview/map_picture.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/menu_style.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "state/globals.h"

namespace vantorel {

namespace {
constexpr int kMinimapWidth = 360;  // one pixel a degree
constexpr int kMinimapHeight = 180;
}  // namespace

// A null parent with Qt::Tool makes this a top-level tool window.
MinimapWindow::MinimapWindow(MapArea* area) : QWidget(nullptr, Qt::Tool), area_(area) {
  setObjectName("MinimapWindow");
  // Shown or raised, it leaves the focus where it is (the main window or the user's window).
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("地形缩略图"));
  menu_bar_ = new QMenuBar(this);
  menu_bar_->hide();  // carries the menu colours of the pop-up menu, which is its child
  see = new QMenu(menu_bar_);
  see->setObjectName("see");
  move_here_action = see->addAction(QStringLiteral("移动到该区域"));
  hide_action = see->addAction(QStringLiteral("隐藏缩略图"));
  exit_menu = see->addMenu(QStringLiteral("退出程序"));
  exit_action = exit_menu->addAction(QStringLiteral("退出"));
  restart_action = exit_menu->addAction(QStringLiteral("重启"));
  force_exit_action = exit_menu->addAction(QStringLiteral("强制退出"));
  // menu_point_ is the canvas point recorded at the right-button release that opened the menu.
  connect(move_here_action, &QAction::triggered, this,
          [this] { area_->CentreViewOnMinimap(menu_point_.x(), menu_point_.y()); });
  connect(hide_action, &QAction::triggered, this, [this] { hide(); });
  // The three callbacks may be empty, so each one is checked before it is called.
  connect(exit_action, &QAction::triggered, this, [this] {
    if (on_exit) on_exit();
  });
  connect(restart_action, &QAction::triggered, this, [this] {
    if (on_restart) on_restart();
  });
  connect(force_exit_action, &QAction::triggered, this, [this] {
    if (on_force_exit) on_force_exit();
  });

  // Registering gives the bar DefaultMenuStyle() if it has no stored colours; ApplyMenuStyle below
  // then replaces those with the Globals() colours.
  RegisterMenuBar(MenuBarOwner::kMinimap, menu_bar_);
  // Without "Form.tfm" nothing has filled the menu colours yet; eleven zeros would paint the
  // menu black on black, so take the main bar's colours first.
  if (Globals().menu_style == MenuStyleColours{}) CaptureMenuStyle();
  // only_this_one is true, so the main and b-deck bars keep their styling.
  ApplyMenuStyle(menu_bar_, true);

  // As a child, the canvas follows this window's resizes through its own event filter on the
  // parent.
  world_canvas_ = new QtCanvas(this, kMinimapWidth, kMinimapHeight);
  world_canvas_->setMouseTracking(true);
  world_canvas_->installEventFilter(this);
  world_canvas_->SetPenColour(0x0000FF);  // the view rectangle in red
  world_canvas_->SetPenWidth(1);
  // The world picture becomes the background once; a missing nasa_0.jpg, or one whose header
  // claims far more than the scale-1 map, leaves it blank.
  const auto world = ReadWholeFile(MapJpegPath(0), kMaxWorldPictureBytes);
  const bool usable = world && MapPictureSizeAccepted(ReadPictureSize(*world), 0);
  // LoadPictureBytes returns 0 when decoding fails. The decoded picture is freed once its scaled
  // snapshot has become the background.
  if (const int picture = usable ? world_canvas_->LoadPictureBytes(*world) : 0) {
    world_canvas_->DrawPicture(picture, 0, 0, kMinimapWidth, kMinimapHeight);
    world_canvas_->SetBackgroundPicture(world_canvas_->Snapshot());
    world_canvas_->FreePicture(picture);
  }
  // Fixed to the canvas size, so the window cannot be resized.
  setFixedSize(kMinimapWidth, kMinimapHeight);

  texts_.AddWindowTitle(this, "minimap.title");
  texts_.Add(move_here_action, "minimap.menu.rightclick.move_here");
  texts_.Add(hide_action, "minimap.menu.rightclick.hide");
  texts_.Add(exit_menu, "minimap.menu.rightclick.exit");
  texts_.Add(exit_action, "minimap.menu.rightclick.exit.exit");
  texts_.Add(restart_action, "minimap.menu.rightclick.exit.restart");
  texts_.Add(force_exit_action, "minimap.menu.rightclick.exit.force_exit");
  // The texts are applied the first time the window is activated, not here.
  ApplyOnFirstActivation(this, [this] { ApplyMinimapWindowLanguage(); });
  CaptureMenuStyle();
}

// Clears the minimap slot so the registry stops pointing at this bar.
MinimapWindow::~MinimapWindow() { RegisterMenuBar(MenuBarOwner::kMinimap, nullptr); }

void MinimapWindow::ApplyMinimapWindowLanguage() { texts_.Apply(); }

// Clear removes the previous rectangle. The four lines use the red, one-pixel pen set in the
// constructor, with both corners drawn inclusively.
void MinimapWindow::ShowViewRect(int left, int top, int right, int bottom) {
  world_canvas_->Clear();
  world_canvas_->Line(left, top, right, top);
  world_canvas_->Line(left, top, left, bottom);
  world_canvas_->Line(right, top, right, bottom);
  world_canvas_->Line(left, bottom, right, bottom);
}

// Ignoring the event keeps the window alive, so it can be shown again.
void MinimapWindow::closeEvent(QCloseEvent* event) {
  hide();
  area_->LayoutMainWindow();
  event->ignore();
}

// Left press and left release, every move, and a right release all go to their handlers. A right
// release is ignored while a drawing is in progress. The event always continues to
// QWidget::eventFilter, so the canvas still receives it.
bool MinimapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == world_canvas_) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint p = world_canvas_->ToCanvas(mouse->position().toPoint());
      // Button and modifier flags are ORed into a single int for MapArea.
      const int keys = static_cast<int>(mouse->buttons()) | static_cast<int>(mouse->modifiers());
      if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        area_->OnMinimapCanvasLeftDown(p.x(), p.y(), keys);
      } else if (type == QEvent::MouseMove) {
        area_->OnMinimapCanvasMouseMove(p.x(), p.y(), keys);
      } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        area_->OnMinimapCanvasLeftUp(p.x(), p.y(), keys);
      } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton &&
                 !Globals().drawing_in_progress) {
        // The point is stored before the popup opens, because the "move here" action reads it
        // later.
        menu_point_ = p;
        see->popup(QCursor::pos());
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantorel
