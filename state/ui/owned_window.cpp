#include "state/ui/owned_window.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace vantorel {

namespace {

std::function<void(QWidget*)> g_raise_observer;

void Raise(QWidget* window) {
  if (g_raise_observer) g_raise_observer(window);
  window->raise();
}

void ShowAndRaise(QWidget* window) {
  window->show();
  Raise(window);
}

// Waits on the owner for its first showing, then queues the window's own showing: the show
// event comes before the owner is on screen, and whatever the owner's caller raises right after
// showing it (the minimap) must be beneath the window as well.
class OwnerShownFilter : public QObject {
 public:
  OwnerShownFilter(QWidget* owner, QWidget* window) : QObject(owner), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !done_) {
      done_ = true;
      watched->removeEventFilter(this);
      if (window_) {
        QPointer<QWidget> window = window_;
        QMetaObject::invokeMethod(
            window.data(),
            [window] {
              if (window) ShowAndRaise(window);
            },
            Qt::QueuedConnection);
      }
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  bool done_ = false;
};

}  // namespace

void ShowAboveOwner(QWidget* window) {
  if (window == nullptr) return;
  QWidget* owner = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
  if (owner == nullptr || owner->isVisible()) {
    ShowAndRaise(window);
    return;
  }
  owner->installEventFilter(new OwnerShownFilter(owner, window));
}

void RaiseAboveMainOnly(QWidget* window, const QWidget* main) {
  if (window == nullptr) return;
  Raise(window);
  QWidget* active = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || top == main || !top->isVisible()) continue;
    const Qt::WindowType type = top->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) continue;
    if (top == QApplication::activeWindow()) {
      active = top;
      continue;
    }
    Raise(top);
  }
  if (active != nullptr) Raise(active);
}

void SetWindowRaiseObserver(std::function<void(QWidget* window)> observer) { g_raise_observer = std::move(observer); }

}  // namespace vantorel
