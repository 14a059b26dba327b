#pragma once
// Which mount an open folder belongs to, so a walk through a folder tree can stop where
// something is mounted inside it. The device number cannot tell a bind mount of a folder of
// the same file system from an ordinary folder; the mount id can.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

using MountId = std::uint64_t;

// The mount of the open file or folder `fd`; nullopt when it cannot be told. Tests supply
// their own to run the same walks on any machine.
using MountIdSource = std::function<std::optional<MountId>(int fd)>;

// The system's answer: statx with STATX_MNT_ID on the descriptor itself, else the mount whose
// mount point is the longest leading part of the descriptor's path in /proc/self/mountinfo
// (only while that path still names the same folder). nullopt when neither tells.
std::optional<MountId> SystemMountId(int fd);

// `source` when it is set, else SystemMountId.
std::optional<MountId> MountIdOf(const MountIdSource& source, int fd);

struct MountInfoEntry {
  MountId id = 0;
  MountId parent = 0;
  std::string mount_point;  // with the file's octal escapes ("\040" for a space) undone
};

// A field of a mount table ("/proc/self/mounts", mountinfo) as the path it names: the kernel
// writes a space, tab, newline and backslash as "\" and three octal digits. An escape past
// "\377" is no byte and stays as written.
std::string UnescapeMountField(std::string_view text);

// Whether `path` (absolute, normalised) is `mount_point` or lies below it; "/" holds every
// absolute path.
bool MountPointHolds(std::string_view mount_point, std::string_view path);

// The lines of a mountinfo file; a line that does not parse is skipped.
std::vector<MountInfoEntry> ParseMountInfo(std::string_view text);

// The mount holding `path` (absolute, normalised): the one with the longest mount point that is
// `path` or a folder above it; of several mounts stacked on that point, the top one.
std::optional<MountId> MountIdOfPath(const std::vector<MountInfoEntry>& mounts, std::string_view path);

}  // namespace vantorel
