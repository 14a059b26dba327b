#pragma once
// The folder search window's routines without the window: the preview of a folder's track
// files, the places its drive list offers, the status line, and the search for every b-deck
// below a folder, run on a worker thread that the window polls and can stop.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantorel {

// What the search opens, and what the preview lists (the program's own files too).
inline constexpr std::string_view kFolderSearchPatterns = "*.dat;*.txt";
inline constexpr std::string_view kFolderPreviewPatterns = "*.dat;*.txt;*.tcl;*.log;*.fst;*.rad";

// ListFolderTrackFiles: the names of the chosen folder's files (no sub-folders), pattern after
// pattern of the preview.
std::vector<std::string> ListFolderTrackFiles(const std::string& folder);

// The folder text the search is started with: a trailing "/" is dropped, except that the root
// stays "/" and so is refused like a drive root.
std::string SearchFolderText(std::string_view folder);

// ---- Drive list: mount points in place of drives ---------------------------------------

// The mount points of a mount table ("/proc/self/mounts" text), in byte order, without the
// system's own file systems (proc, sysfs, cgroups and their like) and without doubles. The
// table's octal escapes ("\040" for a blank) are decoded.
std::vector<std::string> ParseMountPoints(std::string_view mount_table);

// The mount points of this system ("/" at least).
std::vector<std::string> SystemMountPoints();

// The drive list's items: the mount points, then the home folder when it is not one of them.
std::vector<std::string> DriveListItems(const std::vector<std::string>& mount_points, const std::string& home);

// The mount point that holds `folder`: the longest one that is `folder` itself or one of its
// parents; "/" when none is.
std::string MountPointHolding(const std::string& folder, const std::vector<std::string>& mount_points);

// ---- Status line ------------------------------------------------------------------------

enum class FolderSearchStatus { kIdle = 0, kSearching = 1, kSorting = 2 };  // FolderSearch::Status()

// The status line's text: the count while searching or sorting, else empty.
std::string FolderSearchStatusText(FolderSearchStatus status, std::size_t found);

// ---- The search -------------------------------------------------------------------------

// SearchFolderForTracks, the worker's body: FindFilesInTree over `folder` for the track files
// into `results`, `found` counting up as they come, then `status` sorting and the results
// sorted (byte order). `stop` ends it between entries; what was found is then left unsorted.
void SearchFolderForTracks(const std::string& folder, std::vector<std::string>& results,
                           std::atomic<std::size_t>& found, std::atomic<int>& status, const std::atomic<bool>& stop);

// Test seam: called on the worker after each file counted, with the count so far; a test may
// hold the worker there to see the count at a known number. Set it while no search runs.
void SetFolderSearchCountHookForTesting(std::function<void(std::size_t found)> hook);

// One search on its own thread. The worker touches nothing but this object's own list and
// counters; the owner reads the count at any time and the results only after the worker ended.
class FolderSearch {
 public:
  FolderSearch() = default;
  ~FolderSearch();  // stops and joins a running search
  FolderSearch(const FolderSearch&) = delete;
  FolderSearch& operator=(const FolderSearch&) = delete;

  // Starts the search of `folder` (as SearchFolderText gives it). `on_done` runs on the worker
  // thread once the search has ended, not after a Stop; the owner turns it into a queued call.
  // False when a search is running already.
  bool Start(std::string folder, std::function<void()> on_done = {});
  // Asks the worker to stop and waits for it; the results are dropped.
  void Stop();
  // Waits for the worker to end.
  void Join();
  bool Started() const { return worker_.joinable(); }

  std::size_t FoundCount() const { return found_.load(); }
  // Searching, then sorting; idle again once the results are taken or the search is stopped.
  FolderSearchStatus Status() const { return static_cast<FolderSearchStatus>(status_.load()); }
  // The sorted paths of a finished search (after Join); empty after Stop. Leaves the list empty.
  std::vector<std::string> TakeResults();

 private:
  std::thread worker_;
  std::vector<std::string> results_;
  std::atomic<std::size_t> found_{0};
  std::atomic<int> status_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace vantorel
