#pragma once
// Reads for callers that keep what they read: the stamp that tells one version of a file from
// another, a read that skips an unchanged file, and word of this process's own replaces.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vantorel {

// One version of a file: another device, inode, size, modification or change time (to the
// nanosecond) means another file or changed content. The change time also moves when a
// rewrite in place restores the modification time, or the permissions change.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_s = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_s = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (links followed) as it is now; nullopt for anything else.
std::optional<FileStamp> CurrentFileStamp(const std::string& path);

struct StampedRead {
  std::optional<std::string> bytes;  // as ReadWholeFile gives them; nullopt also when unchanged
  FileStamp stamp;                   // of the file opened (when it could be opened)
  bool unchanged = false;            // the file still carries the known stamp: nothing was read
};

// ReadWholeFile for a caller that keeps what it read: opens the file the same way and, when
// its stamp equals `known` (not null), reads nothing and says so.
StampedRead ReadWholeFileUnlessUnchanged(const std::string& path, std::size_t max_bytes, const FileStamp* known);

// Has `note` called with the path after every replace or removal this process makes through
// WriteFileAtomic, WriteFileAtomicStreamed or RemoveFile, so kept copies of a file are let go
// even when the new file's stamp could not tell them apart (rewritten within one clock tick).
void AddFileReplacedObserver(void (*note)(const std::string& path));

}  // namespace vantorel
