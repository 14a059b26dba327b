#pragma once
// Checks that look at every page of a window (CheckEveryPage), and with VANTOREL_SAVE_PICTURES set,
// SaveCheckedPicture keeps the window checked under /tmp.
#include <QString>
#include <QWidget>
#include <cstdlib>

#include "tests/support/ui/every_page.h"

namespace vantorel {

// /tmp/vantorel_<what>_<window class>_<language>.png, when VANTOREL_SAVE_PICTURES is set.
inline void SaveCheckedPicture(QWidget& window, const QString& what, const QString& language) {
  if (std::getenv("VANTOREL_SAVE_PICTURES") == nullptr) return;
  window.grab().save(QStringLiteral("/tmp/vantorel_%1_%2_%3.png")
                         .arg(what, QString::fromLatin1(window.metaObject()->className()).split(u':').last(), language));
}

}  // namespace vantorel
