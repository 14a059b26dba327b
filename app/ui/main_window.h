#pragma once
// MainWindow: the map window. For now a minimal window that the start-up opens once the
// required-file check lets it go on; the map, menus and settings come with the main-window work.
#include <QMainWindow>

namespace vantorel {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;

  // The creation handler: installs the runtime-error alert first of all, then finishes loading.
  void OnMainWindowCreated();
};

// The main window while it exists, else null.
MainWindow* MainWindowInstance();

// Loads the main window, not modal and without a parent, shows it and closes the start window.
MainWindow* LoadMainWindow();

}  // namespace vantorel
