#pragma once
// A window under test that ends the program (the main window's close) calls
// QCoreApplication::exit. With no event loop running that is remembered, and every later nested
// loop of the same test program (a modal window's exec) returns at once. Running the
// application's own loop once forgets it again.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "tests/support/poll_until.h"

namespace vantorel {

inline void ForgetApplicationExit() {
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

// Handles events until `done` holds.
inline bool WaitUntil(const std::function<bool()>& done) {
  return PollUntil([&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
  });
}

}  // namespace vantorel
