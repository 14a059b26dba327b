#include "app/main_window_creation.h"

#include "app/runtime_error_alert.h"
#include "mapview/form_theme.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/input_limits.h"
#include "platform/optional_hook.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "platform/temp_leftovers.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/options.h"
#include "tracks/converter_output.h"

namespace vantorel {

namespace {

void Status(const CreationSteps& steps, const std::string& text) {
  if (steps.status_line) steps.status_line(text);
}

void CopyIgnoringFailure(const std::string& from, const std::string& to) {
  // A folder or FIFO in the target's place is the user's: the copy leaves it alone.
  if (KindOfPath(to) == PathKind::kOther) return;
  if (auto bytes = ReadWholeFile(from)) WriteFileAtomic(to, *bytes);
}

void WarnUnusable(const std::string& text) {
  ShowMessage(text, Translate("main.setting_file_unusable.title", "无法使用配置文件"), MsgButtons::Ok,
              MsgIcon::Warning);
}

// A settings file whose name is taken by a folder, FIFO or the like is neither read nor
// replaced; the user learns why the program runs on its defaults.
void ReportUnusableSettingsFile(const std::string& path) {
  if (KindOfPath(path) != PathKind::kOther) return;
  WarnUnusable(TranslateFormat("main.setting_file_unusable",
                               "“%s”不是普通文件，无法使用。\\n程序将以默认设置运行，不会写入该文件。", {path}));
}

// Nor is a "Settings.ini" too large to be ours, or the changes of this run would be lost
// unseen at its end.
void ReportTooLargeSettingsFile(const std::string& path) {
  if (!IniFileTooLarge(path)) return;
  WarnUnusable(TranslateFormat("main.setting_file_too_large",
                               "“%s”大于 %d MB，无法使用。\\n程序将以默认设置运行，不会写入该文件。",
                               {path, static_cast<std::int64_t>(kMaxIniFileBytes >> 20)}));
}

void End(const CreationSteps& steps) {
  if (steps.end_program) steps.end_program(0);
}

}  // namespace

std::string WelcomeText(const std::string& version, const std::string& contact) {
  static constexpr std::string_view kDefault =
      "欢迎使用 Vantorel %s！\\n\\n"
      "本程序用于查看热带气旋的路径、强度、风圈和预报，所显示的数据来自各机构公开发布的资料，"
      "仅供参考与研究，不能代替官方的预报和警报。\\n\\n"
      "程序会在其所在文件夹中保存配置和缓存文件。\\n\\n"
      "如有问题或建议，请联系：%s\\n\\n"
      "您是否同意以上内容并继续使用？";
  return TranslateFormat("main.welcome_start", kDefault, {version, contact});
}

CreationOutcome RunMainWindowCreation(const CreationSteps& steps, const std::string& version,
                                      const std::string& contact) {
  RunHook(steps.register_runtime_error);

  if (KindOfPath(SettingsPath()) == PathKind::kMissing) {
    // "No" is the default button: a stray Enter must not accept on the user's behalf.
    if (ShowMessage(WelcomeText(version, contact), Translate("main.welcome_start.title", "使用须知"), MsgButtons::YesNo,
                    MsgIcon::None, 1) != MsgResult::Yes) {
      End(steps);
      return CreationOutcome::kEndedAtWelcome;
    }
    WriteFileAtomic(SettingsPath(), "");
    if (ShowMessage(Translate("main.welcome_recommend", "是否导入建议的配置信息？\\n导入后将重启程序。"),
                    Translate("main.welcome_recommend.title", "导入配置信息"), MsgButtons::YesNo,
                    MsgIcon::Question) == MsgResult::Yes) {
      CopyIgnoringFailure(ProgramPath("Help/Settings.ini"), SettingsPath());
      CopyIgnoringFailure(ProgramPath("Help/Form.tfm"), FormThemePath());
      if (steps.restart_program) steps.restart_program();
      End(steps);
      return CreationOutcome::kRestarting;
    }
  }

  ReportUnusableSettingsFile(SettingsPath());
  ReportTooLargeSettingsFile(SettingsPath());
  ReportUnusableSettingsFile(FormThemePath());
  Status(steps, Translate("main.loading_setting", "正在读取已保存的配置数据 .."));
  AppGlobals& g = Globals();
  g.position_label_shown = true;
  g.storm_name_label_shown = true;
  g.ace_label_shown = true;
  g.bdeck_first_open = true;
  g.current_track_file = ProgramPath(kFixedTrackFile);
  RunHook(steps.register_drop_target);
  // Folders, capture switch, ACE block, the option groups, map switches, scale and terrain mode.
  LoadMainSettings();
  // Writes killed half-way outside the program folder left their temporaries beside their
  // targets: in the export folder remembered at the last clean end, and in every folder a
  // killed run noted in its write record before writing there (a new capture folder, a
  // picture saved elsewhere, a batch's pictures beside their track files).
  RemoveLeftoverWritesIn(g.last_export_folder);
  RemoveLeftoverWritesOfRecords(ProgramFolder());
  RunHook(steps.gdip_startup);
  g.gdip_temp_file = MakePrivateTempFile(".png");
  g.settings_start_page = -1;
  RunHook(steps.show_options);
  RunHook(steps.load_form_theme);
  RunHook(steps.load_minimap);
  Status(steps, Translate("main.loading_map", "正在载入地图数据 .."));
  // A scale that shows has its reference lines drawn already: drawing them again would
  // change no pixel.
  const bool zoomed = steps.apply_zoom && steps.apply_zoom();
  RunHook(steps.show_minimap);
  if (AppOptions().auto_mark && !zoomed) RunHook(steps.draw_line_set);
  const CanvasPosition canvas = LoadViewState();
  if (steps.restore_canvas) steps.restore_canvas(canvas);
  Status(steps, Translate("main.loading_color", "正在调整菜单颜色 .."));
  RunHook(steps.capture_menu_style);
  LoadMarkColours();
  // Decided on the marker the last run left, before this run overwrites it.
  if (ShouldShowFaultNotice()) RunHook(steps.show_fault_notice);
  MarkRunStarted();
  RunHook(steps.process_events);
  Status(steps, Translate("main.loaded", "载入完成。"));
  RunHook(steps.close_start_window);
  if (g.batch_mode != BatchMode::kNone) RunHook(steps.run_batch);
  return CreationOutcome::kRunning;
}

}  // namespace vantorel
