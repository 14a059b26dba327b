/*
 * Fills the global open-file queue from the open dialog, the folder-search hook or dropped files,
 * then hands it to RunQueuedFiles, which draws it through a hook or empties it and then finishes
 * any exit that was asked for meanwhile. Dialogs run inside OpenWindowScope, which gives the base
 * scope the set_open_enabled hook. Every hook lives in the one function-local object returned by
 * OpenHooks. The same file clears the drawn tracks through a hook and deletes the cached folders
 * and files below the program folder after the user confirms.
 */
#include "app/open_files.h"

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "app/main_commands.h"
#include "platform/dialog_filter.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "platform/text.h"
#include "platform/text_sort.h"
#include "state/globals.h"
#include "state/language.h"
#include "state/modal_window.h"
#include "tracks/converter_output.h"
#include "tracks/kept_copies.h"
#include "windows/bdeck_routines.h"

namespace vantorel {

namespace {

// The open windows disable the open item while they are up.
class OpenWindowScope : public ModalWindowScope {
 public:
  OpenWindowScope() : ModalWindowScope(OpenHooks().set_open_enabled) {}
};

}  // namespace

// Built at the first call and shared by every caller, so hooks set once at start-up are seen by
// all routines here.
OpenFileHooks& OpenHooks() {
  static OpenFileHooks hooks;
  return hooks;
}

std::string OpenFileFilterText() {
  return Translate("main.open_file.filter",
                   "所有路径文件（*.dat;*.txt;*.fst;*.tcl;*.log;*.rad）|*.dat;*.txt;*.fst;*.tcl;*.log;*.rad|"
                   "ATCF最佳路径文件（*.dat;*.txt）|*.dat;*.txt|ATCF路径预报文件（*.fst）|*.fst|"
                   "XWR最佳路径文件（*.tcl）|*.tcl|XWR路径预报文件（*.log）|*.log|XWR风圈数据文件（*.rad）|*.rad|");
}

// Either separator counts and the last one wins: "C:\data\a.dat" gives "C:\data", "a.dat" gives an
// empty string.
std::string FolderOfPath(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string_view::npos) return {};
  // "/x.dat" lies in the root folder.
  return cut == 0 ? std::string("/") : std::string(path.substr(0, cut));
}

// Without a drawing hook the queue is cleared, so stale paths are not drawn by a later run.
// FinishPendingExit comes after the drawing, so an exit asked for during the run waits for it.
void RunQueuedFiles() {
  if (OpenHooks().draw_queued_files) {
    OpenHooks().draw_queued_files();
  } else {
    Globals().open_file_queue.clear();
  }
  FinishPendingExit();
}

// A second dialog during a run would replace the queue the run is walking through.
void OnMainMenuOpenTrackFile() {
  AppGlobals& g = Globals();
  if (g.queue_run_active) return;
  {
    OpenWindowScope scope;
    FileDialogRequest request;
    request.title = Translate("main.open_file.title", "打开路径文件");
    request.filter = DialogFilterFromPairs(OpenFileFilterText());
    // The first open, with no folder remembered yet, starts in the program folder.
    request.folder = g.last_open_folder.empty() ? ProgramFolder() : g.last_open_folder;
    request.multi_select = true;
    std::vector<std::string> paths = Svc().OpenFileDialog(request);
    if (!paths.empty()) {
      // The folder is taken from the first path as the dialog returned it, before sorting reorders
      // the list.
      g.last_open_folder = FolderOfPath(paths.front());
      // Files are drawn in sorted text order, whatever order they were picked in.
      SortTextArray(paths);
      g.open_file_queue = std::move(paths);
    }
  }
  // Reached after a cancelled dialog too. The queue is then unchanged, so whatever it already
  // holds is run.
  RunQueuedFiles();
  FocusMainWindow();
}

void OnMainMenuOpenAllTrackFiles() {
  if (Globals().queue_run_active) return;
  {
    OpenWindowScope scope;
    // With no hook set, no window opens and the queue is run as it stands.
    if (OpenHooks().show_open_folder_window) OpenHooks().show_open_folder_window();
  }
  RunQueuedFiles();
  FocusMainWindow();
}

void OnMainFilesDropped(const std::vector<std::string>& paths) {
  AppGlobals& g = Globals();
  if (g.queue_run_active || g.drawing_in_progress) {
    // Replacing the queue under a run would change what the driver is walking through.
    ShowMessage(Translate("main.open_try_later", "请等待其他路径绘画完之后再次尝试！"),
                Translate("main.open_try_later.title", "请等待"), MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // The dropped list replaces the queue rather than adding to it, and its order is kept.
  g.open_file_queue = paths;
  RunQueuedFiles();
}

void OnMainFilesDropped(std::string_view text) { OnMainFilesDropped(SplitText(text, "\r\n")); }

// Without a repaint hook, confirming does nothing.
void OnMainMenuClearTracks() {
  if (ShowMessage(Translate("main.clear_confirm", "确定清除路径数据？"), Translate("main.clear_confirm.title", "清除"),
                  MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
    return;
  }
  if (OpenHooks().repaint_base_map) OpenHooks().repaint_base_map();
}

const std::vector<std::string>& CacheFolders() {
  // Built once, copying the folder names into owned strings.
  static const std::vector<std::string> folders = [] {
    std::vector<std::string> kept;
    for (const std::string_view folder : KeptCopyFolders()) kept.emplace_back(folder);
    return kept;
  }();
  return folders;
}

const std::vector<std::string>& CacheFiles() {
  static const std::vector<std::string> files = {std::string(kFixedTrackFile), std::string(kFixedForecastFile),
                                                 std::string(kFixedRadiiFile), std::string(kListingCacheFile)};
  return files;
}

// The error_code overloads keep failures from throwing. ec is overwritten by each call, so one
// failure does not stop the others. Folders go first, then single files.
void DeleteCacheFiles() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const std::string& folder : CacheFolders()) {
    // remove_all takes a symbolic link itself away, never what it points to.
    fs::remove_all(fs::path(ProgramPath(folder)), ec);
  }
  for (const std::string& file : CacheFiles()) {
    const fs::path path(ProgramPath(file));
    // Only plain files and links: a folder that happens to carry one of these names stays.
    const fs::file_status status = fs::symlink_status(path, ec);
    // A missing file fails the status query and is skipped, as is anything other than a regular
    // file or a link.
    if (ec || !(fs::is_regular_file(status) || fs::is_symlink(status))) continue;
    fs::remove(path, ec);
  }
}

void OnMainMenuClearCache() {
  if (ShowMessage(Translate("main.clear_cache_confirm", "您确定清除所有缓存文件吗？"),
                  Translate("main.clear_cache_confirm.title", "清除缓存"), MsgButtons::OkCancel,
                  MsgIcon::Warning) != MsgResult::Ok) {
    return;
  }
  DeleteCacheFiles();
  // Shown even when a deletion failed, since DeleteCacheFiles reports nothing.
  ShowMessage(Translate("main.clear_cache_done", "缓存文件清除完成。"),
              Translate("main.clear_cache_done.title", "清除缓存"));
}

}  // namespace vantorel
