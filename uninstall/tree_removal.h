#pragma once
// Removal confined to one folder: every path is reached from that folder one name at a time
// without following a link, so a link inside the tree is removed as a link and never leads
// the removal outside. Nor does a mount: a folder something is mounted on (another drive, or a
// bind mount of a folder from anywhere) is never entered, so it and what is under it stay and
// its removal fails, as does that of every folder holding it.
//
// The entry at the root is pinned when the remover is made, or earlier by whoever checked it
// and hands the pin in. What the removal of the root empties is only ever the pinned folder,
// wherever it now stands: it is emptied through the descriptor checked against the pin, never
// by its name again. Nothing is removed at the root's path unless the pinned entry is there
// when it is looked at just before the removal by name; an entry swapped in within that last
// instant may go instead (for a folder root only an empty folder, which is all a folder's
// removal takes), but then the root counts as not removed. A pinned root renamed away counts as
// not removed too, so what is left under the other name is reported rather than taken for gone.
// Below the root, nothing is removed once another entry stands at the root's place (a link or
// another folder put there).
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/mount_id.h"

namespace vantorel {

enum class Removal {
  kRemoved,  // the entry was there and is gone
  kMissing,  // there was nothing to remove
  kFailed,   // the entry is still there (in use, no rights, not empty, refused)
};

// Asked before every single unlink or folder removal with the full path; true makes that
// removal fail as a file in use would. Lets tests, which run as root, make entries undeletable.
using RemovalVeto = std::function<bool(const std::string& path)>;

// An entry held open as a path only (O_PATH, links not followed); -1 inside when there was
// none. Shared by copies, closed with the last.
using PinnedEntry = std::shared_ptr<const int>;

// Pins what stands at `path` now (absolute; its last name is not followed).
PinnedEntry PinEntry(const std::string& path);
// Whether `path` names the pinned entry now (its last name not followed). False for no pin.
bool PathNamesPinned(const std::string& path, const PinnedEntry& pin);

class TreeRemover {
 public:
  // `root`: an absolute folder; removal never reaches outside it. It may itself be removed.
  // `mount_ids` tells which mount a folder is on (empty: the system's); a folder whose mount
  // differs from the root's, or cannot be told, is not entered.
  explicit TreeRemover(std::string root, RemovalVeto veto = {}, MountIdSource mount_ids = {});
  // With the root pinned earlier by PinEntry(root), when it was checked: nothing is removed
  // unless that entry is still the one at the root. No pin counts as nothing there.
  TreeRemover(std::string root, PinnedEntry pin, RemovalVeto veto, MountIdSource mount_ids);

  const std::string& Root() const { return root_; }

  // Removes one entry that is not a folder (a file, a link, ...); a folder is not touched.
  Removal RemoveEntry(const std::string& path) const;
  // Removes a folder with everything in it (links inside removed, not followed), or an entry
  // that is not a folder. Fails when anything in it stays.
  Removal RemoveTree(const std::string& path) const;

 private:
  Removal Remove(const std::string& path, bool tree) const;
  Removal RemoveRoot(bool tree) const;
  // Removes the root's name `name` in `parent_fd` (unlinkat `flags`) only while it names the
  // pinned entry; kRemoved only when the pinned entry is gone afterwards.
  Removal UnlinkRoot(int parent_fd, const std::string& name, int flags) const;
  // Whether `st` describes the pinned entry.
  bool IsPinned(const struct stat& st) const;
  // Whether the pinned entry has no name left (or there was none).
  bool PinnedGone() const;
  // What a root no longer at its path means: kMissing when the pinned entry is gone (or there
  // was none), kFailed when it lives on under another name.
  Removal RootGone() const;

  std::string root_;
  RemovalVeto veto_;
  MountIdSource mount_ids_;
  // The entry at the root when the remover was made, or when its maker checked it.
  PinnedEntry pinned_;
};

}  // namespace vantorel
