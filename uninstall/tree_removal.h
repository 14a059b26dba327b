#pragma once
// Removal confined to one folder: every path is reached from that folder one name at a time
// without following a link, so a link inside the tree is removed as a link and never leads
// the removal outside, and a folder of another file system mounted inside is left alone.
#include <functional>
#include <string>

namespace vantorel {

enum class Removal {
  kRemoved,  // the entry was there and is gone
  kMissing,  // there was nothing to remove
  kFailed,   // the entry is still there (in use, no rights, not empty, refused)
};

// Asked before every single unlink or folder removal with the full path; true makes that
// removal fail as a file in use would. Lets tests, which run as root, make entries undeletable.
using RemovalVeto = std::function<bool(const std::string& path)>;

class TreeRemover {
 public:
  // `root`: an absolute folder; removal never reaches outside it. It may itself be removed.
  explicit TreeRemover(std::string root, RemovalVeto veto = {});

  const std::string& Root() const { return root_; }

  // Removes one entry that is not a folder (a file, a link, ...); a folder is not touched.
  Removal RemoveEntry(const std::string& path) const;
  // Removes a folder with everything in it (links inside removed, not followed), or an entry
  // that is not a folder. Fails when anything in it stays.
  Removal RemoveTree(const std::string& path) const;

 private:
  Removal Remove(const std::string& path, bool tree) const;

  std::string root_;
  RemovalVeto veto_;
};

}  // namespace vantorel
