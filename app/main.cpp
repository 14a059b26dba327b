// Vantorel: tropical-cyclone track viewer.
#include <QApplication>
#include <QMainWindow>
#include <clocale>

#include "platform/ui/qt_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Track and settings files are written with C-locale numbers whatever the desktop's locale.
  std::setlocale(LC_NUMERIC, "C");
  vantorel::QtServices services;
  vantorel::SetServices(&services);

  QMainWindow window;
  window.setWindowTitle("Vantorel");
  window.resize(1024, 640);
  services.SetOwner(&window);
  window.show();
  const int code = QApplication::exec();
  vantorel::SetServices(nullptr);
  return code;
}
