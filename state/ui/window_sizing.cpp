/*
 * Bridges a Qt window to the SizeAndCentre arithmetic: it reads the window's frame and client
 * sizes, its parent's frame rectangle and its screen's geometry into a SizingRequest, then resizes
 * and moves the widget to the result.
 */
#include "state/ui/window_sizing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "state/window_sizing.h"

namespace vantorel {

void SizeAndCentreWindow(QWidget* window, int client_width, int client_height, QWidget* parent) {
  if (window == nullptr) return;
  SizingRequest request;
  const QRect frame = window->frameGeometry();
  request.outer_width = frame.width();
  request.outer_height = frame.height();
  request.client_width = window->width();
  request.client_height = window->height();
  request.wanted_client_width = client_width;
  request.wanted_client_height = client_height;
  if (parent != nullptr) {
    const QRect p = parent->frameGeometry();
    request.parent = WindowRect{p.left(), p.top(), p.width(), p.height()};
  }
  // Falls back to the primary screen while the window has no screen of its own.
  QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect s = screen->geometry();
    request.screen = WindowRect{s.left(), s.top(), s.width(), s.height()};
  }
  // Example: a 420×330 frame around a 400×300 client, asked for width 600, gives out.width 620,
  // and resize then gets 620 − 20 = 600.
  const WindowRect out = SizeAndCentre(request);
  // Qt sizes the client area and places the frame: the frame keeps its thickness.
  window->resize(out.width - (request.outer_width - request.client_width),
                 out.height - (request.outer_height - request.client_height));
  window->move(out.left, out.top);
}

}  // namespace vantorel
