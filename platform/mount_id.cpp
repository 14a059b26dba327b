/*
 * Finds the mount id of an open descriptor by asking statx first, then falling back to matching
 * the descriptor's re-checked path against /proc/self/mountinfo. ParseMountInfo keeps each line's
 * id, parent and unescaped mount point. MountIdOfPath picks the longest mount point holding the
 * path and climbs to the top of any mounts stacked there. MountIdOf lets a caller-supplied source
 * stand in for the system lookup.
 */
#include "platform/mount_id.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>

#include "platform/file_io.h"
#include "platform/input_limits.h"
#include "platform/text.h"

namespace vantorel {

namespace {

std::optional<MountId> StatxMountId(int fd) {
  struct statx stx {};
  // An empty path with AT_EMPTY_PATH asks about the descriptor itself, so no name lookup can reach
  // another file.
  if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &stx) != 0) return std::nullopt;
  // Without STATX_MNT_ID in the returned mask, stx_mnt_id carries nothing, and mountinfo is tried
  // instead.
  if ((stx.stx_mask & STATX_MNT_ID) == 0) return std::nullopt;
  return static_cast<MountId>(stx.stx_mnt_id);
}

// The path of `fd` as the kernel knows it, when that path still leads to the same file.
std::optional<std::string> PathOfDescriptor(int fd) {
  struct stat by_fd {};
  if (::fstat(fd, &by_fd) != 0 || by_fd.st_nlink == 0) return std::nullopt;  // removed meanwhile
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string path(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
  // A link filling all 4096 bytes may be cut short, so it fails like an error.
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return std::nullopt;
  path.resize(static_cast<std::size_t>(n));
  if (path.front() != '/') return std::nullopt;  // "anon_inode:..." and the like
  struct stat by_path {};
  // The path must still lead to the same device and inode; a renamed or replaced folder would
  // otherwise be matched as someone else's mount.
  if (::lstat(path.c_str(), &by_path) != 0 || by_path.st_dev != by_fd.st_dev || by_path.st_ino != by_fd.st_ino) {
    return std::nullopt;
  }
  return path;
}

std::optional<MountId> MountInfoMountId(int fd) {
  const std::optional<std::string> path = PathOfDescriptor(fd);
  if (!path) return std::nullopt;
  const std::optional<std::string> text = ReadWholeFile("/proc/self/mountinfo", kMaxMountInfoBytes);
  if (!text) return std::nullopt;
  return MountIdOfPath(ParseMountInfo(*text), *path);
}

std::optional<MountId> Number(std::string_view text) {
  MountId value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text and trailing characters fail: "36x" gives nullopt, not 36.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string UnescapeMountField(std::string_view text) {
  const auto octal = [&](std::size_t k) { return k < text.size() && IsOctalDigit(text[k]); };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      // "\040" gives 4*8 = 32, a space; "\777" gives 511, past 0xFF, so the backslash and digits
      // are copied as written.
      const int value = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
      if (value <= 0xFF) {
        out.push_back(static_cast<char>(value));
        i += 3;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool MountPointHolds(std::string_view mount_point, std::string_view path) {
  // The general test wants a '/' right after the mount point, which "/home" lacks after its
  // leading "/", so the root only asks for an absolute path.
  if (mount_point == "/") return !path.empty() && path.front() == '/';
  // "/mnt" holds "/mnt" and "/mnt/a" but not "/mnta".
  return path.starts_with(mount_point) && (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

std::optional<MountId> SystemMountId(int fd) {
  if (const std::optional<MountId> id = StatxMountId(fd)) return id;
  return MountInfoMountId(fd);
}

std::optional<MountId> MountIdOf(const MountIdSource& source, int fd) {
  return source ? source(fd) : SystemMountId(fd);
}

std::vector<MountInfoEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountInfoEntry> mounts;
  for (std::string_view line : SplitView(text, "\n")) {
    // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw": id, parent id,
    // device, root within its file system, mount point, then what is not needed here.
    std::vector<std::string_view> fields;
    for (const std::string_view field : SplitView(line, " ")) {
      if (!field.empty()) fields.push_back(field);
      // Only the first five non-empty fields are split off; the rest of the line is never looked
      // at.
      if (fields.size() == 5) break;
    }
    if (fields.size() < 5) continue;
    const std::optional<MountId> id = Number(fields[0]);
    const std::optional<MountId> parent = Number(fields[1]);
    std::string mount_point = UnescapeMountField(fields[4]);
    if (!id || !parent || mount_point.empty() || mount_point.front() != '/') continue;
    mounts.push_back({*id, *parent, std::move(mount_point)});
  }
  return mounts;
}

std::optional<MountId> MountIdOfPath(const std::vector<MountInfoEntry>& mounts, std::string_view path) {
  const MountInfoEntry* best = nullptr;
  for (const MountInfoEntry& mount : mounts) {
    if (!MountPointHolds(mount.mount_point, path)) continue;
    // Only a strictly longer point replaces the best, so of equal points the first listed stays
    // and the loop below climbs from it.
    if (best == nullptr || mount.mount_point.size() > best->mount_point.size()) best = &mount;
  }
  if (best == nullptr) return std::nullopt;
  // Of mounts stacked on one point the path reaches the top one: climb while one sits on it.
  for (std::size_t hops = 0; hops < mounts.size(); ++hops) {
    const MountInfoEntry* above = nullptr;
    for (const MountInfoEntry& mount : mounts) {
      if (mount.parent == best->id && mount.id != best->id && mount.mount_point == best->mount_point) above = &mount;
    }
    if (above == nullptr) break;
    best = above;
  }
  return best->id;
}

}  // namespace vantorel
