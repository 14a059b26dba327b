#pragma once
// Showing a window that has an owner: it opens above the owner (and the owner's minimap), not
// beneath it. A window loaded while its owner is still being created waits for the owner to be
// on screen and then comes up on top of it.
class QWidget;

namespace vantorel {

// Shows `window` (its parent widget's window is the owner) and raises it. While the owner is
// not shown yet, the window is shown right after the owner is, once the owner's own showing
// (and what is raised with it) is done. Does nothing without a window.
void ShowAboveOwner(QWidget* window);

}  // namespace vantorel
