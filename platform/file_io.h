#pragma once
// Whole-file reads and atomic whole-file writes, folder creation and private temporary files.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// Reads a whole file; nullopt when it cannot be opened or is larger than max_bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t max_bytes = std::size_t{1} << 30);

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

bool FileExists(const std::string& path);    // a regular file (following links)
bool FolderExists(const std::string& path);  // a folder (following links)
bool RemoveFile(const std::string& path);    // true when the file is gone afterwards

// The process's private temporary folder (mode 0700), made on first use and removed at exit.
const std::string& PrivateTempFolder();

// Has `wait` run before the private temporary folder is removed, so that work still writing
// into it (a save on a worker thread) ends first.
void WaitBeforeTempFolderRemoval(void (*wait)());

// Creates an empty file with a unique name in the private temporary folder; "" on failure.
std::string MakePrivateTempFile(std::string_view suffix = ".tmp");

}  // namespace vantorel
