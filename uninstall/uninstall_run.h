#pragma once
// The uninstaller's work, step by step, without a window: search the installation folder for
// its files and folders, remove the files, the folders (deepest first) and the folder itself,
// then the applications-menu group and the desktop link, and report what stayed.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "uninstall/tree_removal.h"
#include "uninstall/uninstall_plan.h"

namespace vantorel {

// What the window shows while the work runs. Called on the worker thread.
class UninstallSink {
 public:
  virtual ~UninstallSink() = default;
  virtual void SetStatus(const std::string& text) = 0;  // the status line
  virtual void SetDetail(const std::string& text) = 0;  // the line under the progress bar
  virtual void SetSearchTimer(bool running) = 0;        // the found-so-far counter runs while a search does
  virtual void SetProgressMaximum(int maximum) = 0;
  virtual void AdvanceProgress() = 0;
  // The box with the menu group's folder and whether it went; returns once it is closed.
  virtual void ShowMenuGroupResult(const std::string& text) = 0;
  // The end: the paths that could not be removed, in the order they failed.
  virtual void Finish(const std::vector<std::string>& failed_paths) = 0;
};

// Counts the searches keep for the window's timer, which reads them while they grow.
struct UninstallCounters {
  std::atomic<int> phase{0};  // 0 while files are searched, 1 from the folder search on
  std::atomic<std::size_t> files{0};
  std::atomic<std::size_t> folders{0};
};

// "已找到 N 个文件" while files are searched, "已找到 N 个目录" from the folder search on.
std::string SearchCounterText(const UninstallCounters& counters);
// "共 N 个文件未能被删除。"
std::string FailedCountText(std::size_t count);

// Runs every step and ends with sink.Finish, unless `cancel` is set on the way (the window is
// going), which stops the work between two entries. When the installation's path no longer
// names the folder the plan pinned, no step runs and the installation folder alone is reported.
// `veto` reaches every removal. Neither the searches nor the removals go into a folder
// something is mounted on; `mount_ids` tells the mounts (empty: the system's).
void RunUninstall(const UninstallPlan& plan, UninstallSink& sink, UninstallCounters& counters,
                  const RemovalVeto& veto = {}, const std::atomic<bool>* cancel = nullptr,
                  const MountIdSource& mount_ids = {});

}  // namespace vantorel
