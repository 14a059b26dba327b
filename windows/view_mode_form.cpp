/*
 * Converts between the view-mode settings as ReadViewModeSettings and WriteViewModeSettings hold
 * them and the ViewModeForm the window edits, and holds the window's checks and message boxes.
 * Loading copies each setting into its form field and decodes the result into the sixteen flags;
 * saving reads the settings again, overwrites only the form's fields and encodes the flags back.
 * Size checks read the typed text as a single-precision number and allow kTolerance at each limit.
 */
#include "windows/view_mode_form.h"

#include <cmath>
#include <cstdint>

#include "platform/services.h"
#include "platform/text.h"
#include "state/language.h"
#include "state/settings.h"

namespace vantorel {

namespace {

// The box text as the single-precision number the checks compare.
double SizeValue(std::string_view text) { return static_cast<float>(ReadNumber(TrimView(text))); }

// The key names the message text and the same key plus ".title" its caption, e.g.
// "view.pixel_overflow.title".
void ShowError(std::string_view key, std::string_view text, std::string_view caption) {
  const std::string k(key);
  ShowMessage(Translate(k, text), Translate(k + ".title", caption), MsgButtons::Ok, MsgIcon::Error);
}
}  // namespace

ViewModeForm LoadViewModeForm() {
  const ViewModeSettings s = ReadViewModeSettings(SettingsPath());
  ViewModeForm form;
  form.only_00z = s.marks_at_00z_only;
  form.width_threshold = s.width_threshold;
  // The stored result becomes the sixteen flags, element k at index k - 1.
  form.flags = DecodeVksrResult(s.result);
  form.point_text = s.point;
  form.point_unit = s.point_unit;
  form.line_text = s.line;
  form.line_unit = s.line_unit;
  form.vksr_anti_aliased = s.vksr_anti_aliased;
  form.wiki_anti_aliased = s.wiki_anti_aliased;
  form.auto_save = s.auto_save;
  form.auto_draw = s.auto_draw;
  return form;
}

// Both ends count: 1000 and 9999 pass.
bool WidthThresholdAllowed(int pixels) { return pixels >= kMinWidthThreshold && pixels <= kMaxWidthThreshold; }

// Leading number, truncated: " 2500.9" reads 2500.
int ReadWidthThreshold(std::string_view text) { return TruncToInt(ReadNumber(TrimView(text))); }

std::string WideGroupCaption(int threshold) {
  return TranslateFormat("view.width_higher_than_%d", "当地图宽度达到 %d 时", {static_cast<std::int64_t>(threshold)});
}

std::string NarrowGroupCaption(int threshold) {
  return TranslateFormat("view.width_lower_than_%d", "当地图宽度不足 %d 时", {static_cast<std::int64_t>(threshold)});
}

bool ViewModeSizeFits(std::string_view text, SizeUnit unit) {
  const double v = SizeValue(text);
  if (unit == SizeUnit::kPixels) {
    // "12" passes; "12.5" fails on its fraction; "0" and "241" fail on range; "240" passes. A
    // negative whole number passes the fraction test but fails the lower bound.
    return std::fabs(std::fmod(v, 1.0)) <= kTolerance && v >= 1 - kTolerance && v <= 240 + kTolerance;
  }
  // "0" fails; "0.5" and "10" pass; "10.5" fails.
  if (unit == SizeUnit::kDegrees) return v > kTolerance && v <= 10 + kTolerance;
  // A unit that is neither pixels nor degrees always passes.
  return true;
}

// The marker size is checked before the track width, so only the first failure is reported; any
// failing unit other than pixels is reported as degrees, since only these two units can fail.
ViewModeSizeFault CheckViewModeSizes(const ViewModeForm& form) {
  if (!ViewModeSizeFits(form.point_text, form.point_unit)) {
    return form.point_unit == SizeUnit::kPixels ? ViewModeSizeFault::kPointPixels : ViewModeSizeFault::kPointDegrees;
  }
  if (!ViewModeSizeFits(form.line_text, form.line_unit)) {
    return form.line_unit == SizeUnit::kPixels ? ViewModeSizeFault::kLinePixels : ViewModeSizeFault::kLineDegrees;
  }
  return ViewModeSizeFault::kNone;
}

bool IsMarkerSizeFault(ViewModeSizeFault fault) {
  return fault == ViewModeSizeFault::kPointPixels || fault == ViewModeSizeFault::kPointDegrees;
}

bool SaveViewModeForm(const ViewModeForm& form) {
  // Keys the window does not own ("CYType", "TCOnly") keep their values.
  ViewModeSettings s = ReadViewModeSettings(SettingsPath());
  s.point = form.point_text;
  s.point_unit = form.point_unit;
  s.line = form.line_text;
  s.line_unit = form.line_unit;
  s.vksr_anti_aliased = form.vksr_anti_aliased;
  s.wiki_anti_aliased = form.wiki_anti_aliased;
  s.marks_at_00z_only = form.only_00z;
  s.width_threshold = form.width_threshold;
  // The sixteen flags are packed back into the single result value.
  s.result = EncodeVksrResult(form.flags);
  s.auto_save = form.auto_save;
  s.auto_draw = form.auto_draw;
  // False when the write fails; the window then stays open.
  return WriteViewModeSettings(SettingsPath(), s);
}

void ShowWidthThresholdOverflow() {
  ShowError("view.width_overflow", "判断参数值是一个1000-9999的自然数。", "数值输入有误");
}

void ShowViewModeSizeFault(ViewModeSizeFault fault) {
  switch (fault) {
    // No fault, no message.
    case ViewModeSizeFault::kNone:
      return;
    case ViewModeSizeFault::kPointPixels:
    case ViewModeSizeFault::kLinePixels:
      ShowError("view.pixel_overflow", "像素大小必须是一个1-240的自然数。", "数值输入有误");
      return;
    case ViewModeSizeFault::kPointDegrees:
    case ViewModeSizeFault::kLineDegrees:
      ShowError("view.lat_overflow", "经纬度大小必须是一个位于(0,10]的数字。", "数值输入有误");
      return;
  }
}

void ShowViewModeSaveFailed() {
  ShowError("view.save_failed", "设置写入失败，请检查Settings.ini是否可写。", "模式设置");
}

}  // namespace vantorel
