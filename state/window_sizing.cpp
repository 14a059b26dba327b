#include "state/window_sizing.h"

namespace vantorel {

WindowRect SizeAndCentre(const SizingRequest& request) {
  WindowRect out;
  out.width = request.outer_width;
  out.height = request.outer_height;
  // Keeping the difference keeps the frame and title bar, so the client area gets exactly the size asked for.
  if (request.wanted_client_width > 0)
    out.width = request.outer_width - request.client_width + request.wanted_client_width;
  if (request.wanted_client_height > 0) {
    out.height = request.outer_height - request.client_height + request.wanted_client_height;
  }
  if (request.parent) {
    out.left = request.parent->left + (request.parent->width - out.width) / 2;
    out.top = request.parent->top + (request.parent->height - out.height) / 2;
  } else {
    out.left = request.screen.left + (request.screen.width - out.width) / 2;
    out.top = request.screen.top + (request.screen.height - out.height) / 2;
  }
  return out;
}

}  // namespace vantorel
