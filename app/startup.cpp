/*
 * Start-up logic that needs no window. It turns the version text into four numbers, steps the
 * splash opacity, and keeps the command-line paths under a mutex. It builds the required-file
 * table, checks it into translated lines, and sets a sticky flag when an important file is
 * missing. The decisions about how the file-check window behaves and where start-up continues
 * depend only on that flag, on whether the main window exists and on the number of paths. The
 * globals are reset at init and at free, and free first runs the drawing layer's release hook.
 */
#include "app/startup.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include "build_info.h"
#include "mapview/color_plugin.h"
#include "mapview/line_set_file.h"
#include "mapview/map_picture.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"
#include "windows/auto_update_routines.h"
#include "windows/remarks_file.h"

namespace vantorel {

// ---- Program version ------------------------------------------------------------------

std::string FourPartVersion(std::string_view text) {
  const std::vector<std::string_view> parts = SplitView(text, ".");
  std::string out;
  for (std::size_t i = 0; i < 4; ++i) {
    long long number = 0;
    if (i < parts.size()) {
      const std::string_view part = TrimView(parts[i]);
      if (part.size() <= 9 && AllDigits(part)) number = std::stoll(std::string(part));
    }
    if (i > 0) out += '.';
    out += std::to_string(number);
  }
  return out;
}

std::string BuiltProgramVersion() { return FourPartVersion(VANTOREL_VERSION_TEXT); }

// ---- Splash fade ----------------------------------------------------------------------

SplashFadeTick NextSplashFadeTick(int splash_alpha) {
  SplashFadeTick tick;
  // From 204 the sum is 272, which is not below 237, so the opacity stops at 237 and finished is
  // set. From 0 it is 68.
  tick.splash_alpha = splash_alpha + kSplashFadeStep;
  if (tick.splash_alpha < kSplashFinalOpacity) {
    tick.opacity = tick.splash_alpha;
  } else {
    tick.opacity = kSplashFinalOpacity;
    tick.finished = true;
  }
  return tick;
}

// ---- Command-line paths -----------------------------------------------------------------

namespace {
std::mutex g_paths_mutex;
std::vector<std::string> g_command_line_paths;
// Atomic because the check and the readers may run on different threads.
std::atomic<bool> g_important_file_missing{false};
std::mutex g_release_mutex;
std::function<void()> g_drawing_objects_release;
}  // namespace

// argv[0], the program's own name, is skipped, and null entries are dropped. A null argv gives no
// paths.
std::vector<std::string> CommandLinePathsFrom(int argc, const char* const* argv) {
  std::vector<std::string> paths;
  if (argv == nullptr) return paths;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr) paths.emplace_back(argv[i]);
  }
  return paths;
}

void SetCommandLinePaths(std::vector<std::string> paths) {
  std::lock_guard lock(g_paths_mutex);
  g_command_line_paths = std::move(paths);
}

const std::vector<std::string>& CommandLinePaths() {
  std::lock_guard lock(g_paths_mutex);
  return g_command_line_paths;
}

// ---- Required files ---------------------------------------------------------------------

namespace {

// A file of the program folder as the list has always named it, with "\" between folders.
RequiredFile ProgramFolderFile(std::string relative_path, std::string key, std::string description, bool important) {
  std::string display_name = relative_path;
  // Only the displayed name gets "\" between folders. relative_path keeps "/" for the file lookup.
  std::replace(display_name.begin(), display_name.end(), '/', '\\');
  return {std::move(relative_path), std::move(display_name), std::move(key), std::move(description), important, false};
}

std::string RemarksFile(std::string_view file_name) {
  return std::string(kRemarksFolder) + "/" + std::string(file_name);
}

}  // namespace

std::vector<RequiredFile> RequiredFiles(const std::string& toolkit_library_name) {
  const std::string remarks = "自动更新下的备注配置文件，如果没有此文件则会导致自动更新时不能使用备注。";
  // The order here is the order of the listed missing files.
  return {
      ProgramFolderFile(std::string(kColourPluginFile), "lost.color_dll",
                        "路径颜色配置DLL，在根目录下，如果没有此文件则会导致在非Wikipedia模式下绘制路径图出错。"
                        "请从“Color”文件夹中复制其中一个文件到根目录并重命名为“color.dll”。",
                        true),
      {toolkit_library_name, toolkit_library_name, "lost.qt_core_library",
       "程序必备文件，缺失将导致无法运行或不能使用某些功能。", true, true},
      ProgramFolderFile(MapJpegName(0), "lost.nasa_nasa_0_jpg",
                        "程序界面右下角的地形缩略图，如果没有此文件则会导致右下角缩略图无地图。", true),
      ProgramFolderFile(std::string(kLineSetFile), "lost.line_set",
                        "经纬度绘画数据文件，如果没有此文件则会导致无法使用经纬度标记功能。", false),
      ProgramFolderFile(RemarksFile(kExampleRemarksFile), "lost.remarks_example_ini", remarks, false),
      // The key is spelled so in every language file.
      ProgramFolderFile(RemarksFile(kPresentRemarksFile), "lost.remarks_presest_ini", remarks, false),
  };
}

FileCheckResult CheckRequiredFiles(const std::vector<RequiredFile>& files,
                                   const std::function<bool(const RequiredFile&)>& present) {
  FileCheckResult result;
  const std::string mark = Translate("lost.important", "！");
  for (const RequiredFile& file : files) {
    if (present(file)) continue;
    // Important files get the translated mark in front: mark + display name + " - " + description.
    std::string item = file.important ? mark : std::string();
    item += file.display_name + " - " + Translate(file.key, file.default_description);
    result.items.push_back(std::move(item));
    if (file.important) result.important_missing = true;
  }
  // Only ever set here, so a later check that finds everything present leaves it true.
  if (result.important_missing) g_important_file_missing = true;
  return result;
}

std::string MissingFilesCountText(std::size_t count) {
  return TranslateFormat("lost.total", "共遇到了 %d 个问题。\r\n双击查看详细信息。",
                         {static_cast<std::int64_t>(count)});
}

bool ImportantFileMissing() { return g_important_file_missing; }
void ResetImportantFileMissingForTests() { g_important_file_missing = false; }

FileCheckOutcome DecideFileCheck(bool important_file_missing, bool main_window_exists) {
  // An important missing file wins even when the main window already exists.
  if (important_file_missing) return FileCheckOutcome::kShowAndWait;
  if (main_window_exists) return FileCheckOutcome::kShowWithExitDisabled;
  return FileCheckOutcome::kContinueAtOnce;
}

ContinueTarget ContinueTargetFor(bool main_window_exists, std::size_t command_line_paths) {
  // With the main window up the paths do not matter, and nothing further is opened.
  if (main_window_exists) return ContinueTarget::kNothing;
  return command_line_paths == 0 ? ContinueTarget::kMainWindow : ContinueTarget::kCommandLineWindow;
}

// ---- Globals ----------------------------------------------------------------------------

void InitGlobals() {
  ResetGlobals();
  // The sticky flag is cleared here as well as by the tests' reset.
  g_important_file_missing = false;
}

void FreeGlobals() {
  std::function<void()> release;
  {
    std::lock_guard lock(g_release_mutex);
    release = g_drawing_objects_release;
  }
  if (release) release();
  ResetGlobals();
}

void SetDrawingObjectsRelease(std::function<void()> release) {
  std::lock_guard lock(g_release_mutex);
  g_drawing_objects_release = std::move(release);
}

}  // namespace vantorel
