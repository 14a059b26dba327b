/*
 * Sets a window's font to 9 points, and gives tab widgets narrow tab padding with tabs that do not
 * stretch across the bar.
 */
#include "windows/ui/compact_window.h"

#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace vantorel {

void UseCompactFont(QWidget* window) {
  QFont font = window->font();
  font.setPointSize(9);
  window->setFont(font);
}

void UseCompactTabs(QTabWidget* tabs) {
  tabs->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
  tabs->tabBar()->setExpanding(false);
}

}  // namespace vantorel
