#pragma once
// A throw-away folder tree for the uninstall tests: an installation, a home with its
// applications menu and desktop, and a folder outside both, all under one temporary root that
// is removed afterwards (links inside are removed, never followed).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_io.h"
#include "tests/support/test_folder.h"
#include "uninstall/user_folders.h"

namespace vantorel {

class UninstallSandbox {
 public:
  UninstallSandbox() {
    const std::string folder = MakeTestFolder("uninstall-test-");
    if (!folder.empty()) root_ = std::filesystem::canonical(folder).string();
  }
  ~UninstallSandbox() { RemoveTestFolder(root_); }
  UninstallSandbox(const UninstallSandbox&) = delete;
  UninstallSandbox& operator=(const UninstallSandbox&) = delete;

  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

  // A file with `bytes`, its folders made as needed.
  std::string File(const std::string& relative, const std::string& bytes = "x") const {
    const std::string path = Path(relative);
    EXPECT_TRUE(MakeDirectoryPath(std::filesystem::path(path).parent_path().string()));
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }
  std::string Folder(const std::string& relative) const {
    const std::string path = Path(relative);
    EXPECT_TRUE(MakeDirectoryPath(path));
    return path;
  }
  // A symbolic link at `relative` pointing to `target` (an absolute path).
  std::string Link(const std::string& relative, const std::string& target) const {
    const std::string path = Path(relative);
    EXPECT_TRUE(MakeDirectoryPath(std::filesystem::path(path).parent_path().string()));
    EXPECT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
    return path;
  }

  // The user folders of a home at "home": ~/.local/share/applications and ~/Desktop.
  UserFolders User() const {
    return UserFolders{Path("home"), Path("home/.local/share/applications"), Path("home/Desktop"), ""};
  }

  // Every entry under `folder` (relative, links listed but not followed), for before/after checks.
  static std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> entries;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      entries.insert(it->path().lexically_relative(folder).string());
    }
    return entries;
  }

  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }

 private:
  std::string root_;
};

}  // namespace vantorel
