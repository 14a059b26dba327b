#pragma once
// MainWindow: the map window with its menu tree. Its handlers call routines: creation runs the
// ordered creation routine, the menu's commands live in the core, and closing saves the settings
// (or, during a drawing run, waits for the run to unwind first).
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

class QMenu;

namespace vantorel {

class MainMenu;
class MapArea;
class WindowTexts;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;

  // The creation handler. False when the program is to end (welcome declined, import restart).
  bool OnMainWindowCreated();
  void ApplyMainWindowLanguage();
  MainMenu& Menu() { return *menu_; }
  MapArea& Area() { return *area_; }
  // True once its destroy handler has run: the settings are saved and the program ends.
  bool Ending() const { return saved_; }

  // The menu's modal-window helper: the minimap hidden and restored, the item (by text key; empty
  // for none) disabled while `open_modal` shows its window modally over this one.
  void RunModalFromMenu(const std::string& item_key, const std::function<void()>& open_modal);

  // Right-button releases: on the map the drawing-time menu during a run, else the File menu; on a
  // label (0..2) its own pop-up. Return the menu popped up.
  QMenu* OnMapRightClick(const QPoint& global);
  QMenu* OnLabelRightClick(int label, const QPoint& global);

  // Full screen on or off ("&F.全屏（F11）").
  void ToggleFullScreen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The settings part of the destroy handler, once.
  void SaveSettingsAndExit();
  void InstallHooks();
  void ConnectMapCommands();
  void ConnectMinimap();

  MainMenu* menu_ = nullptr;
  MapArea* area_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  Qt::WindowStates saved_window_state_;
  bool saved_ = false;
};

// The main window while it exists, else null.
MainWindow* MainWindowInstance();

// Loads the main window, not modal and without a parent, shows it and closes the start window.
MainWindow* LoadMainWindow();

}  // namespace vantorel
