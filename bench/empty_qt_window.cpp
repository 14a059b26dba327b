// The reference of bench_start: an empty Qt window of the main window's size, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(800, 600);
  window.show();
  return QApplication::exec();
}
