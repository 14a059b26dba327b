#pragma once
// TerrainMethodWindow (title "地形图绘画方式选择"): two radio buttons for the way the map
// picture is put on the canvas; a click writes the choice at once for the next start. The
// window has no OK button; its frame closes it.
#include <QDialog>
#include <memory>

#include "state/options.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace vantorel {

class WindowTexts;

class TerrainMethodWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TerrainMethodWindow(QWidget* parent = nullptr);
  ~TerrainMethodWindow() override;

  // Client 300 x 168 centred over `centre_over`; the radios show TerrainMethodChoice.
  void OnTerrainMethodWindowCreated(QWidget* centre_over);
  void ApplyTerrainMethodWindowLanguage();
  void OnTerrainMethodOneSelected();
  void OnTerrainMethodTwoSelected();

  QRadioButton* MethodOneRadio() const { return method_one_radio_; }
  QRadioButton* MethodTwoRadio() const { return method_two_radio_; }
  QLabel* HintLabel() const { return hint_label_; }

 private:
  void SwitchTo(TerrainDrawing method);
  void ShowChoice();

  // Method one keeps the map picture in memory; method two saves memory but clears slowly.
  QRadioButton* method_one_radio_ = nullptr;
  QRadioButton* method_two_radio_ = nullptr;
  QGroupBox* hint_group_ = nullptr;
  QLabel* hint_label_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Opens the window modally over `parent` and returns when it is closed.
void RunTerrainMethodWindow(QWidget* parent);

}  // namespace vantorel
