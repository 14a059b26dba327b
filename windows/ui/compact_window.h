#pragma once
// The settings windows keep their small first client sizes: their controls use a 9-point face
// and their tab bars narrow padding, so every caption fits.
class QTabWidget;
class QWidget;

namespace vantorel {

void UseCompactFont(QWidget* window);
void UseCompactTabs(QTabWidget* tabs);

}  // namespace vantorel
