#pragma once
// The minimap window "地形缩略图": the whole world at one pixel a degree on its canvas with the
// rectangle of the part the main window shows. Clicking or dragging recentres the main view;
// closing only hides it; its pop-up menu "see" moves the view, hides the window or ends the
// program through the commands the main window sets.
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <functional>

#include "state/ui/window_texts.h"

namespace vantorel {

class MapArea;
class QtCanvas;

class MinimapWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MinimapWindow(MapArea* area);
  ~MinimapWindow() override;

  // The world picture with the view rectangle.
  QtCanvas* WorldCanvas() const { return world_canvas_; }
  // Never shown: it carries the menu colours of the pop-up menu "see".
  QMenuBar* MenuBar() const { return menu_bar_; }
  QMenu* see = nullptr;
  QAction* move_here_action = nullptr;
  QAction* hide_action = nullptr;
  QMenu* exit_menu = nullptr;
  QAction* exit_action = nullptr;
  QAction* restart_action = nullptr;
  QAction* force_exit_action = nullptr;

  // The main window's exit, restart and forced-exit commands.
  std::function<void()> on_exit, on_restart, on_force_exit;

  QPoint MenuPoint() const { return menu_point_; }
  void ApplyMinimapWindowLanguage();
  // Draws the view rectangle over the world picture.
  void ShowViewRect(int left, int top, int right, int bottom);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MapArea* area_;
  QtCanvas* world_canvas_ = nullptr;
  QMenuBar* menu_bar_ = nullptr;
  QPoint menu_point_;
  WindowTexts texts_;
};

}  // namespace vantorel
