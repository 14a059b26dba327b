/*
 * Drives the folder search window without the window: the one-folder preview, a drive list built
 * from the mount table plus the home folder, the status text, and the tree search. FolderSearch
 * runs SearchFolderForTracks on its own thread into its own results_, with found_, status_ and
 * stop_ as atomics shared with the owner. The owner polls FoundCount and Status, then calls
 * TakeResults (which joins first) or Stop. Start refuses while the last worker is still joinable,
 * so a finished search must be taken or stopped before the next one starts.
 */
#include "windows/folder_search.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "platform/file_io.h"
#include "platform/file_search.h"
#include "platform/input_limits.h"
#include "platform/mount_id.h"
#include "platform/text.h"
#include "platform/text_sort.h"
#include "state/language.h"

namespace vantorel {

namespace {

// File systems of the system itself, never a place for track files.
const std::set<std::string, std::less<>>& SystemFileSystems() {
  // Built once, on the first call; matched against the whole type field, so "fuse.gvfsd-fuse"
  // drops only that exact type and not other fuse types.
  static const std::set<std::string, std::less<>> types = {
      "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2",         "configfs",
      "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl",         "hugetlbfs",
      "mqueue",     "nsfs",        "proc",     "pstore",   "ramfs",           "rpc_pipefs",
      "securityfs", "selinuxfs",   "sysfs",    "tracefs",  "fuse.gvfsd-fuse", "overlay-internal"};
  return types;
}

}  // namespace

std::vector<std::string> ListFolderTrackFiles(const std::string& folder) {
  return FindFilesInFolder(folder, kFolderPreviewPatterns);
}

// Examples: "/home/u//" gives "/home/u", "///" gives "/", and an empty text stays empty.
std::string SearchFolderText(std::string_view folder) {
  std::string text(folder);
  while (!text.empty() && text.back() == '/') text.pop_back();
  // The root (or only slashes): kept as "/", which the search refuses.
  if (text.empty() && !folder.empty()) return "/";
  return text;
}

// Each table line is split on blanks; zero-based field 1 is the mount point and field 2 the file
// system type, so lines with fewer than three fields are skipped. The std::set drops doubles and
// yields byte order.
std::vector<std::string> ParseMountPoints(std::string_view mount_table) {
  std::set<std::string> points;
  for (const std::string& line : SplitText(mount_table, "\n")) {
    const std::vector<std::string> fields = SplitText(line, " ");
    if (fields.size() < 3) continue;
    if (SystemFileSystems().count(fields[2]) != 0) continue;
    std::string point = UnescapeMountField(fields[1]);
    if (point.empty() || point.front() != '/') continue;
    // Places of the system itself, whatever their file system.
    bool system = false;
    // A point counts as the system's when it is one of these prefixes or lies below one. Example:
    // "/run/user/1000" is dropped, while "/run/media/u/USB" lies under "/run" but also under
    // "/run/media", so it is kept.
    for (std::string_view prefix : {"/proc", "/sys", "/dev", "/run", "/boot/efi", "/snap"}) {
      system = system || MountPointHolds(prefix, point);
    }
    // Removable drives are mounted under /run/media by some desktops.
    if (system && !MountPointHolds("/run/media", point)) continue;
    points.insert(std::move(point));
  }
  return {points.begin(), points.end()};
}

// An unreadable or oversized table reads as empty text and gives no points, but "/" is still
// added, so the list is never empty.
std::vector<std::string> SystemMountPoints() {
  // The mount table is a small kernel file; bounded all the same.
  std::vector<std::string> points =
      ParseMountPoints(ReadWholeFile("/proc/self/mounts", kMaxMountTableBytes).value_or(""));
  // Containers bind single files (/etc/hosts and the like): only folders are places.
  std::erase_if(points, [](const std::string& point) { return !FolderExists(point); });
  // "/" sorts before every other path that starts with "/", so putting it at the front keeps the
  // byte order.
  if (std::find(points.begin(), points.end(), "/") == points.end()) points.insert(points.begin(), "/");
  return points;
}

// The home folder goes through SearchFolderText before the comparison, so "/home/u/" matches a
// mount "/home/u". An empty home adds nothing.
std::vector<std::string> DriveListItems(const std::vector<std::string>& mount_points, const std::string& home) {
  std::vector<std::string> items = mount_points;
  const std::string home_text = SearchFolderText(home);
  if (!home_text.empty() && std::find(items.begin(), items.end(), home_text) == items.end()) {
    items.push_back(home_text);
  }
  return items;
}

// Starting from "/", only a strictly longer holder replaces the best. Example: mounts {"/",
// "/home", "/home/u/data"} and folder "/home/u/data/x" give "/home/u/data".
std::string MountPointHolding(const std::string& folder, const std::vector<std::string>& mount_points) {
  std::string best = "/";
  for (const std::string& mount : mount_points) {
    if (mount.size() > best.size() && MountPointHolds(mount, folder)) best = mount;
  }
  return best;
}

std::string FolderSearchStatusText(FolderSearchStatus status, std::size_t found) {
  const auto count = static_cast<std::int64_t>(found);
  switch (status) {
    case FolderSearchStatus::kSearching:
      return TranslateFormat("open.searching", "正在寻找 ..\\n已找到 %d 个文件。", {count});
    case FolderSearchStatus::kSorting:
      return TranslateFormat("open.sorting", "正在排序 %d 个文件。", {count});
    case FolderSearchStatus::kIdle:
      break;
  }
  return {};
}

namespace {

// One hook shared by every search. Each worker takes a reference to it once and reads it without a
// lock, which is why it must only be set while no search runs.
std::function<void(std::size_t)>& CountHook() {
  static std::function<void(std::size_t)> hook;
  return hook;
}

}  // namespace

void SetFolderSearchCountHookForTesting(std::function<void(std::size_t found)> hook) { CountHook() = std::move(hook); }

// Stopping returns before the sort, so the status stays kSearching and the results stay in the
// order found.
void SearchFolderForTracks(const std::string& folder, std::vector<std::string>& results,
                           std::atomic<std::size_t>& found, std::atomic<int>& status, const std::atomic<bool>& stop) {
  status = static_cast<int>(FolderSearchStatus::kSearching);
  const std::function<void(std::size_t)>& hook = CountHook();
  FindFilesInTree(
      folder, results, kFolderSearchPatterns, SearchFor::Files,
      [&found, &hook](const std::string&) {
        // Pre-increment returns the new count, so the hook sees 1 for the first file.
        const std::size_t now = ++found;
        if (hook) hook(now);
      },
      &stop);
  if (stop.load()) return;
  status = static_cast<int>(FolderSearchStatus::kSorting);
  SortTextArray(results);
}

FolderSearch::~FolderSearch() { Stop(); }

// State is reset before the thread exists, so the worker never sees stale results. The lambda
// captures this, so the object must outlive the worker; the destructor's Stop ensures that.
bool FolderSearch::Start(std::string folder, std::function<void()> on_done) {
  if (worker_.joinable()) return false;
  results_.clear();
  found_ = 0;
  status_ = static_cast<int>(FolderSearchStatus::kSearching);
  stop_ = false;
  worker_ = std::thread([this, folder = std::move(folder), on_done = std::move(on_done)] {
    SearchFolderForTracks(folder, results_, found_, status_, stop_);
    // The status keeps its last phase until the owner has taken the results.
    if (!stop_.load() && on_done) on_done();
  });
  return true;
}

// stop_ is set before joining so the tree walk ends between entries. results_ is cleared only
// after the join, because the worker writes it until it ends. on_done is skipped because stop_ is
// already true.
void FolderSearch::Stop() {
  stop_ = true;
  Join();
  results_.clear();
  found_ = 0;
  status_ = static_cast<int>(FolderSearchStatus::kIdle);
}

void FolderSearch::Join() {
  if (worker_.joinable()) worker_.join();
}

// The join comes first so the worker no longer writes results_. The clear leaves the moved-from
// list empty whatever state the move left it in.
std::vector<std::string> FolderSearch::TakeResults() {
  Join();
  std::vector<std::string> out = std::move(results_);
  results_.clear();
  status_ = static_cast<int>(FolderSearchStatus::kIdle);
  return out;
}

}  // namespace vantorel
