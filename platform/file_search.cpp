#include "platform/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <utility>

#include "platform/text.h"

namespace vantorel {

namespace {

struct Entry {
  std::string name;
  bool is_file = false;
  bool is_folder = false;
  dev_t dev = 0;
  ino_t ino = 0;
};

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Where a search that stops at mount points stays: the mount of the folder it started in.
struct MountFence {
  const MountIdSource* source = nullptr;
  std::optional<MountId> mount;  // nullopt: the starting folder's mount is unknown, list nothing
};

// The folder opened for listing; with a fence only when it lies on the fence's mount, so that
// nothing can be mounted on it between the check and the listing.
DIR* OpenListing(const std::string& folder, const MountFence* fence) {
  if (fence == nullptr) return ::opendir(folder.c_str());
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  const std::optional<MountId> mount = MountIdOf(*fence->source, fd);
  DIR* dir = (mount && fence->mount && *mount == *fence->mount) ? ::fdopendir(fd) : nullptr;
  if (dir == nullptr) ::close(fd);
  return dir;
}

// The entries of one folder in byte order of their names, without "." and "..". Links are
// neither files nor folders here.
std::vector<Entry> ListFolder(const std::string& folder, const std::atomic<bool>* cancel,
                              const MountFence* fence = nullptr) {
  std::vector<Entry> entries;
  DIR* dir = OpenListing(folder, fence);
  if (!dir) return entries;
  const int fd = ::dirfd(dir);
  while (const dirent* d = ::readdir(dir)) {
    if (Cancelled(cancel)) break;
    const std::string_view name = d->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    Entry e;
    e.name = std::string(name);
    e.is_file = S_ISREG(st.st_mode);
    e.is_folder = S_ISDIR(st.st_mode);
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    if (e.is_file || e.is_folder) entries.push_back(std::move(e));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative wildcard match with one backtrack point for the last "*".
  std::size_t n = 0, p = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += Utf8CharLength(name, n);  // "?" takes a whole character of a Chinese file name
    } else if (p < pattern.size() && AsciiLowerChar(pattern[p]) == AsciiLowerChar(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      resume += Utf8CharLength(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool FindFilesInTree(const std::string& folder, std::vector<std::string>& results, std::string_view patterns,
                     SearchFor what, const std::function<void(const std::string& path)>& on_found,
                     const std::atomic<bool>* cancel, AtMountPoints at_mounts, const MountIdSource& mount_ids) {
  results.clear();
  if (folder.size() < 2 || folder.back() == '/' || folder.back() == '\\') return false;
  std::vector<std::string> pattern_list = SplitText(patterns.empty() ? std::string_view("*") : patterns, ";");
  // Folders already queued, by device and inode: a bind mount can make a loop without links.
  std::set<std::pair<dev_t, ino_t>> seen;
  struct stat root {};
  if (::stat(folder.c_str(), &root) == 0) seen.insert({root.st_dev, root.st_ino});
  MountFence fence{&mount_ids, std::nullopt};
  if (at_mounts == AtMountPoints::Stop) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      fence.mount = MountIdOf(mount_ids, fd);
      ::close(fd);
    }
  }
  const MountFence* stop_at = at_mounts == AtMountPoints::Stop ? &fence : nullptr;

  std::deque<std::string> queue{folder};
  while (!queue.empty()) {
    if (Cancelled(cancel)) return true;
    const std::string current = std::move(queue.front());
    queue.pop_front();
    const std::vector<Entry> entries = ListFolder(current, cancel, stop_at);
    for (const Entry& e : entries) {
      if (e.is_folder && seen.insert({e.dev, e.ino}).second) queue.push_back(current + "/" + e.name);
    }
    for (const std::string& pattern : pattern_list) {
      for (const Entry& e : entries) {
        if (Cancelled(cancel)) return true;
        const bool wanted = what == SearchFor::Files ? e.is_file : e.is_folder;
        if (!wanted || !MatchesPattern(e.name, pattern)) continue;
        results.push_back(current + "/" + e.name);
        if (on_found) on_found(results.back());
      }
    }
  }
  return true;
}

std::vector<std::string> FindFilesInFolder(const std::string& folder, std::string_view patterns) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  const std::vector<Entry> entries = ListFolder(folder, nullptr);
  for (const std::string& pattern : SplitText(patterns.empty() ? std::string_view("*") : patterns, ";")) {
    for (const Entry& e : entries) {
      if (e.is_file && MatchesPattern(e.name, pattern)) names.push_back(e.name);
    }
  }
  return names;
}

}  // namespace vantorel
