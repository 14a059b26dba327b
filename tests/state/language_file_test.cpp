// The shipped English language file: well-formed, complete and safe to format.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"
#include "platform/text.h"

namespace vantorel {
namespace {

// Every text key the program asks for, including the ones it builds from a prefix and an index.
const char* const kRequiredKeys[] = {
    "appinfo.title",
    "auto.cannot_exit",
    "auto.cannot_exit.title",
    "auto.exit_confirm",
    "auto.exit_confirm.title",
    "auto.started",
    "auto.stopped",
    "auto.title",
    "auto.unit.btk_source",
    "auto.unit.btk_zone",
    "auto.unit.close",
    "auto.unit.explore",
    "auto.unit.export",
    "auto.unit.fst_source",
    "auto.unit.general",
    "auto.unit.hide",
    "auto.unit.interval",
    "auto.unit.local_zone",
    "auto.unit.loop",
    "auto.unit.remark_info",
    "auto.unit.remark_legend",
    "auto.unit.remarks",
    "auto.unit.save_image",
    "auto.unit.save_images.filter",
    "auto.unit.save_images.title",
    "auto.unit.source",
    "auto.unit.start",
    "auto.unit.stop",
    "auto.unit.times",
    "btk.cancel",
    "btk.download_done",
    "btk.download_done.title",
    "btk.download_failed",
    "btk.download_failed.title",
    "btk.internet_library_failed",
    "btk.internet_library_failed.title",
    "btk.menu.download.btk",
    "btk.menu.download.fst",
    "btk.no_content",
    "btk.no_content.title",
    "btk.title",
    "btk.unit.auto_update.0",
    "btk.unit.auto_update.1",
    "btk.unit.auto_update.2",
    "btk.unit.btk_source",
    "btk.unit.download",
    "btk.unit.fieldset",
    "btk.unit.fst_source",
    "btk.unit.load_btk",
    "btk.unit.load_fst",
    "btk.unit.refresh",
    "bug.title",
    "bug.unit.hint",
    "bug.unit.not_show",
    "bug.unit.ok",
    "catch.custom_catch.title",
    "catch.custom_catch_completed",
    "catch.custom_catch_completed.title",
    "catch.custom_catch_failed",
    "catch.custom_catch_failed.title",
    "catch.custom_catch_format_failed",
    "catch.custom_catch_format_failed.title",
    "catch.custom_catch_save_failed",
    "catch.custom_catch_save_failed.title",
    "catch.height_lat",
    "catch.height_pixel",
    "catch.left_lat",
    "catch.left_pixel",
    "catch.title",
    "catch.top_lat",
    "catch.top_pixel",
    "catch.unit.custom.catch",
    "catch.unit.custom.default",
    "catch.unit.custom.default.0",
    "catch.unit.custom.default.1",
    "catch.unit.custom.default.10",
    "catch.unit.custom.default.11",
    "catch.unit.custom.default.2",
    "catch.unit.custom.default.3",
    "catch.unit.custom.default.4",
    "catch.unit.custom.default.5",
    "catch.unit.custom.default.6",
    "catch.unit.custom.default.7",
    "catch.unit.custom.default.8",
    "catch.unit.custom.default.9",
    "catch.unit.custom.unit",
    "catch.unit.custom.unit.0",
    "catch.unit.custom.unit.1",
    "catch.unit.folder.1",
    "catch.unit.folder.2",
    "catch.unit.folder.3",
    "catch.unit.point.min_height",
    "catch.unit.point.min_width",
    "catch.unit.point.reset",
    "catch.unit.point.save",
    "catch.unit.point.use_text",
    "catch.unit.track.forecast_reset",
    "catch.unit.track.min_height",
    "catch.unit.track.min_width",
    "catch.unit.track.padding_height",
    "catch.unit.track.padding_width",
    "catch.unit.track.reset",
    "catch.unit.track.save",
    "catch.unit.track.skip_invest",
    "catch.unit.track.use_text",
    "catch.width_lat",
    "catch.width_pixel",
    "catch.wrong_value",
    "catch.wrong_value.title",
    "console.loading_main",
    "console.multiple_file",
    "console.title",
    "console.unit.catch_point",
    "console.unit.catch_track",
    "console.unit.exit",
    "console.unit.hint",
    "console.unit.independent_save",
    "console.unit.merge_save",
    "console.unit.merge_unsave",
    "console.unit.skip",
    "console.unit.start",
    "exception.alert",
    "exception.alert.title",
    "general.left_quote",
    "general.right_quote",
    "general.solid_circle",
    "info.coordinate",
    "info.menu.rightclick.save_image",
    "info.menu.rightclick.zoom_in",
    "info.menu.rightclick.zoom_out",
    "info.moving",
    "info.mslp",
    "info.save_image_failed",
    "info.unit.close",
    "info.unit.close.hint",
    "info.unit.end_point",
    "info.unit.folder.1",
    "info.unit.folder.2",
    "info.unit.open",
    "info.unit.open.hint",
    "info.unit.path",
    "info.unit.save_image.filter",
    "info.unit.save_image.title",
    "info.unit.size",
    "info.unit.start_point",
    "info.vmax",
    "label.size_overflow",
    "label.size_overflow.title",
    "label.unit.cancel",
    "label.unit.color",
    "label.unit.example",
    "label.unit.example_text",
    "label.unit.folder.1",
    "label.unit.folder.2",
    "label.unit.folder.3",
    "label.unit.ok",
    "label.unit.size",
    "language.charset",
    "language.default_language",
    "language.none",
    "language.save_confirm",
    "language.save_confirm.title",
    "language.save_failed",
    "language.save_failed.title",
    "language.saved",
    "language.saved.title",
    "language.title",
    "language.unit.close",
    "language.unit.description",
    "language.unit.example",
    "language.unit.info",
    "language.unit.pack",
    "language.unit.save",
    "lost.color_dll",
    "lost.detail.title",
    "lost.important",
    "lost.line_set",
    "lost.loading_main",
    "lost.nasa_nasa_0_jpg",
    "lost.remarks_example_ini",
    "lost.remarks_presest_ini",
    "lost.title",
    "lost.total",
    "lost.unit.continue",
    "lost.unit.exit",
    "lost.unit.headline",
    "main.ace_block_size",
    "main.ace_block_size.title",
    "main.ace_block_size_divide_not_integer",
    "main.ace_block_size_divide_not_integer.title",
    "main.ace_block_size_out_of_range",
    "main.ace_block_size_out_of_range.title",
    "main.ace_draw",
    "main.ace_draw.title",
    "main.ace_is",
    "main.ace_reset",
    "main.ace_reset.title",
    "main.cache_load_failed",
    "main.cache_load_failed.title",
    "main.calculating",
    "main.cannot_open_document",
    "main.cannot_open_document.title",
    "main.cannot_restart",
    "main.cannot_restart.title",
    "main.catch_all.title",
    "main.catch_all_failed",
    "main.catch_all_failed.title",
    "main.catch_all_format_failed",
    "main.catch_all_format_failed.title",
    "main.catch_all_save_failed",
    "main.catch_all_save_failed.title",
    "main.catch_point.title",
    "main.catch_point_failed",
    "main.catch_point_failed.title",
    "main.catch_point_format_failed",
    "main.catch_point_format_failed.title",
    "main.catch_point_save_failed",
    "main.catch_point_save_failed.title",
    "main.catch_track.title",
    "main.catch_track_failed",
    "main.catch_track_failed.title",
    "main.catch_track_format_failed",
    "main.catch_track_format_failed.title",
    "main.catch_track_save_failed",
    "main.catch_track_save_failed.title",
    "main.check_new_failed",
    "main.check_new_failed.title",
    "main.checking_new",
    "main.checking_new_title",
    "main.clear_cache_confirm",
    "main.clear_cache_confirm.title",
    "main.clear_cache_done",
    "main.clear_cache_done.title",
    "main.clear_confirm",
    "main.clear_confirm.title",
    "main.closing_gp",
    "main.currently_latest",
    "main.currently_latest.title",
    "main.exiting",
    "main.file_undefined",
    "main.file_undefined.title",
    "main.gp_drawing_exception",
    "main.gp_drawing_exception.title",
    "main.gp_failed",
    "main.gp_failed.title",
    "main.having_new",
    "main.having_new.title",
    "main.invalid_file",
    "main.lat_is",
    "main.loaded",
    "main.loading_color",
    "main.loading_map",
    "main.loading_setting",
    "main.lon_is",
    "main.map_automatic_saved",
    "main.map_manual_saved",
    "main.map_not_saved",
    "main.menu.file",
    "main.menu.file.clear",
    "main.menu.file.exit",
    "main.menu.file.exit.exit",
    "main.menu.file.exit.force_exit",
    "main.menu.file.exit.restart",
    "main.menu.file.info",
    "main.menu.file.internet",
    "main.menu.file.internet.btk",
    "main.menu.file.open",
    "main.menu.file.open_all",
    "main.menu.help",
    "main.menu.help.appinfo",
    "main.menu.help.check_new",
    "main.menu.help.guidance",
    "main.menu.help.language",
    "main.menu.help.update_history",
    "main.menu.rightclick.drawing.exit",
    "main.menu.rightclick.drawing.exit.exit",
    "main.menu.rightclick.drawing.exit.force_exit",
    "main.menu.rightclick.drawing.exit.restart",
    "main.menu.rightclick.drawing.stop",
    "main.menu.rightclick.label.hide",
    "main.menu.rightclick.label.modify",
    "main.menu.setting",
    "main.menu.setting.check_new",
    "main.menu.setting.forecast",
    "main.menu.setting.forecast.0",
    "main.menu.setting.forecast.1",
    "main.menu.setting.forecast.2",
    "main.menu.setting.forecast.3",
    "main.menu.setting.grid",
    "main.menu.setting.grid.auto",
    "main.menu.setting.grid.now",
    "main.menu.setting.intensity",
    "main.menu.setting.intensity.0",
    "main.menu.setting.intensity.1",
    "main.menu.setting.intensity.2",
    "main.menu.setting.method",
    "main.menu.setting.other",
    "main.menu.setting.radii",
    "main.menu.setting.radii.0",
    "main.menu.setting.radii.1",
    "main.menu.setting.radii.2",
    "main.menu.setting.radii.3",
    "main.menu.setting.tracking",
    "main.menu.setting.tracking.always",
    "main.menu.setting.tracking.finished",
    "main.menu.setting.tracking.none",
    "main.menu.setting.view",
    "main.menu.setting.view.0",
    "main.menu.setting.view.1",
    "main.menu.setting.view.2",
    "main.menu.setting.view.setting",
    "main.menu.setting.zoom",
    "main.menu.setting.zoom.display",
    "main.menu.tool",
    "main.menu.tool.ace",
    "main.menu.tool.ace.block_size",
    "main.menu.tool.ace.draw",
    "main.menu.tool.ace.reset",
    "main.menu.tool.advanced",
    "main.menu.tool.advanced.auto",
    "main.menu.tool.catch",
    "main.menu.tool.catch.all",
    "main.menu.tool.catch.from_gp",
    "main.menu.tool.catch.point",
    "main.menu.tool.catch.setting",
    "main.menu.tool.catch.track",
    "main.menu.tool.other",
    "main.menu.tool.other.clear_cache",
    "main.menu.tool.other.lost_check",
    "main.menu.tool.remark",
    "main.menu.window",
    "main.menu.window.bak",
    "main.menu.window.fullscreen",
    "main.menu.window.minimap",
    "main.menu.window.refresh",
    "main.no_cache_file",
    "main.no_cache_file.title",
    "main.no_cache_loaded",
    "main.no_cache_loaded.title",
    "main.open_file.filter",
    "main.open_file.title",
    "main.open_try_later",
    "main.open_try_later.title",
    "main.remaining",
    "main.remaining_too_long",
    "main.saving_setting",
    "main.setting_file_too_large",
    "main.setting_file_unusable",
    "main.setting_file_unusable.title",
    "main.title",
    "main.unit.ace",
    "main.unit.catch_track.filter",
    "main.unit.position",
    "main.unit.tcname",
    "main.unit.zoom_in",
    "main.unit.zoom_out",
    "main.welcome_recommend",
    "main.welcome_recommend.title",
    "main.welcome_start",
    "main.welcome_start.title",
    "main.wikiproject_no_forecast",
    "main.wikiproject_no_forecast.title",
    "main.window_bak_done",
    "main.window_bak_done.title",
    "main.window_bak_failed",
    "main.window_bak_failed.title",
    "main.window_refresh_done",
    "main.window_refresh_done.titie",
    "main.zoom",
    "main.zoom_not_exist",
    "main.zoom_not_exist.title",
    "main.zoom_unreadable",
    "method.need_restart",
    "method.need_restart.title",
    "method.title",
    "method.unit.A",
    "method.unit.B",
    "method.unit.hint",
    "method.unit.hint_title",
    "minimap.menu.rightclick.exit",
    "minimap.menu.rightclick.exit.exit",
    "minimap.menu.rightclick.exit.force_exit",
    "minimap.menu.rightclick.exit.restart",
    "minimap.menu.rightclick.hide",
    "minimap.menu.rightclick.move_here",
    "minimap.title",
    "open.searching",
    "open.sorting",
    "open.title",
    "open.unit.close",
    "open.unit.hint",
    "open.unit.jump_to.0",
    "open.unit.jump_to.1",
    "open.unit.jump_to.2",
    "open.unit.jump_to.3",
    "open.unit.jump_to.4",
    "open.unit.open",
    "remark.auto_drawing",
    "remark.bad_file_name",
    "remark.bad_file_name.title",
    "remark.create",
    "remark.create.title",
    "remark.create_failed",
    "remark.create_failed.title",
    "remark.delete_confirm",
    "remark.delete_confirm.title",
    "remark.item_exists",
    "remark.item_exists.title",
    "remark.item_has_comma",
    "remark.item_has_comma.title",
    "remark.new_file",
    "remark.new_file.title",
    "remark.overwrite_confirm",
    "remark.overwrite_confirm.title",
    "remark.save_failed",
    "remark.save_failed.title",
    "remark.title",
    "remark.unit.cancel",
    "remark.unit.color",
    "remark.unit.create",
    "remark.unit.delete",
    "remark.unit.draw",
    "remark.unit.file",
    "remark.unit.list",
    "remark.unit.new_file",
    "remark.unit.option",
    "remark.unit.position",
    "remark.unit.save",
    "remark.unit.select_all",
    "remark.unit.size",
    "remark.unit.text",
    "remark.unit.unselect_all",
    "setting.cancel",
    "setting.cancel.title",
    "setting.invalid_size",
    "setting.no_current",
    "setting.title",
    "setting.unit.B",
    "setting.unit.G",
    "setting.unit.R",
    "setting.unit.adjust_color",
    "setting.unit.apply_all",
    "setting.unit.cancel",
    "setting.unit.color_method",
    "setting.unit.color_method.0",
    "setting.unit.color_method.1",
    "setting.unit.color_method.10",
    "setting.unit.color_method.2",
    "setting.unit.color_method.3",
    "setting.unit.color_method.4",
    "setting.unit.color_method.5",
    "setting.unit.color_method.6",
    "setting.unit.color_method.7",
    "setting.unit.color_method.8",
    "setting.unit.color_method.9",
    "setting.unit.loading",
    "setting.unit.none",
    "setting.unit.ok",
    "setting.unit.revoke_all",
    "setting.unit.roller.hint.0",
    "setting.unit.roller.hint.0.0",
    "setting.unit.roller.hint.0.1",
    "setting.unit.roller.hint.0.2",
    "setting.unit.roller.hint.0.3",
    "setting.unit.roller.hint.0.4",
    "setting.unit.roller.hint.0.5",
    "setting.unit.roller.hint.0.6",
    "setting.unit.roller.hint.0.7",
    "setting.unit.roller.hint.0.8",
    "setting.unit.roller.text.0.7",
    "setting.unit.roller.text.0.8",
    "start.checking_file",
    "start.loading",
    "start.maker",
    "start.title",
    "start.version",
    "view.change_parameter",
    "view.change_parameter.title",
    "view.lat_overflow",
    "view.lat_overflow.title",
    "view.pixel_overflow",
    "view.pixel_overflow.title",
    "view.title",
    "view.unit.cancel",
    "view.unit.folder.1",
    "view.unit.folder.2",
    "view.unit.folder.3",
    "view.unit.gp.advanced",
    "view.unit.gp.auto_refresh",
    "view.unit.gp.auto_save",
    "view.unit.gp.exception",
    "view.unit.gp.hint",
    "view.unit.gp.on_vksr",
    "view.unit.gp.on_wikiproject",
    "view.unit.gp.performance",
    "view.unit.ok",
    "view.unit.vksr.all_time",
    "view.unit.vksr.change",
    "view.unit.vksr.color",
    "view.unit.vksr.color.0",
    "view.unit.vksr.color.1",
    "view.unit.vksr.color.2",
    "view.unit.vksr.color.3",
    "view.unit.vksr.color.4",
    "view.unit.vksr.color.5",
    "view.unit.vksr.color.6",
    "view.unit.vksr.gp_bold_forecast",
    "view.unit.vksr.last_id",
    "view.unit.vksr.last_time",
    "view.unit.vksr.only_zero",
    "view.unit.vksr.point_time",
    "view.unit.vksr.show_forecast",
    "view.unit.vksr.show_point",
    "view.unit.vksr.show_text",
    "view.unit.vksr.start_id",
    "view.unit.vksr.start_time",
    "view.unit.wikiproject.point_size",
    "view.unit.wikiproject.size",
    "view.unit.wikiproject.track_width",
    "view.unit.wikiproject.unit.0",
    "view.unit.wikiproject.unit.1",
    "view.width_higher_than_%d",
    "view.width_lower_than_%d",
    "view.width_overflow",
    "view.width_overflow.title",
};

// Keys whose built-in text carries placeholders, with those placeholders in order. Every other
// key's built-in text has none, so its translation must have none either.
const std::map<std::string, std::vector<std::string>>& PlaceholderTable() {
  // Built on the first call and shared by every later one. A key absent from this map must have no
  // placeholders at all. Lookups match keys exactly, case included, while the loader keeps file
  // keys as written, so a file key spelled in other letter case than here is held to the empty
  // list.
  static const std::map<std::string, std::vector<std::string>> table = {
      {"auto.cannot_exit", {"%s"}},
      {"btk.download_done", {"%s"}},
      {"btk.download_failed", {"%s"}},
      {"btk.internet_library_failed", {"%s"}},
      {"btk.no_content", {"%s"}},
      {"console.multiple_file", {"%d"}},
      {"exception.alert", {"%d", "%s"}},
      {"info.coordinate", {"%g", "%g"}},
      {"info.moving", {"%d", "%d"}},
      {"info.mslp", {"%d"}},
      {"info.vmax", {"%d"}},
      {"language.charset", {"%s"}},
      {"language.default_language", {"%s"}},
      {"language.save_confirm", {"%s"}},
      {"lost.total", {"%d"}},
      {"main.ace_draw", {"%d"}},
      {"main.ace_is", {"%g"}},
      {"main.ace_reset", {"%d"}},
      {"main.cannot_open_document", {"%s"}},
      {"main.check_new_failed", {"%s"}},
      {"main.currently_latest", {"%s", "%s", "%s"}},
      {"main.file_undefined", {"%s"}},
      {"main.gp_drawing_exception", {"%s"}},
      {"main.gp_failed", {"%s"}},
      {"main.having_new", {"%s", "%s", "%.2f", "%s", "%s", "%s"}},
      {"main.remaining", {"%.1f"}},
      {"main.setting_file_too_large", {"%s", "%d"}},
      {"main.setting_file_unusable", {"%s"}},
      {"main.welcome_start", {"%s", "%s"}},
      {"main.window_bak_failed", {"%s", "%d"}},
      {"main.zoom", {"%s"}},
      {"main.zoom_not_exist", {"%s", "%s"}},
      {"main.zoom_unreadable", {"%s", "%s"}},
      {"open.searching", {"%d"}},
      {"open.sorting", {"%d"}},
      {"remark.delete_confirm", {"%s"}},
      {"remark.item_exists", {"%s"}},
      {"remark.overwrite_confirm", {"%s"}},
      {"view.width_higher_than_%d", {"%d"}},
      {"view.width_lower_than_%d", {"%d"}},
  };
  return table;
}

// printf-style conversions in order ("%%" is a literal percent sign, not a placeholder).
std::vector<std::string> Placeholders(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // A doubled percent is stepped over as a pair, so "100%%" yields nothing and the scan resumes
    // after the second sign.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    // Only flag, width and precision characters are skipped, and the conversion ends at the first
    // other character. So "%.2f" yields "%.2f", "%ld" yields "%l", and "% x" yields "% x" because
    // a space counts as a flag.
    std::size_t j = i + 1;
    while (j < text.size() && std::string_view("-+ #0123456789.").find(text[j]) != std::string_view::npos) ++j;
    // When the scan reaches the end before a conversion letter, the piece is taken without one: a
    // trailing lone "%" gives "%", and "%5" at the very end gives "%5".
    found.emplace_back(text.substr(i, j < text.size() ? j - i + 1 : j - i));
    // Leaves i on the conversion letter so the loop's increment moves past it; at the end j equals
    // the size and the loop stops.
    i = j;
  }
  return found;
}

// Checks only the shape of each sequence: the lead byte's high bits give its length, and every
// following byte must have the continuation pattern 10xxxxxx.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A lead of 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4; a continuation byte or
    // 0xF8 and above as a lead gives 0. Example: "é" is C3 A9; C3 >> 5 is 6, so the length is 2,
    // and A9 & 0xC0 is 0x80.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text fails here, before any byte past the end is read.
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

// One parse of a language file: the raw bytes for whole-file checks, the parsed values for key
// checks, and every parse problem as text.
struct LangFile {
  std::string raw;
  // section (lower case) -> key (as written) -> value (one pair of quotes stripped)
  std::map<std::string, std::map<std::string, std::string>> sections;
  // Collected instead of failing at once, so the parse test can report all of them in one run.
  std::vector<std::string> problems;
};

// Reads the file the build places in the program folder. If it cannot be read, this returns one
// problem and no sections, so the parse test names the cause while the other tests fail at their
// section lookup.
LangFile LoadBuiltFile() {
  LangFile file;
  const std::string path = std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang";
  auto raw = ReadWholeFile(path);
  if (!raw) {
    file.problems.push_back("cannot read " + path + " (build the program folder first)");
    return file;
  }
  file.raw = *raw;
  // Empty until the first header, so a key line above every header counts as stray.
  std::string section;
  // Section and key are joined with a newline so different splits cannot collide, e.g. section "a"
  // with key "bc" against section "ab" with key "c".
  std::set<std::string> seen;  // section + key, case-insensitive as the profile functions compare
  for (const std::string_view line_raw : SplitView(file.raw, "\r\n")) {
    const std::string_view line = TrimView(line_raw);
    // Blank lines and lines starting with ';' are comments and carry no key.
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A header without a closing bracket is reported but still used, losing its last character:
      // "[type" gives the section "typ".
      if (line.back() != ']') file.problems.push_back("bad section line: " + std::string(line));
      // Section names are lowered so the tests can look up "type" and "language" whatever case the
      // file uses. A lone "[" gives an empty section, which makes the key lines below it stray.
      section = AsciiLower(line.substr(1, line.size() - 2));
      continue;
    }
    const std::size_t eq = line.find('=');
    // A line with no '=' or above every header is reported and skipped.
    if (eq == std::string_view::npos || section.empty()) {
      file.problems.push_back("stray line: " + std::string(line));
      continue;
    }
    // Splitting at the first '=' lets a value itself contain '='. Both parts are trimmed, so "k =
    // v" gives key "k" and value "v".
    const std::string key(TrimView(line.substr(0, eq)));
    std::string value(TrimView(line.substr(eq + 1)));
    // Quotes are stripped after trimming, so spaces inside them stay. A lone '"' is kept, since
    // both ends must be quotes and the value at least two characters long, while a pair of quotes
    // alone becomes empty.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // Duplicates are found case-insensitively, yet the map keeps keys as written. So "A=1" and
    // "a=2" give one problem and two entries, while an exact repeat gives one problem and the
    // later value replaces the earlier.
    if (!seen.insert(section + "\n" + AsciiLower(key)).second) file.problems.push_back("duplicate key: " + key);
    file.sections[section][key] = value;
  }
  return file;
}

// Parsed once on first use and shared by every test in the run, so all of them judge the same
// bytes and the same problem list.
const LangFile& Built() {
  static const LangFile file = LoadBuiltFile();
  return file;
}

TEST(EnglishLanguageFile, ParsesWithoutStrayLinesOrDuplicates) {
  const LangFile& file = Built();
  // Each problem becomes its own non-fatal failure, so every one is listed.
  for (const auto& p : file.problems) ADD_FAILURE() << p;
  // Runs on the raw bytes, so comment lines the parser skips are checked as well.
  EXPECT_TRUE(IsValidUtf8(file.raw));
  // The program's text files end every line in CR LF.
  for (std::size_t i = 0; i < file.raw.size(); ++i) {
    // Stops at the first lone line feed; one at byte 0 fails too, as no carriage return can
    // precede it.
    if (file.raw[i] == '\n') {
      ASSERT_TRUE(i > 0 && file.raw[i - 1] == '\r') << "lone LF at byte " << i;
    }
  }
  // Any remaining copy of this token means the contact placeholder was never substituted into the
  // file.
  EXPECT_EQ(file.raw.find("@VANTOREL_CONTACT@"), std::string::npos) << "contact address not filled in";
}

TEST(EnglishLanguageFile, HasTheHeaderTheLanguageWindowShows) {
  // The loader lowered section names, so this finds the header section in any case; the header
  // keys below are still matched exactly as written.
  const auto it = Built().sections.find("type");
  ASSERT_NE(it, Built().sections.end());
  for (const char* key : {"charset", "name", "english", "developer", "date", "description", "example"}) {
    const auto value = it->second.find(key);
    // A missing key stops the test here, while an empty value is reported without stopping.
    ASSERT_NE(value, it->second.end()) << key;
    EXPECT_FALSE(value->second.empty()) << key;
  }
  // Compared after quote stripping, so a quoted "UTF-8" passes too.
  EXPECT_EQ(it->second.at("charset"), "UTF-8");
}

TEST(EnglishLanguageFile, TranslatesEveryKey) {
  const auto it = Built().sections.find("language");
  ASSERT_NE(it, Built().sections.end());
  // Required keys are checked one by one without stopping, so every missing key is reported. The
  // lookup is exact, so a key spelled in other letter case counts as missing.
  for (const char* key : kRequiredKeys) {
    const auto value = it->second.find(key);
    if (value == it->second.end()) {
      ADD_FAILURE() << "missing key " << key;
    } else {
      // An empty translation fails even though its key exists.
      EXPECT_FALSE(value->second.empty()) << key;
    }
  }
}

TEST(EnglishLanguageFile, KeepsThePlaceholdersOfTheBuiltInTexts) {
  const auto it = Built().sections.find("language");
  ASSERT_NE(it, Built().sections.end());
  // Walks the file's keys rather than the required list, so extra keys are checked too and must
  // carry no placeholders unless the table lists them.
  for (const auto& [key, value] : it->second) {
    const auto row = PlaceholderTable().find(key);
    const std::vector<std::string> expected =
        row == PlaceholderTable().end() ? std::vector<std::string>{} : row->second;
    // Compares whole lists, so a swapped order, a missing or extra conversion, or another
    // precision such as "%.1f" for "%.2f" all fail.
    EXPECT_EQ(Placeholders(value), expected) << key << "=" << value;
  }
}

// A language file knows one escape, the line break "\n"; every other backslash shows as it stands,
// so a doubled one shows twice.
TEST(EnglishLanguageFile, WritesABackslashOnce) {
  const auto it = Built().sections.find("language");
  ASSERT_NE(it, Built().sections.end());
  // The literal holds two backslash characters; a single backslash before n is the line-break
  // escape and passes.
  for (const auto& [key, value] : it->second) EXPECT_EQ(value.find("\\\\"), std::string::npos) << key << "=" << value;
}

TEST(EnglishLanguageFile, PlaceholderScannerSeesEveryKind) {
  // Covers a doubled percent, a precision and three of the conversion letters the table uses.
  EXPECT_EQ(Placeholders("%d of %s, 100%% at %.2f MB, %g"), (std::vector<std::string>{"%d", "%s", "%.2f", "%g"}));
  EXPECT_TRUE(Placeholders("no placeholders").empty());
}

}  // namespace
}  // namespace vantorel
