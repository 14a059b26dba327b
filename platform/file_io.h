#pragma once
// Whole-file reads and atomic whole-file writes, folder creation and private temporary files.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_limits.h"

namespace vantorel {

// Reads a whole regular file; nullopt when it cannot be opened, is no regular file (a FIFO or
// device is refused at once, never waited on) or is larger than max_bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t max_bytes = kMaxWholeFileBytes);

// The first `count` bytes (fewer for a shorter file) of a regular file, opened as
// ReadWholeFile opens it; nullopt when it cannot be opened or is no regular file.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t count);

// Replaces `path` with `bytes` atomically: a temporary file in the same folder, then a rename,
// so a reader never sees half a file. With `sync` the data is flushed to disk first.
// Returns false (and leaves the old file untouched) when anything fails.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, bool sync = false);

// The same for a file written piece by piece: `produce` hands its bytes to the writer it is
// given, in order, and returns false to give up (as does the writer when a write fails). The
// old file is replaced only when everything was produced and written.
using ByteWriter = std::function<bool(std::string_view bytes)>;
bool WriteFileAtomicStreamed(const std::string& path, const std::function<bool(const ByteWriter& write)>& produce,
                             bool sync = false);

// Creates every folder level of the path ("/" separates; a "\" counts as one too);
// returns whether the whole path is a folder afterwards.
bool MakeDirectoryPath(std::string_view path);

// Whether a write may replace `path`: it does not exist, or it is writable for this process
// and its permission bits let someone write it. A file the user made read-only (no write
// bit) stays as it is even for root, whom access() always lets write, and although a rename
// in its folder could replace it.
bool MayReplaceFile(const std::string& path);

bool FileExists(const std::string& path);    // a regular file (following links)
// A regular file (following links) of one byte or more: a converter's output worth drawing.
bool FileHoldsData(const std::string& path);

// What a path names, following links. A folder, FIFO, device or socket, and a path that cannot
// be looked at, are kOther: not missing, so nothing may be created in their place.
enum class PathKind { kMissing, kRegularFile, kOther };
PathKind KindOfPath(const std::string& path);
bool FolderExists(const std::string& path);  // a folder (following links)
bool RemoveFile(const std::string& path);    // true when the file is gone afterwards

// The folder for temporary files: $TMPDIR, else /tmp.
std::string TempRoot();

// Temporary names carry the id of the process that made them, so a later start can tell the
// leftovers of a process that no longer runs (platform/temp_leftovers.h):
//   TempRoot()/vantorel-<pid>-XXXXXX     the private temporary folder
//   <folder>/.vt-<pid>-XXXXXX            an atomic write's temporary file beside its target
inline constexpr std::string_view kPrivateTempPrefix = "vantorel-";
inline constexpr std::string_view kAtomicTempPrefix = ".vt-";

// The process's private temporary folder (mode 0700), made on first use and removed at exit.
const std::string& PrivateTempFolder();

// Has `wait` run before the private temporary folder is removed, so that work still writing
// into it (a save on a worker thread) ends first.
void WaitBeforeTempFolderRemoval(void (*wait)());

// Removes the private temporary folder now, when this process made it; for the ends that
// skip the exit handlers (a forced end, a runtime error). A forked child never removes its
// parent's folder.
void RemovePrivateTempFolder();

// Creates an empty file with a unique name in the private temporary folder; "" on failure.
std::string MakePrivateTempFile(std::string_view suffix = ".tmp");

}  // namespace vantorel
