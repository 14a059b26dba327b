#pragma once
// A window under test that ends the program (the main window's close) calls
// QCoreApplication::exit. With no event loop running that is remembered, and every later nested
// loop of the same test program (a modal window's exec) returns at once. Running the
// application's own loop once forgets it again.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

namespace vantorel {

inline void ForgetApplicationExit() {
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// Handles events until `done` holds. The limit only keeps a broken test from hanging: it is
// generous enough for a sanitizer build on two loaded cores (120 s).
inline bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace vantorel
