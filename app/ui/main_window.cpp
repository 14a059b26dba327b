#include "app/ui/main_window.h"

#include <QPointer>

#include "app/language.h"
#include "app/ui/program_main.h"
#include "app/ui/runtime_error_alert.h"
#include "app/ui/start_window.h"
#include "platform/ui/qt_services.h"

namespace vantorel {

namespace {
QPointer<MainWindow> g_main_window;
}

MainWindow::MainWindow() : QMainWindow(nullptr) {
  g_main_window = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Kestrava"));
  resize(800, 600);
}

MainWindow::~MainWindow() {
  if (QtServices* services = ProgramQtServices()) services->SetOwner(nullptr);
}

void MainWindow::OnMainWindowCreated() {
  InstallRuntimeErrorAlert();
  if (QtServices* services = ProgramQtServices()) services->SetOwner(this);
  WriteStartStatus(Translate("main.loaded", "载入完成。"));
}

MainWindow* MainWindowInstance() { return g_main_window.data(); }

MainWindow* LoadMainWindow() {
  auto* window = new MainWindow();
  window->OnMainWindowCreated();
  window->show();
  // Shown first, so the program always has a window open while the start window goes.
  CloseStartWindow();
  return window;
}

}  // namespace vantorel
