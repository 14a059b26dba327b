#pragma once
// Window checks that must see every page: `check` runs on the window as it shows, then once for
// each page of each tab control and of each stacked widget of its own, that page shown. What a
// page's run finds is prefixed with the page ("page 2: ...").
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace vantorel {

using WindowCheck = std::function<std::vector<std::string>(QWidget* window)>;

inline std::vector<std::string> CheckEveryPage(QWidget* window, const WindowCheck& check) {
  std::vector<std::string> found = check(window);
  const auto page = [&](int number) {
    for (std::string& f : check(window)) found.push_back("page " + std::to_string(number) + ": " + f);
  };
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      page(i + 1);
    }
  }
  for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
    if (qobject_cast<QTabWidget*>(pages->parentWidget()) != nullptr) continue;  // a tab control's own
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      page(i);
    }
  }
  return found;
}

}  // namespace vantorel
