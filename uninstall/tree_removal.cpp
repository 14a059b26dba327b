#include "uninstall/tree_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/program_folder.h"
#include "platform/text.h"
#include "uninstall/uninstall_paths.h"

namespace vantorel {

namespace {

// Deeper trees are reported as not removed rather than holding a descriptor per level.
constexpr int kMaxDepth = 256;

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

std::string Normalised(const std::string& path) {
  return WithoutTrailingSlash(std::filesystem::path(path).lexically_normal().string());
}

std::vector<std::string> EntryNames(int folder_fd) {
  std::vector<std::string> names;
  const int copy = ::dup(folder_fd);
  if (copy < 0) return names;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return names;
  }
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

struct Walk {
  const RemovalVeto* veto;
  const MountIdSource* mount_ids;
  dev_t device;
  MountId mount;  // the root's
};

bool Vetoed(const Walk& walk, const std::string& path) { return *walk.veto && (*walk.veto)(path); }

// Whether the open folder lies on the root's mount and may be entered. The descriptor is the
// one the walk goes on with, so nothing can be mounted there between the check and the use.
bool OnRootMount(const Walk& walk, int folder_fd, const struct stat& st) {
  if (st.st_dev != walk.device) return false;
  const std::optional<MountId> mount = MountIdOf(*walk.mount_ids, folder_fd);
  return mount && *mount == walk.mount;
}

// Removes `name` in the folder `parent_fd`; `path` is its full path for the veto.
Removal RemoveAt(const Walk& walk, int parent_fd, const std::string& name, const std::string& path, bool tree,
                 int depth) {
  struct stat st {};
  if (::fstatat(parent_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Removal::kMissing : Removal::kFailed;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (Vetoed(walk, path)) return Removal::kFailed;
    if (::unlinkat(parent_fd, name.c_str(), 0) == 0) return Removal::kRemoved;
    return errno == ENOENT ? Removal::kMissing : Removal::kFailed;
  }
  if (!tree || depth > kMaxDepth) return Removal::kFailed;
  {
    const Fd folder(::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.ok() || ::fstat(folder.get(), &st) != 0 || !OnRootMount(walk, folder.get(), st)) {
      return Removal::kFailed;
    }
    // What stays makes the folder's own removal fail below, which is the failure reported.
    for (const std::string& child : EntryNames(folder.get())) {
      RemoveAt(walk, folder.get(), child, path + "/" + child, true, depth + 1);
    }
  }
  if (Vetoed(walk, path)) return Removal::kFailed;
  if (::unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR) == 0) return Removal::kRemoved;
  return errno == ENOENT ? Removal::kMissing : Removal::kFailed;
}

}  // namespace

PinnedEntry PinEntry(const std::string& path) {
  const int fd = path.empty() || path.front() != '/' ? -1 : ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  return PinnedEntry(new int(fd), [](const int* held) {
    if (*held >= 0) ::close(*held);
    delete held;
  });
}

bool PathNamesPinned(const std::string& path, const PinnedEntry& pin) {
  struct stat pinned {};
  struct stat named {};
  return pin && *pin >= 0 && ::fstat(*pin, &pinned) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         pinned.st_dev == named.st_dev && pinned.st_ino == named.st_ino;
}

TreeRemover::TreeRemover(std::string root, RemovalVeto veto, MountIdSource mount_ids)
    : root_(Normalised(std::move(root))), veto_(std::move(veto)), mount_ids_(std::move(mount_ids)) {
  pinned_ = PinEntry(root_);
}

TreeRemover::TreeRemover(std::string root, PinnedEntry pin, RemovalVeto veto, MountIdSource mount_ids)
    : root_(Normalised(std::move(root))),
      veto_(std::move(veto)),
      mount_ids_(std::move(mount_ids)),
      pinned_(pin ? std::move(pin) : PinEntry("")) {}

bool TreeRemover::IsPinned(const struct stat& st) const {
  struct stat pinned {};
  return *pinned_ >= 0 && ::fstat(*pinned_, &pinned) == 0 && pinned.st_dev == st.st_dev && pinned.st_ino == st.st_ino;
}

bool TreeRemover::PinnedGone() const {
  // A removed entry has no links left; one renamed away still has its name elsewhere.
  struct stat pinned {};
  return *pinned_ < 0 || ::fstat(*pinned_, &pinned) != 0 || pinned.st_nlink == 0;
}

Removal TreeRemover::RootGone() const { return PinnedGone() ? Removal::kMissing : Removal::kFailed; }

Removal TreeRemover::UnlinkRoot(int parent_fd, const std::string& name, int flags) const {
  if (veto_ && veto_(root_)) return Removal::kFailed;
  // Looked at once more just before the removal by name, which cannot be tied to a descriptor.
  struct stat st {};
  if (::fstatat(parent_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? RootGone() : Removal::kFailed;
  }
  if (!IsPinned(st)) return Removal::kFailed;
  if (::unlinkat(parent_fd, name.c_str(), flags) != 0) return errno == ENOENT ? RootGone() : Removal::kFailed;
  // Whatever was swapped in at the very last moment went instead when the pinned entry lives on.
  return PinnedGone() ? Removal::kRemoved : Removal::kFailed;
}

Removal TreeRemover::RemoveEntry(const std::string& path) const { return Remove(path, false); }

Removal TreeRemover::RemoveTree(const std::string& path) const { return Remove(path, true); }

Removal TreeRemover::RemoveRoot(bool tree) const {
  // The root itself: from its parent folder, whose path the caller has already resolved. The
  // root is absolute here, so it always has a folder.
  const std::string parent = FolderOfPath(root_, "/");
  const Fd parent_fd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!parent_fd.ok()) return errno == ENOENT ? RootGone() : Removal::kFailed;
  const std::string name = NameOfPath(root_);
  struct stat st {};
  if (::fstatat(parent_fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? RootGone() : Removal::kFailed;
  }
  // Another entry in the root's place is not the one to remove.
  if (!IsPinned(st)) return Removal::kFailed;
  if (!S_ISDIR(st.st_mode)) return UnlinkRoot(parent_fd.get(), name, 0);
  if (!tree) return Removal::kFailed;
  // Emptied through the descriptor checked against the pin, never by its name again: another
  // folder put in its place meanwhile is not entered. The root's own mount is the one the
  // removal stays on.
  const Fd root(::openat(parent_fd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!root.ok()) return errno == ENOENT ? RootGone() : Removal::kFailed;
  if (::fstat(root.get(), &st) != 0 || !IsPinned(st)) return Removal::kFailed;
  const std::optional<MountId> mount = MountIdOf(mount_ids_, root.get());
  if (!mount) return Removal::kFailed;
  const Walk walk{&veto_, &mount_ids_, st.st_dev, *mount};
  // What stays makes the root's own removal fail below, which is the failure reported.
  for (const std::string& child : EntryNames(root.get())) {
    RemoveAt(walk, root.get(), child, root_ + "/" + child, true, 1);
  }
  return UnlinkRoot(parent_fd.get(), name, AT_REMOVEDIR);
}

Removal TreeRemover::Remove(const std::string& path, bool tree) const {
  if (root_.size() < 2 || root_.front() != '/') return Removal::kFailed;
  if (path == root_) return RemoveRoot(tree);
  // Only paths below the root, written plainly: no empty, "." or ".." part.
  if (path.size() <= root_.size() + 1 || path.compare(0, root_.size(), root_) != 0 || path[root_.size()] != '/') {
    return Removal::kFailed;
  }
  const std::vector<std::string_view> parts = SplitView(std::string_view(path).substr(root_.size() + 1), "/");
  if (parts.empty()) return Removal::kFailed;
  for (const std::string_view part : parts) {
    if (part.empty() || part == "." || part == "..") return Removal::kFailed;
  }
  Walk walk{&veto_, &mount_ids_, 0, 0};
  // The root itself must not be a link either: it is the fence.
  Fd folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder.ok()) return errno == ENOENT ? RootGone() : Removal::kFailed;
  struct stat st {};
  if (::fstat(folder.get(), &st) != 0 || !IsPinned(st)) return Removal::kFailed;
  const std::optional<MountId> mount = MountIdOf(mount_ids_, folder.get());
  if (!mount) return Removal::kFailed;
  walk.device = st.st_dev;
  walk.mount = *mount;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string part(parts[i]);
    Fd next(::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.ok()) return errno == ENOENT ? Removal::kMissing : Removal::kFailed;
    if (::fstat(next.get(), &st) != 0 || !OnRootMount(walk, next.get(), st)) return Removal::kFailed;
    folder = std::move(next);
  }
  return RemoveAt(walk, folder.get(), std::string(parts.back()), path, tree, 0);
}

}  // namespace vantorel
