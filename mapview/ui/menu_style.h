#pragma once
// The eleven menu_style colours on Qt menu bars and their menus, through a style sheet.
// The main window's bar, the minimap window's and the b-deck window's register here, so one
// ApplyMenuStyle styles them all.
#include <QString>

#include "mapview/form_theme.h"

class QWidget;

namespace vantorel {

enum class MenuBarOwner { kMain, kMinimap, kBdeck };

// Registers (or, with nullptr, forgets) the styled menu bar of a window. A bar that is
// destroyed is forgotten by itself. A newly registered bar gets DefaultMenuStyle().
void RegisterMenuBar(MenuBarOwner owner, QWidget* menu_bar);
QWidget* RegisteredMenuBar(MenuBarOwner owner);

// The style sheet for these colours (masked to their colour bytes).
QString MenuStyleSheet(const MenuStyleColours& colours);

// Gives `menu_bar` (and every menu under it) the colours of Globals().menu_style; unless
// only_this_one, also the registered minimap and b-deck bars. A null bar is skipped.
void ApplyMenuStyle(QWidget* menu_bar, bool only_this_one = false);

// The colours a bar shows now (DefaultMenuStyle() when none were applied).
MenuStyleColours MenuBarColours(const QWidget* menu_bar);

// Takes the main window's bar's colours into Globals().menu_style.
void CaptureMenuStyle();

}  // namespace vantorel
