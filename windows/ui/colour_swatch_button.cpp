/*
 * Converts between 0x00BBGGRR integers and QColor, and paints a button with a framed swatch of its
 * colour; a click opens the colour dialog and, on a choice, stores the colour and emits
 * colourPicked.
 */
#include "windows/ui/colour_swatch_button.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "platform/services.h"

namespace vantorel {

QColor ColourFromBgr(std::uint32_t colour) {
  // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

std::uint32_t BgrFromColour(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

ColourSwatchButton::ColourSwatchButton(QWidget* parent) : QPushButton(parent) {
  setMinimumSize(24, 20);
  connect(this, &QPushButton::clicked, this, &ColourSwatchButton::PickColour);
}

void ColourSwatchButton::SetColour(std::uint32_t colour) {
  // The top byte is dropped, so Colour() is always at most 0xFFFFFF.
  colour_ = colour & 0xFFFFFFu;
  update();
}

void ColourSwatchButton::PickColour() {
  const std::optional<std::uint32_t> picked = Svc().ColourDialog(colour_);
  if (!picked) return;
  SetColour(*picked);
  emit colourPicked(colour_);
}

void ColourSwatchButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  // The extra pixel on the right and bottom makes up for drawRect's outline reaching one pixel
  // past the rectangle's width and height.
  const QRect swatch = rect().adjusted(4, 4, -5, -5);
  painter.fillRect(swatch, ColourFromBgr(colour_));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(swatch);
}

}  // namespace vantorel
