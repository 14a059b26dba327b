#pragma once
// MainWindow: the map window with its menu tree. Its handlers call routines: creation runs the
// ordered creation routine, the menu's commands live in the core, and closing saves the settings
// (or, during a drawing run, waits for the run to unwind first).
#include <QMainWindow>
#include <memory>

namespace vantorel {

class MainMenu;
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

  // Full screen on or off ("&F.全屏（F11）").
  void ToggleFullScreen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The settings part of the destroy handler, once.
  void SaveSettingsAndExit();

  MainMenu* menu_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
  Qt::WindowStates saved_window_state_;  // SavedWindowState
  bool saved_ = false;
};

// The main window while it exists, else null.
MainWindow* MainWindowInstance();

// Loads the main window, not modal and without a parent, shows it and closes the start window.
MainWindow* LoadMainWindow();

}  // namespace vantorel
