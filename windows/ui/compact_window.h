#pragma once
// The settings windows keep the small client sizes they were designed with: their controls
// use the design's 9-point face and their tab bars narrow padding, so every caption fits.
class QTabWidget;
class QWidget;

namespace vantorel {

void UseCompactFont(QWidget* window);
void UseCompactTabs(QTabWidget* tabs);

}  // namespace vantorel
