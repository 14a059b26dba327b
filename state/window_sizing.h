#pragma once
// The arithmetic of SizeAndCentreWindow: give a window an exact client size and centre it on
// the screen or over a parent window. Sizes and positions in pixels.
#include <optional>

namespace vantorel {

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct SizingRequest {
  int outer_width = 0;  // the window with its frame and title bar
  int outer_height = 0;
  int client_width = 0;  // the window's current client area
  int client_height = 0;
  int wanted_client_width = 0;       // 0 or less keeps the width
  int wanted_client_height = 0;      // 0 or less keeps the height
  std::optional<WindowRect> parent;  // outer rectangle of the parent, when there is one
  WindowRect screen;                 // the screen to centre on without a parent
};

// The window's new outer rectangle. The halves are whole-number quotients truncated toward
// zero, so a parent smaller than the window gives negative offsets.
WindowRect SizeAndCentre(const SizingRequest& request);

}  // namespace vantorel
