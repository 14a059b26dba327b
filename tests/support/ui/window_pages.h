#pragma once
// Checks that look at every page of a window: each page of its tab controls and of its stacked
// pages is shown in turn and checked; what a page yields is marked with the page's number.
// With VANTOREL_SAVE_PICTURES set, SaveCheckedPicture keeps the window under /tmp.
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace vantorel {

using WindowCheck = std::function<std::vector<std::string>(QWidget* window)>;

inline std::vector<std::string> CheckEveryPage(QWidget* window, const WindowCheck& check) {
  std::vector<std::string> found = check(window);
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      for (std::string& f : check(window)) found.push_back("page " + std::to_string(i + 1) + ": " + f);
    }
  }
  for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
    if (qobject_cast<QTabWidget*>(pages->parentWidget()) != nullptr) continue;
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      for (std::string& f : check(window)) found.push_back("page " + std::to_string(i) + ": " + f);
    }
  }
  return found;
}

// /tmp/vantorel_<what>_<window class>_<language>.png, when VANTOREL_SAVE_PICTURES is set.
inline void SaveCheckedPicture(QWidget& window, const QString& what, const QString& language) {
  if (std::getenv("VANTOREL_SAVE_PICTURES") == nullptr) return;
  window.grab().save(QStringLiteral("/tmp/vantorel_%1_%2_%3.png")
                         .arg(what, QString::fromLatin1(window.metaObject()->className()).split(u':').last(), language));
}

}  // namespace vantorel
