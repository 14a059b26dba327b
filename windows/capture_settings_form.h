#pragma once
// The track-area and latest-position pages of the capture settings window: the "images" keys
// they show and save, the defaults "恢复初始设置" puts back, and the stored form of a text
// template. The window only moves values between its controls and these forms.
#include <array>
#include <string>
#include <string_view>

namespace vantorel {

// A template as shown has real line breaks (CR LF) and double quotes; stored, every double
// quote is "~~" and every line break the two characters backslash-n. The stored text is
// bounded to what a settings read gives back.
std::string TemplateToStored(std::string_view shown);
std::string TemplateFromStored(std::string_view stored);

// Page "当前气旋的路径": "WidthSpace", "HeightSpace", "MinWidth", "MinHeight" as typed, the
// switches "TCOnly", "FstReset", "DrawTextA" and the template "TextA" in its shown form.
struct TrackCapturePage {
  std::array<std::string, 4> numbers;
  bool tc_only = false;
  bool forecast_reset = false;
  bool draw_text = false;
  std::string text;
};

// Page "当前气旋的定位": "CWidth", "CHeight", "DrawTextB", "TextB".
struct PointCapturePage {
  std::array<std::string, 2> numbers;
  bool draw_text = false;
  std::string text;
};

TrackCapturePage LoadTrackCapturePage();
PointCapturePage LoadPointCapturePage();
// What "恢复初始设置" shows (nothing is written until the page is saved). The track page's
// text begins "Tropical Cyclone Tracking Map:", unlike the stored default.
TrackCapturePage ResetTrackCapturePage();
PointCapturePage ResetPointCapturePage();

struct CapturePageSave {
  int invalid_box = -1;  // the first number box out of its range, in page order; nothing written
  bool written = false;  // every key written
};
// Checks every number box (read as an integer: its leading number, none reads 0) against its
// range, then writes the page's keys one after the other.
CapturePageSave SaveTrackCapturePage(const TrackCapturePage& page);
CapturePageSave SavePointCapturePage(const PointCapturePage& page);

// The window's boxes: an invalid number, and a page that could not be written.
void ShowInvalidCaptureValue();
void ShowCaptureSettingsSaveFailed();

}  // namespace vantorel
