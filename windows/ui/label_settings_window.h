#pragma once
// LabelSettingsWindow (title "标签设置"): text colour and font size of the three overlay
// labels, one tab page each. It changes the labels themselves on OK; their looks reach
// "Form.tfm" when the program exits.
#include <QDialog>
#include <array>
#include <memory>

#include "windows/label_settings.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vantorel {

class ColourSwatchButton;
class WindowTexts;

class LabelSettingsWindow : public QDialog {
  Q_OBJECT
 public:
  LabelSettingsWindow(OverlayLabelAccess labels, QWidget* parent = nullptr);
  ~LabelSettingsWindow() override;

  // Client 240 x 208 centred over `centre_over`, on the page of label_settings_target, every
  // picker and size box from its label, every sample following them.
  void OnLabelSettingsWindowCreated(QWidget* centre_over);
  void ApplyLabelSettingsWindowLanguage();
  // The sample updaters of label `index` (0 position, 1 storm, 2 ACE).
  void OnLabelColourChanged(int index);
  void OnLabelSizeChanged(int index);
  void OnLabelSettingsOkClicked();
  void OnLabelSettingsCancelClicked();

  QTabWidget* Tabs() const { return tabs_; }
  ColourSwatchButton* Picker(int index) const { return pickers_[static_cast<std::size_t>(index)]; }
  QLineEdit* SizeBox(int index) const { return size_boxes_[static_cast<std::size_t>(index)]; }
  QLabel* Sample(int index) const { return samples_[static_cast<std::size_t>(index)]; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  OverlayLabelAccess labels_;
  QTabWidget* tabs_ = nullptr;
  std::array<ColourSwatchButton*, 3> pickers_{};
  std::array<QLineEdit*, 3> size_boxes_{};
  std::array<QLabel*, 3> samples_{};
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Opens the window modally over `parent` and returns when it is closed.
void RunLabelSettingsWindow(const OverlayLabelAccess& labels, QWidget* parent);

}  // namespace vantorel
