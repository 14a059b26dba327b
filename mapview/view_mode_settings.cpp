/*
 * Reads and writes the view-mode keys of the settings file and derives drawing choices from them.
 * DecodeVksrResult and EncodeVksrResult turn the stored "Result" text into sixteen flags and back,
 * and SelectVksrDecorations picks six of those flags by canvas width. ReadViewModeSettings gathers
 * every key into one struct, while WriteViewModeSettings writes the window's keys back in a single
 * change. The Wiki size functions and the anti-aliasing checks read the file or the struct anew on
 * each call; nothing is kept between calls.
 */
#include "mapview/view_mode_settings.h"

#include <cmath>

#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/text.h"

namespace vantorel {

namespace {
// On only for the exact text "1": "01", "1.0" or " 1" all read as off.
bool Switch(const std::string& file, std::string_view section, std::string_view key, std::string_view def) {
  return IniRead(file, section, key, def) == "1";
}
const char* OnOff(bool on) { return on ? "1" : "0"; }
}  // namespace

VksrResultFlags DecodeVksrResult(std::string_view result) {
  VksrResultFlags flags;
  flags.fill(true);
  const std::vector<std::string_view> elements = SplitView(result, ",", 16);
  // A short or empty value turns every decoration on, rather than leaving the missing elements
  // off.
  if (elements.size() < 16) return flags;
  for (std::size_t i = 0; i < 16; ++i) flags[i] = elements[i] == "1";
  return flags;
}

std::string EncodeVksrResult(const VksrResultFlags& flags) {
  std::string text;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i) text += ',';
    text += OnOff(flags[i]);
  }
  return text;
}

VksrDecorations SelectVksrDecorations(const VksrResultFlags& flags, int canvas_width, int width_threshold) {
  const bool wide = canvas_width >= width_threshold;
  // 1-based element numbers of the wide and the narrow set.
  const auto at = [&](int wide_element, int narrow_element) {
    return flags[static_cast<std::size_t>((wide ? wide_element : narrow_element) - 1)];
  };
  VksrDecorations d;
  d.start_number = at(1, 5);
  d.end_number = at(2, 6);
  d.start_time = at(3, 7);
  d.end_time = at(4, 8);
  d.fix_marks = at(9, 10);
  d.track_texts = at(13, 14);
  return d;
}

ViewModeSettings ReadViewModeSettings(const std::string& ini_file) {
  ViewModeSettings s;
  s.vksr_anti_aliased = Switch(ini_file, "VKSRMode", "NoSawtooth", "0");
  s.marks_at_00z_only = Switch(ini_file, "VKSRMode", "AllPoint", "1");
  // Read as a number and truncated to an integer, not compared as text.
  s.width_threshold = TruncToInt(ReadNumber(IniRead(ini_file, "VKSRMode", "When", "3000")));
  s.result = IniRead(ini_file, "VKSRMode", "Result", "");
  // Inverted switch: only a stored "0" turns the subregion form on; the default "1" or any other
  // text leaves it off.
  s.number_with_subregion = IniRead(ini_file, "VKSRMode", "CYType", "1") == "0";
  s.wiki_anti_aliased = Switch(ini_file, "WikipediaMode", "NoSawtooth", "0");
  s.point = IniRead(ini_file, "WikipediaMode", "Point", "0.6");
  s.point_unit = static_cast<SizeUnit>(TruncToInt(ReadNumber(IniRead(ini_file, "WikipediaMode", "PointUnit", "1"))));
  s.line = IniRead(ini_file, "WikipediaMode", "Line", "0.1");
  s.line_unit = static_cast<SizeUnit>(TruncToInt(ReadNumber(IniRead(ini_file, "WikipediaMode", "LineUnit", "1"))));
  s.auto_save = Switch(ini_file, "GenMode", "AutoSave", "0");
  s.auto_draw = Switch(ini_file, "GenMode", "AutoDraw", "1");
  s.tc_only = Switch(ini_file, "images", "TCOnly", "0");
  return s;
}

bool WriteViewModeSettings(const std::string& ini_file, const ViewModeSettings& s) {
  // Stored in double quotes; the profile read strips them again.
  std::string result = QuotedIniValue(EncodeVksrResult(DecodeVksrResult(s.result)));
  const std::vector<IniChange> changes = {
      {"WikipediaMode", "Point", s.point},
      {"WikipediaMode", "PointUnit", std::to_string(static_cast<int>(s.point_unit))},
      {"WikipediaMode", "Line", s.line},
      {"WikipediaMode", "LineUnit", std::to_string(static_cast<int>(s.line_unit))},
      {"VKSRMode", "NoSawtooth", OnOff(s.vksr_anti_aliased)},
      {"WikipediaMode", "NoSawtooth", OnOff(s.wiki_anti_aliased)},
      {"VKSRMode", "AllPoint", OnOff(s.marks_at_00z_only)},
      {"VKSRMode", "When", std::to_string(s.width_threshold)},
      {"VKSRMode", "Result", std::move(result)},
      {"GenMode", "AutoSave", OnOff(s.auto_save)},
      {"GenMode", "AutoDraw", OnOff(s.auto_draw)},
  };
  // One replacement of the file: a write that fails leaves every key as it was.
  return IniWriteAll(ini_file, changes);
}

int WikiMarkerSize(const std::string& ini_file, int canvas_width) {
  // Only the exact text "0" means whole pixels; any other unit, even an unknown one, is treated as
  // degrees.
  if (IniRead(ini_file, "WikipediaMode", "PointUnit", "1") == "0") {
    return TruncToInt(ReadNumber(IniRead(ini_file, "WikipediaMode", "Point", "20")));
  }
  // The size is a single-precision number of degrees.
  const float degrees = static_cast<float>(ReadNumber(IniRead(ini_file, "WikipediaMode", "Point", "0.6")));
  // Example: 0.6 degrees on a 3600-pixel canvas gives 0.6 x 3600 / 360 = 6 pixels.
  return TruncToInt(static_cast<double>(degrees) * canvas_width / 360.0);
}

std::optional<int> WikiLineWidth(const std::string& ini_file, int canvas_width) {
  const std::string unit = IniRead(ini_file, "WikipediaMode", "LineUnit", "1");
  if (unit == "0") return TruncToInt(ReadNumber(IniRead(ini_file, "WikipediaMode", "Line", "5")));
  if (unit == "1") {
    const float degrees = static_cast<float>(ReadNumber(IniRead(ini_file, "WikipediaMode", "Line", "0.1")));
    // Rounded here, unlike the marker size: 0.1 degrees on a 5400-pixel canvas is 1.5, which
    // becomes 2.
    return TruncToInt(RoundHalfAway(static_cast<double>(degrees) * canvas_width / 360.0, 0));
  }
  return std::nullopt;
}

bool IsAntiAliasedLook(ViewMode look, const ViewModeSettings& settings) {
  return (look == ViewMode::kWikiProject && settings.wiki_anti_aliased) ||
         (look == ViewMode::kVksr && settings.vksr_anti_aliased);
}

bool IsAntiAliasedForecast(ViewMode look, const ViewModeSettings& settings) {
  // The WikiProject switch is ignored here, so its forecasts are never anti-aliased.
  return look == ViewMode::kVksr && IsAntiAliasedLook(look, settings);
}

bool IsAntiAliasedAutoCycle(const std::string& ini_file, ViewMode look) {
  const auto above_zero = [&](std::string_view section) {
    // Parsed as a number and truncated, so "2" or "1.5" also count as on, while "0.9" does not.
    return TruncToInt(ReadNumber(IniRead(ini_file, section, "NoSawtooth", "0"))) > 0;
  };
  return (look == ViewMode::kWikiProject && above_zero("WikipediaMode")) ||
         (look == ViewMode::kVksr && above_zero("VKSRMode"));
}

}  // namespace vantorel
