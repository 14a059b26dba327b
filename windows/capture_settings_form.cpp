/*
 * Loads, resets, validates and saves the two pages of the capture settings window, the track area
 * and the latest position, as the boxes hold them, using the key table of capture_geometry.h.
 * Loading reads each number key as typed text and turns each stored template into its shown form.
 * Resetting fills the boxes from the table's defaults instead. Saving checks the number boxes in
 * page order and stops at the first one out of range without writing anything; otherwise it
 * gathers every key of the page into one list and hands it to a single WriteSettings call. The two
 * message functions are left for the caller to show after a failed save.
 */
#include "windows/capture_settings_form.h"

#include <vector>

#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/language.h"
#include "state/settings.h"
#include "windows/capture_geometry.h"

namespace vantorel {

namespace {

// The number boxes of each page, in page order.
constexpr std::array<CaptureNumberKey, 4> kTrackNumbers = {kWidthSpaceKey, kHeightSpaceKey, kMinWidthKey,
                                                           kMinHeightKey};
constexpr std::array<CaptureNumberKey, 2> kPointNumbers = {kPositionWidthKey, kPositionHeightKey};

// A template as the window shows it: lines end in CR LF.
constexpr std::string_view kShownLineBreak = "\r\n";

// Writes "1" or "0", the two values ReadCaptureSwitch tells apart, since it counts only exactly
// "1" as on.
std::string_view Switch(bool on) { return on ? "1" : "0"; }

template <std::size_t N>
std::array<std::string, N> DefaultTexts(const std::array<CaptureNumberKey, N>& keys) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) texts[i] = keys[i].DefaultText();
  return texts;
}

template <std::size_t N>
std::array<std::string, N> ReadNumberTexts(const std::array<CaptureNumberKey, N>& keys) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) texts[i] = ReadCaptureNumberText(keys[i]);
  return texts;
}

// The first number out of its range, or -1.
template <std::size_t N>
int FirstInvalid(const std::array<std::string, N>& texts, const std::array<CaptureNumberKey, N>& keys) {
  for (std::size_t i = 0; i < N; ++i) {
    // The box is trimmed before it is read and the value is truncated, so "640.9" counts as 640
    // and passes, while "0" in the MinWidth box is below its low of 1 and gives index 2.
    const int value = TruncToInt(ReadNumber(TrimView(texts[i])));
    if (value < keys[i].low || value > keys[i].high) return static_cast<int>(i);
  }
  return -1;
}

// The page's numbers as typed; a value is one line and never longer than the settings cap.
template <std::size_t N>
void AddNumbers(std::vector<IniChange>& changes, const std::array<std::string, N>& texts,
                const std::array<CaptureNumberKey, N>& keys) {
  for (std::size_t i = 0; i < N; ++i) {
    // The typed text is stored as it stands, not the parsed number, cut at a UTF-8 boundary so
    // that no character is split by the cap.
    changes.push_back({std::string(kCaptureSection), std::string(keys[i].key),
                       std::string(CutToUtf8Boundary(texts[i], kIniValueCap))});
  }
}

void AddSwitch(std::vector<IniChange>& changes, std::string_view key, bool on) {
  changes.push_back({std::string(kCaptureSection), std::string(key), std::string(Switch(on))});
}

void AddTemplate(std::vector<IniChange>& changes, std::string_view key, std::string_view shown) {
  // The shown text, with CR LF and plain double quotes, is quoted by the capture-template rules
  // before it goes into the file.
  changes.push_back(
      {std::string(kCaptureSection), std::string(key), QuotedIniValue(shown, IniQuoting::kCaptureTemplate)});
}

}  // namespace

std::string TemplateToStored(std::string_view shown) { return IniQuotedText(shown, IniQuoting::kCaptureTemplate); }

std::string TemplateFromStored(std::string_view stored) {
  std::string shown;
  shown.reserve(stored.size());
  // One pass from left to right, with the line break tested before the quote, so stored A\n~~B~~
  // becomes A, CR LF, then "B" in double quotes, and no replaced text is ever scanned again.
  for (std::size_t i = 0; i < stored.size();) {
    const std::string_view rest = stored.substr(i);
    if (rest.starts_with(kCaptureTemplateLineBreak)) {
      shown += kShownLineBreak;
      i += kCaptureTemplateLineBreak.size();
    } else if (rest.starts_with(kCaptureTemplateQuote)) {
      shown += '"';
      i += kCaptureTemplateQuote.size();
    } else {
      shown += stored[i++];
    }
  }
  return shown;
}

TrackCapturePage LoadTrackCapturePage() {
  TrackCapturePage page;
  page.numbers = ReadNumberTexts(kTrackNumbers);
  page.tc_only = ReadCaptureSwitch(kTcOnlyKey);
  page.forecast_reset = ReadCaptureSwitch(kForecastResetKey);
  page.draw_text = ReadCaptureSwitch(kDrawTextAKey);
  // A missing key gives the stored default, which still needs converting to the shown form.
  page.text = TemplateFromStored(ReadSetting(kCaptureSection, kTextAKey, DefaultTrackTextTemplate()));
  return page;
}

PointCapturePage LoadPointCapturePage() {
  PointCapturePage page;
  page.numbers = ReadNumberTexts(kPointNumbers);
  page.draw_text = ReadCaptureSwitch(kDrawTextBKey);
  page.text = TemplateFromStored(ReadSetting(kCaptureSection, kTextBKey, DefaultPositionTextTemplate()));
  return page;
}

TrackCapturePage ResetTrackCapturePage() {
  TrackCapturePage page;
  page.numbers = DefaultTexts(kTrackNumbers);
  // All three switches go back to the table's default, which is off.
  page.tc_only = page.forecast_reset = page.draw_text = kCaptureSwitchDefault;
  // The reset heading is the longer one, not the heading of the stored default, so a reset page
  // differs from a fresh file.
  page.text = CaptureTemplateText(kTrackTemplateResetHeading, kShownLineBreak);
  return page;
}

PointCapturePage ResetPointCapturePage() {
  PointCapturePage page;
  page.numbers = DefaultTexts(kPointNumbers);
  page.draw_text = kCaptureSwitchDefault;
  page.text = CaptureTemplateText(kPositionTemplateHeading, kShownLineBreak);
  return page;
}

CapturePageSave SaveTrackCapturePage(const TrackCapturePage& page) {
  CapturePageSave result;
  result.invalid_box = FirstInvalid(page.numbers, kTrackNumbers);
  // Nothing is written; written keeps its default, and invalid_box tells the caller which box to
  // point at.
  if (result.invalid_box >= 0) return result;
  std::vector<IniChange> changes;
  AddNumbers(changes, page.numbers, kTrackNumbers);
  AddSwitch(changes, kTcOnlyKey, page.tc_only);
  AddSwitch(changes, kForecastResetKey, page.forecast_reset);
  AddSwitch(changes, kDrawTextAKey, page.draw_text);
  AddTemplate(changes, kTextAKey, page.text);
  result.written = WriteSettings(changes);  // the page's keys all at once, or none
  return result;
}

CapturePageSave SavePointCapturePage(const PointCapturePage& page) {
  CapturePageSave result;
  result.invalid_box = FirstInvalid(page.numbers, kPointNumbers);
  // Same early return as the track page, checked against the two position keys.
  if (result.invalid_box >= 0) return result;
  std::vector<IniChange> changes;
  AddNumbers(changes, page.numbers, kPointNumbers);
  AddSwitch(changes, kDrawTextBKey, page.draw_text);
  AddTemplate(changes, kTextBKey, page.text);
  result.written = WriteSettings(changes);
  return result;
}

void ShowInvalidCaptureValue() {
  ShowMessage(Translate("catch.wrong_value", "存在无效的数值！"),
              Translate("catch.wrong_value.title", "自定义图片截取"), MsgButtons::Ok, MsgIcon::Error);
}

void ShowCaptureSettingsSaveFailed() {
  ShowMessage(Translate("catch.save_failed", "设置写入失败，请检查Settings.ini是否可写。"),
              Translate("catch.save_failed.title", "图片截取设置"), MsgButtons::Ok, MsgIcon::Error);
}

}  // namespace vantorel
