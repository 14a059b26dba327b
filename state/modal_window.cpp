/*
 * Runs a menu-opened modal inside a scope whose constructor hides the minimap through the shared
 * hooks and disables the item, and whose destructor reverses both; RunMenuModal ends that scope
 * before the main window is refocused.
 */
#include "state/modal_window.h"

#include <utility>

namespace vantorel {

ModalWindowHooks& ModalHooks() {
  static ModalWindowHooks hooks;
  return hooks;
}

ModalWindowScope::ModalWindowScope(std::function<void(bool enabled)> set_item_enabled)
    : set_item_enabled_(std::move(set_item_enabled)) {
  const ModalWindowHooks& h = ModalHooks();
  // Without a hide hook the remembered visibility stays false, so restore is passed false.
  if (h.hide_minimap) minimap_was_visible_ = h.hide_minimap();
  if (set_item_enabled_) set_item_enabled_(false);
}

ModalWindowScope::~ModalWindowScope() {
  if (set_item_enabled_) set_item_enabled_(true);
  const ModalWindowHooks& h = ModalHooks();
  if (h.restore_minimap) h.restore_minimap(minimap_was_visible_);
}

void FocusMainWindow() {
  if (ModalHooks().focus_main_window) ModalHooks().focus_main_window();
}

void RunMenuModal(const std::function<void(bool enabled)>& set_item_enabled, const std::function<void()>& open_modal) {
  {
    ModalWindowScope scope(set_item_enabled);
    if (open_modal) open_modal();
  }
  FocusMainWindow();
}

}  // namespace vantorel
