#pragma once
// The colour picker of the settings windows: a button showing a colour swatch that opens the
// colour dialog (through the service seam) when clicked. Colours are 0x00BBGGRR.
#include <QPushButton>
#include <cstdint>

namespace vantorel {

QColor ColourFromBgr(std::uint32_t colour);
std::uint32_t BgrFromColour(const QColor& colour);

class ColourSwatchButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ColourSwatchButton(QWidget* parent = nullptr);

  std::uint32_t Colour() const { return colour_; }
  // Shows a colour without reporting it as picked.
  void SetColour(std::uint32_t colour);
  // The click: the colour dialog, and on a choice SetColour and colourPicked.
  void PickColour();

 signals:
  void colourPicked(std::uint32_t colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colour_ = 0;
};

}  // namespace vantorel
