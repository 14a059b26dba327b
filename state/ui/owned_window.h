#pragma once
// Showing a window that has an owner: it opens above the owner (and the owner's minimap), not
// beneath it. A window loaded while its owner is still being created waits for the owner to be
// on screen and then comes up on top of it.
#include <functional>

class QWidget;

namespace vantorel {

// Shows `window` (its parent widget's window is the owner) and raises it. While the owner is
// not shown yet, the window is shown right after the owner is, once the owner's own showing
// (and what is raised with it) is done. Does nothing without a window.
void ShowAboveOwner(QWidget* window);

// Raises `window` (the minimap) and then every other open window of the program but `main`,
// so it ends up above the main window only: a secondary window the user works in stays on top
// of it. The others are raised in the order they lie now (the one last shown, raised or
// activated on top), so none is buried under another; the active one is raised last and so
// keeps the top. Menus and tips are left alone.
void RaiseAboveMainOnly(QWidget* window, const QWidget* main);

// Tests watch which windows are raised, in order, through this; empty to stop. The raise still happens.
void SetWindowRaiseObserver(std::function<void(QWidget* window)> observer);

}  // namespace vantorel
