#pragma once
// The modal-window helper every window opened from a menu goes through: the minimap is hidden
// while the window is up and gets its visibility back afterwards, the menu item that opened it
// is disabled meanwhile, and the main window gets the focus back at the end. The main window
// installs the hooks, so windows below it never reach for it and the flow runs without one.
#include <functional>

namespace vantorel {

struct ModalWindowHooks {
  std::function<bool()> hide_minimap;  // hides it, returns whether it was visible
  std::function<void(bool visible)> restore_minimap;
  std::function<void()> focus_main_window;
};
ModalWindowHooks& ModalHooks();

// Hides the minimap and disables an item (may be empty) for as long as it lives.
class ModalWindowScope {
 public:
  explicit ModalWindowScope(std::function<void(bool enabled)> set_item_enabled);
  ~ModalWindowScope();
  ModalWindowScope(const ModalWindowScope&) = delete;
  ModalWindowScope& operator=(const ModalWindowScope&) = delete;

 private:
  std::function<void(bool)> set_item_enabled_;
  bool minimap_was_visible_ = false;
};

// Gives the main window the focus, when there is one.
void FocusMainWindow();

// A window opened modally from a menu: `open_modal` runs inside a ModalWindowScope, then the
// main window gets the focus.
void RunMenuModal(const std::function<void(bool enabled)>& set_item_enabled, const std::function<void()>& open_modal);

}  // namespace vantorel
