/*
 * Keeps one menu-bar slot for each MenuBarOwner and styles bars through a Qt style sheet built
 * from eleven colours. Each styled bar also keeps its masked colours as a dynamic property.
 * ApplyMenuStyle pushes Globals().menu_style onto the bars. MenuBarColours and CaptureMenuStyle
 * read that property back, so the main bar's current colours can be copied into Globals().
 */
#include "mapview/ui/menu_style.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <array>

#include "state/globals.h"

namespace vantorel {

namespace {

// Dynamic property holding a styled bar's eleven masked colours as ints; a bar without it has
// never been styled.
constexpr const char* kColoursProperty = "vantorelMenuColours";

// One slot for each MenuBarOwner enumerator, indexed by its value (kMain 0, kMinimap 1, kBdeck 2).
// QPointer turns a slot null when its bar is destroyed.
std::array<QPointer<QWidget>, 3>& Bars() {
  static std::array<QPointer<QWidget>, 3> bars;
  return bars;
}

// The low byte is written first, as red: a masked value of 0x0000FF gives "#ff0000".
QString Css(std::int32_t colour) {
  const std::uint32_t c = MaskColour(colour);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The colours are stored masked, so MenuBarColours returns the same values that the sheet shows.
void StyleOne(QWidget* bar, const MenuStyleColours& colours) {
  QVariantList stored;
  for (std::int32_t c : colours) stored.push_back(static_cast<int>(MaskColour(c)));
  bar->setProperty(kColoursProperty, stored);
  bar->setStyleSheet(MenuStyleSheet(colours));
}

}  // namespace

// A bar that already carries stored colours keeps them when it is registered again.
void RegisterMenuBar(MenuBarOwner owner, QWidget* menu_bar) {
  Bars()[static_cast<int>(owner)] = menu_bar;
  // A bar shows DefaultMenuStyle() until a style is applied to it.
  if (menu_bar && !menu_bar->property(kColoursProperty).isValid()) StyleOne(menu_bar, DefaultMenuStyle());
}

QWidget* RegisteredMenuBar(MenuBarOwner owner) { return Bars()[static_cast<int>(owner)].data(); }

// The first arg call fills the nine lowest markers, %1 to %9. That leaves %10 and %11 as the
// lowest markers for the second call.
QString MenuStyleSheet(const MenuStyleColours& m) {
  // 1 background, 2 text, 3 disabled text, 4 highlight, 5/6 side bar, 7/8 bar title highlight,
  // 9 highlight border, 10 separator, 11 bar background.
  return QStringLiteral(
             "QMenuBar { background: %11; color: %2; }"
             "QMenuBar::item { background: transparent; padding: 3px 8px; border: 1px solid transparent; }"
             "QMenuBar::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8);"
             " border: 1px solid %9; }"
             "QMenuBar::item:disabled { color: %3; }"
             "QMenu { background: %1; color: %2; border: 1px solid %10;"
             " border-left: 6px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6); }"
             "QMenu::item { padding: 4px 24px 4px 20px; border: 1px solid transparent; }"
             "QMenu::item:selected { background: %4; border: 1px solid %9; }"
             "QMenu::item:disabled { color: %3; background: transparent; border: 1px solid transparent; }"
             "QMenu::separator { height: 1px; background: %10; margin: 3px 6px; }")
      .arg(Css(m[0]), Css(m[1]), Css(m[2]), Css(m[3]), Css(m[4]), Css(m[5]), Css(m[6]), Css(m[7]), Css(m[8]))
      .arg(Css(m[9]), Css(m[10]));
}

// The given bar is styled first, and the loop skips it, so no bar is styled twice in one call.
void ApplyMenuStyle(QWidget* menu_bar, bool only_this_one) {
  const MenuStyleColours& colours = Globals().menu_style;
  if (menu_bar) StyleOne(menu_bar, colours);
  if (only_this_one) return;
  for (MenuBarOwner other : {MenuBarOwner::kBdeck, MenuBarOwner::kMinimap}) {
    QWidget* bar = RegisteredMenuBar(other);
    if (bar && bar != menu_bar) StyleOne(bar, colours);
  }
}

// A bar never styled, or one with a property of the wrong length, reports DefaultMenuStyle().
MenuStyleColours MenuBarColours(const QWidget* menu_bar) {
  if (!menu_bar) return DefaultMenuStyle();
  const QVariantList stored = menu_bar->property(kColoursProperty).toList();
  if (stored.size() != 11) return DefaultMenuStyle();
  MenuStyleColours colours{};
  for (int i = 0; i < 11; ++i) colours[static_cast<std::size_t>(i)] = stored[i].toInt();
  return colours;
}

// With no main bar registered, this stores DefaultMenuStyle().
void CaptureMenuStyle() { Globals().menu_style = MenuBarColours(RegisteredMenuBar(MenuBarOwner::kMain)); }

}  // namespace vantorel
