#pragma once
// The sources that fill open_file_queue and start a drawing run (the open dialog, dropped files,
// the folder search), clearing the drawn tracks and the cache of converted files. The windows
// are reached through hooks (the minimap and the focus through the modal-window hooks), so the
// flow runs and is tested without them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct OpenFileHooks {
  std::function<void()> draw_queued_files;             // unset: the queue is just emptied
  std::function<void(bool enabled)> set_open_enabled;  // the "&O.打开热带气旋路径文件" item
  std::function<void()> show_open_folder_window;       // modal folder search; leaves its paths in the queue
  std::function<void()> repaint_base_map;
};
OpenFileHooks& OpenHooks();

// The open dialog's filter in its stored form: description|patterns|description|patterns|.
std::string OpenFileFilterText();
// That form as the file dialog takes it: DialogFilterFromPairs (platform/dialog_filter.h).

// The folder part of a path: the text before its last "/" (or "\"); empty without one.
std::string FolderOfPath(std::string_view path);

// Runs the queue: DrawQueuedFiles, then any exit asked for while it ran.
void RunQueuedFiles();

// "&O.打开热带气旋路径文件（Ctrl+O）": does nothing during a run; otherwise the multi-select open
// dialog at last_open_folder; chosen paths are sorted into the queue, last_open_folder follows the
// first; the run starts also when the dialog was cancelled.
void OnMainMenuOpenTrackFile();
// "&A.打开所有路径文件": the folder search window, then the run.
void OnMainMenuOpenAllTrackFiles();

// Files dropped on the main window, full paths separated by CR LF, drawn in the order given.
// Refused with the wait box while a run is active (not only while a file is being drawn).
void OnMainFilesDropped(std::string_view text);
void OnMainFilesDropped(const std::vector<std::string>& paths);

// "&C.清除路径数据（F1）": asks, then RepaintBaseMap.
void OnMainMenuClearTracks();

// What the cache clearing deletes, below the program folder, in order.
const std::vector<std::string>& CacheFolders();  // the kept copies' folders (tracks/kept_copies.h)
// kFixedTrackFile, kFixedForecastFile, kFixedRadiiFile and kListingCacheFile.
const std::vector<std::string>& CacheFiles();
// Deletes them; missing ones are skipped. Nothing else is touched.
void DeleteCacheFiles();
// "&D.清除缓存文件": asks, deletes, and says it is done (every time, whatever failed).
void OnMainMenuClearCache();

}  // namespace vantorel
