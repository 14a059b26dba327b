#include "state/ui/owned_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace vantorel {

namespace {

std::function<void(QWidget*)> g_raise_observer;

// Qt cannot tell how the windows are stacked: each window carries the count at which it last
// came to the top (shown, raised or activated), and the higher count lies above.
constexpr const char* kStackedAt = "vantorel_stacked_at";
std::uint64_t g_stack_count = 0;

void MarkOnTop(QObject* window) { window->setProperty(kStackedAt, QVariant::fromValue(++g_stack_count)); }

std::uint64_t StackedAt(const QWidget* window) { return window->property(kStackedAt).toULongLong(); }

bool IsStackedWindow(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

class StackingWatcher : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::ZOrderChange) return false;
    if (watched->isWidgetType() && IsStackedWindow(static_cast<QWidget*>(watched))) MarkOnTop(watched);
    return false;
  }
};

// Watches from the application's start, so windows opened before the first raise are known.
void WatchStacking() { QCoreApplication::instance()->installEventFilter(new StackingWatcher(QCoreApplication::instance())); }

void Raise(QWidget* window) {
  if (g_raise_observer) g_raise_observer(window);
  window->raise();
  MarkOnTop(window);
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

Q_COREAPP_STARTUP_FUNCTION(WatchStacking)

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
  std::vector<QWidget*> others;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != window && top != main && top->isVisible() && IsStackedWindow(top)) others.push_back(top);
  }
  // Bottom first, in the order they are stacked now; the active one last, so it keeps the top.
  const QWidget* active = QApplication::activeWindow();
  std::stable_sort(others.begin(), others.end(), [active](const QWidget* a, const QWidget* b) {
    if ((a == active) != (b == active)) return b == active;
    return StackedAt(a) < StackedAt(b);
  });
  Raise(window);
  for (QWidget* top : others) Raise(top);
}

void SetWindowRaiseObserver(std::function<void(QWidget* window)> observer) { g_raise_observer = std::move(observer); }

}  // namespace vantorel
