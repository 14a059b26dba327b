#include "uninstall/uninstall_run.h"

#include <sys/stat.h>
#include <algorithm>
#include <climits>

#include "platform/file_search.h"

namespace vantorel {

namespace {

bool Cancelled(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

}  // namespace

std::string SearchCounterText(const UninstallCounters& counters) {
  if (counters.phase.load() == 1) return "已找到 " + std::to_string(counters.folders.load()) + " 个目录";
  return "已找到 " + std::to_string(counters.files.load()) + " 个文件";
}

std::string FailedCountText(std::size_t count) { return "共 " + std::to_string(count) + " 个文件未能被删除。"; }

void RunUninstall(const UninstallPlan& plan, UninstallSink& sink, UninstallCounters& counters, const RemovalVeto& veto,
                  const std::atomic<bool>* cancel, const MountIdSource& mount_ids) {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::vector<std::string> failed;
  // The folder the plan checked, pinned then: one swapped in under the installation's name since
  // is not the installation, and neither its removal nor anything through it counts as done.
  const TreeRemover install(plan.install_folder, plan.install_pin, veto, mount_ids);
  if (!PathNamesPinned(plan.install_folder, plan.install_pin)) {
    // Moved away since the plan was made: nothing at its path is searched or removed, and the menu
    // group and the link stay with the installation, which is reported where it was.
    sink.SetStatus("卸载结束。");
    sink.SetDetail("");
    if (Cancelled(cancel)) return;
    sink.Finish({plan.install_folder});
    return;
  }

  sink.SetSearchTimer(true);
  sink.SetStatus("正在寻找卸载目录下的所有文件 ..");
  FindFilesInTree(
      plan.search_folder, files, "*", SearchFor::Files, [&counters](const std::string&) { ++counters.files; }, cancel,
      AtMountPoints::Stop, mount_ids);
  sink.SetSearchTimer(false);
  sink.SetDetail("共找到 " + std::to_string(files.size()) + " 个文件");

  counters.phase = 1;
  sink.SetSearchTimer(true);
  sink.SetStatus("正在寻找卸载目录下的所有目录 ..");
  FindFilesInTree(
      plan.search_folder, folders, "*", SearchFor::Folders, [&counters](const std::string&) { ++counters.folders; },
      cancel, AtMountPoints::Stop, mount_ids);
  sink.SetSearchTimer(false);
  sink.SetDetail("共找到 " + std::to_string(folders.size()) + " 个目录");
  if (Cancelled(cancel)) return;

  // One step per file and folder and one for the installation folder itself, so the bar ends full.
  const std::size_t steps = files.size() + folders.size() + 1;
  sink.SetProgressMaximum(static_cast<int>(std::min<std::size_t>(steps, INT_MAX)));

  sink.SetStatus("正在删除文件 ..");
  for (const std::string& file : files) {
    if (Cancelled(cancel)) return;
    sink.SetDetail(file);
    if (install.RemoveEntry(file) == Removal::kFailed) failed.push_back(file);
    sink.AdvanceProgress();
  }
  // Deepest first: the search lists every folder after the one holding it.
  sink.SetStatus("正在删除目录 ..");
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    if (Cancelled(cancel)) return;
    sink.SetDetail(*folder);
    if (install.RemoveTree(*folder) == Removal::kFailed) failed.push_back(*folder);
    sink.AdvanceProgress();
  }
  if (Cancelled(cancel)) return;
  sink.SetDetail(plan.install_folder);
  if (install.RemoveTree(plan.install_folder) == Removal::kFailed) failed.push_back(plan.install_folder);
  sink.AdvanceProgress();

  sink.SetStatus("正在删除启动菜单组中的项目 ..");
  if (!plan.menu_group_folder.empty()) {
    struct stat st {};
    const TreeRemover menu(plan.applications_folder, plan.applications_pin, veto, mount_ids);
    // A group that is a link is removed as a link: the search would walk the folder it names.
    std::vector<std::string> entries;
    if (::lstat(plan.menu_group_folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      FindFilesInTree(plan.menu_group_folder, entries, "*", SearchFor::Files, {}, cancel, AtMountPoints::Stop,
                      mount_ids);
    }
    // Failures here are not listed: the box below says whether the group went.
    for (const std::string& entry : entries) menu.RemoveEntry(entry);
    sink.SetDetail(plan.menu_group_folder);
    const bool removed = menu.RemoveTree(plan.menu_group_folder) == Removal::kRemoved;
    if (Cancelled(cancel)) return;
    sink.ShowMenuGroupResult(plan.menu_group_folder + "\n" + (removed ? "真" : "假"));
    if (Cancelled(cancel)) return;
  }

  sink.SetStatus("正在删除桌面快捷方式 ..");
  if (!plan.link_file.empty()) {
    sink.SetDetail(plan.link_file);
    TreeRemover(plan.desktop_folder, plan.desktop_pin, veto, mount_ids).RemoveEntry(plan.link_file);
  }

  sink.SetStatus("卸载结束。");
  sink.SetDetail("");
  if (Cancelled(cancel)) return;
  sink.Finish(failed);
}

}  // namespace vantorel
