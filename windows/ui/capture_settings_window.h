#pragma once
// CaptureSettingsWindow (title "图片截取设置及自定义截取"): a custom capture of a rectangle
// given in map pixels or in longitude and latitude, with eleven preset regions, and the
// "images" keys of the track-area and latest-position captures, each page saved by its own
// button.
#include <QDialog>
#include <array>
#include <memory>

#include "windows/capture_settings_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vantorel {

class WindowTexts;

class CaptureSettingsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CaptureSettingsWindow(QWidget* parent = nullptr);
  ~CaptureSettingsWindow() override;

  // Client 288 x 248 centred over `centre_over`; pages 2 and 3 from "Settings.ini"; the
  // four custom boxes empty with the captions of the unit shown.
  void OnCaptureSettingsWindowCreated(QWidget* centre_over);
  void ApplyCaptureSettingsWindowLanguage();
  void OnCaptureSettingsPresetSelected(int item);
  void OnCaptureSettingsUnitSelected();
  void OnCaptureSettingsSaveTrackClicked();
  void OnCaptureSettingsResetTrackClicked();
  void OnCaptureSettingsSavePointClicked();
  void OnCaptureSettingsResetPointClicked();
  void OnCaptureSettingsCustomCaptureClicked();

  QTabWidget* Tabs() const { return tabs_; }
  QComboBox* PresetList() const { return presets_; }
  QComboBox* UnitList() const { return units_; }
  QLineEdit* CustomBox(int index) const { return custom_boxes_[static_cast<std::size_t>(index)]; }
  QLabel* CustomCaption(int index) const { return custom_captions_[static_cast<std::size_t>(index)]; }
  QPushButton* CaptureButton() const { return capture_; }
  QLineEdit* TrackNumberBox(int index) const { return track_numbers_[static_cast<std::size_t>(index)]; }
  QCheckBox* TcOnlyBox() const { return tc_only_; }
  QCheckBox* ForecastResetBox() const { return forecast_reset_; }
  QCheckBox* TrackTextBox() const { return track_draw_text_; }
  QPlainTextEdit* TrackTemplate() const { return track_text_; }
  QPushButton* SaveTrackButton() const { return save_track_; }
  QPushButton* ResetTrackButton() const { return reset_track_; }
  QLineEdit* PointNumberBox(int index) const { return point_numbers_[static_cast<std::size_t>(index)]; }
  QCheckBox* PointTextBox() const { return point_draw_text_; }
  QPlainTextEdit* PointTemplate() const { return point_text_; }
  QPushButton* SavePointButton() const { return save_point_; }
  QPushButton* ResetPointButton() const { return reset_point_; }

 private:
  QWidget* BuildCustomPage();
  QWidget* BuildTrackPage();
  QWidget* BuildPointPage();
  void ShowTrackPage(const TrackCapturePage& page);
  void ShowPointPage(const PointCapturePage& page);
  TrackCapturePage TrackPageFromControls() const;
  PointCapturePage PointPageFromControls() const;

  QTabWidget* tabs_ = nullptr;
  QComboBox* presets_ = nullptr;
  QComboBox* units_ = nullptr;
  std::array<QLabel*, 4> custom_captions_{};
  std::array<QLineEdit*, 4> custom_boxes_{};
  QPushButton* capture_ = nullptr;
  std::array<QLineEdit*, 4> track_numbers_{};
  QCheckBox* tc_only_ = nullptr;
  QCheckBox* forecast_reset_ = nullptr;
  QCheckBox* track_draw_text_ = nullptr;
  QPlainTextEdit* track_text_ = nullptr;
  QPushButton* save_track_ = nullptr;
  QPushButton* reset_track_ = nullptr;
  std::array<QLineEdit*, 2> point_numbers_{};
  QCheckBox* point_draw_text_ = nullptr;
  QPlainTextEdit* point_text_ = nullptr;
  QPushButton* save_point_ = nullptr;
  QPushButton* reset_point_ = nullptr;
  std::unique_ptr<WindowTexts> texts_;
};

// Opens the window modally over `parent` and returns when it is closed.
void RunCaptureSettingsWindow(QWidget* parent);

}  // namespace vantorel
