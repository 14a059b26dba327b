#pragma once
// Breadth-first search of a folder tree for files (or folders) whose names match a list of
// patterns. Used by the folder search window and the uninstaller; both run it on a worker
// thread and end it early through the cancel flag.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mount_id.h"

namespace vantorel {

enum class SearchFor { Files, Folders };

// Whether the search goes into a folder something is mounted on (another drive, or a bind
// mount of any folder). The uninstaller stops there: what is mounted is not the installation's.
enum class AtMountPoints { Enter, Stop };

// True when `name` matches the wildcard `pattern` ("*" any run, "?" one character), with
// ASCII letters compared without regard to case, as file patterns match on Windows.
// Not one with MatchesFilePattern (online/remote_listing.h): here "?" takes a whole UTF-8
// character of a local file name, there one byte of a server's name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Replaces `results` with the full paths ("<folder>/<name>") found under `folder`:
// first the matches of the folder itself, pattern by pattern (patterns split at ";"), then
// those of each sub-folder, level by level. Within a folder, names come in byte order.
// Only regular files are listed (only folders with SearchFor::Folders); a symbolic link is
// never listed and never followed, so link loops end. `on_found` runs after each appended
// path (the caller's progress count). `cancel`, when set, stops the search between entries
// and leaves what was found so far. A folder that cannot be listed contributes nothing.
// With AtMountPoints::Stop a folder whose mount is not that of `folder` (or cannot be told) is
// still listed as a folder, but nothing inside it is; `mount_ids` tells the mounts (empty: the
// system's). Returns false, with no results, when the folder text is refused: shorter than 2
// characters or ending in "/" or "\".
bool FindFilesInTree(const std::string& folder, std::vector<std::string>& results, std::string_view patterns = "*",
                     SearchFor what = SearchFor::Files,
                     const std::function<void(const std::string& path)>& on_found = {},
                     const std::atomic<bool>* cancel = nullptr, AtMountPoints at_mounts = AtMountPoints::Enter,
                     const MountIdSource& mount_ids = {});

// The names (without the folder) of the regular files of `folder` itself, no sub-folders and no
// links, that match `patterns` (split at ";"): pattern after pattern, each in byte order. A file
// matching two patterns is listed under each. Nothing when the folder cannot be listed.
std::vector<std::string> FindFilesInFolder(const std::string& folder, std::string_view patterns);

}  // namespace vantorel
