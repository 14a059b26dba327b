#include "windows/capture_settings_form.h"

#include <vector>

#include "platform/ini_profile.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/language.h"
#include "state/settings.h"
#include "windows/capture_geometry.h"

namespace vantorel {

namespace {

constexpr std::string_view kSection = "images";

struct NumberKey {
  const char* key;
  const char* default_value;
  int low;
  int high;
};
constexpr NumberKey kTrackNumbers[4] = {
    {"WidthSpace", "200", 0, kCaptureMaxMargin},
    {"HeightSpace", "150", 0, kCaptureMaxMargin},
    {"MinWidth", "640", kCaptureMinSize, kCaptureMaxSize},
    {"MinHeight", "480", kCaptureMinSize, kCaptureMaxSize},
};
constexpr NumberKey kPointNumbers[2] = {
    {"CWidth", "640", kCaptureMinSize, kCaptureMaxSize},
    {"CHeight", "480", kCaptureMinSize, kCaptureMaxSize},
};

bool IsOne(std::string_view key) { return ReadSetting(kSection, key, "0") == "1"; }
std::string_view Switch(bool on) { return on ? "1" : "0"; }

std::string QuotedLabelLines() {
  return Translate("general.left_quote", "“") + "%BriefLabel%" + Translate("general.right_quote", "”") +
         "\r\n%ACELabel%";
}

// The first number out of its range, or -1.
template <std::size_t N>
int FirstInvalid(const std::array<std::string, N>& texts, const NumberKey (&keys)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    const int value = TruncToInt(ReadNumber(TrimView(texts[i])));
    if (value < keys[i].low || value > keys[i].high) return static_cast<int>(i);
  }
  return -1;
}

// The page's numbers as typed; a value is one line and never longer than the settings cap.
template <std::size_t N>
void AddNumbers(std::vector<IniChange>& changes, const std::array<std::string, N>& texts, const NumberKey (&keys)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    changes.push_back({std::string(kSection), keys[i].key, std::string(CutToUtf8Boundary(texts[i], kIniValueCap))});
  }
}

void AddSwitch(std::vector<IniChange>& changes, const char* key, bool on) {
  changes.push_back({std::string(kSection), key, std::string(Switch(on))});
}

void AddTemplate(std::vector<IniChange>& changes, const char* key, std::string_view shown) {
  // Appended, not "\"" + text: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
  changes.push_back({std::string(kSection), key, std::string("\"").append(TemplateToStored(shown)).append("\"")});
}

}  // namespace

std::string TemplateToStored(std::string_view shown) {
  std::string stored;
  stored.reserve(shown.size() + 8);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char c = shown[i];
    std::string_view piece(&shown[i], 1);
    if (c == '"') {
      piece = "~~";
    } else if (c == '\r' || c == '\n') {
      // CR LF, a lone LF or a lone CR: one line break each.
      if (c == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
      piece = "\\n";
    } else if (c == '\0') {
      continue;
    }
    // The value is written inside double quotes and must fit the settings cap whole.
    if (stored.size() + piece.size() > kIniValueCap - 2) break;
    stored.append(piece);
  }
  return std::string(CutToUtf8Boundary(stored, kIniValueCap - 2));
}

std::string TemplateFromStored(std::string_view stored) {
  std::string shown;
  shown.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size();) {
    const std::string_view rest = stored.substr(i);
    if (rest.starts_with("\\n")) {
      shown += "\r\n";
      i += 2;
    } else if (rest.starts_with("~~")) {
      shown += '"';
      i += 2;
    } else {
      shown += stored[i++];
    }
  }
  return shown;
}

TrackCapturePage LoadTrackCapturePage() {
  TrackCapturePage page;
  for (std::size_t i = 0; i < 4; ++i)
    page.numbers[i] = ReadSetting(kSection, kTrackNumbers[i].key, kTrackNumbers[i].default_value);
  page.tc_only = IsOne("TCOnly");
  page.forecast_reset = IsOne("FstReset");
  page.draw_text = IsOne("DrawTextA");
  page.text = TemplateFromStored(ReadSetting(kSection, "TextA", DefaultTrackTextTemplate()));
  return page;
}

PointCapturePage LoadPointCapturePage() {
  PointCapturePage page;
  for (std::size_t i = 0; i < 2; ++i)
    page.numbers[i] = ReadSetting(kSection, kPointNumbers[i].key, kPointNumbers[i].default_value);
  page.draw_text = IsOne("DrawTextB");
  page.text = TemplateFromStored(ReadSetting(kSection, "TextB", DefaultPositionTextTemplate()));
  return page;
}

TrackCapturePage ResetTrackCapturePage() {
  TrackCapturePage page;
  page.numbers = {"200", "150", "640", "480"};
  page.text = "Tropical Cyclone Tracking Map:\r\n" + QuotedLabelLines();
  return page;
}

PointCapturePage ResetPointCapturePage() {
  PointCapturePage page;
  page.numbers = {"640", "480"};
  page.text = "Latest Position:\r\n" + QuotedLabelLines();
  return page;
}

CapturePageSave SaveTrackCapturePage(const TrackCapturePage& page) {
  CapturePageSave result;
  result.invalid_box = FirstInvalid(page.numbers, kTrackNumbers);
  if (result.invalid_box >= 0) return result;
  std::vector<IniChange> changes;
  AddNumbers(changes, page.numbers, kTrackNumbers);
  AddSwitch(changes, "TCOnly", page.tc_only);
  AddSwitch(changes, "FstReset", page.forecast_reset);
  AddSwitch(changes, "DrawTextA", page.draw_text);
  AddTemplate(changes, "TextA", page.text);
  result.written = WriteSettings(changes);  // the page's keys all at once, or none
  return result;
}

CapturePageSave SavePointCapturePage(const PointCapturePage& page) {
  CapturePageSave result;
  result.invalid_box = FirstInvalid(page.numbers, kPointNumbers);
  if (result.invalid_box >= 0) return result;
  std::vector<IniChange> changes;
  AddNumbers(changes, page.numbers, kPointNumbers);
  AddSwitch(changes, "DrawTextB", page.draw_text);
  AddTemplate(changes, "TextB", page.text);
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
