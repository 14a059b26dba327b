#pragma once
// SizeAndCentreWindow: every secondary window calls it when it is created to get its client
// size and its place, centred over a parent window or on the screen.
class QWidget;

namespace vantorel {

// A client width or height of 0 keeps that dimension; without a parent (or with a parent that
// is gone) the window is centred on its screen. Does nothing without a window.
void SizeAndCentreWindow(QWidget* window, int client_width = 0, int client_height = 0, QWidget* parent = nullptr);

}  // namespace vantorel
