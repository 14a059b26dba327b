#pragma once
// Throw-away folders for tests, made under the private temporary folder (which carries the
// process id: what a killed run leaves goes with the next start's leftovers) and removed with
// everything in them.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/file_io.h"

namespace vantorel {

// A fresh folder "<private temporary folder>/<prefix>XXXXXX"; empty when it cannot be made.
inline std::string MakeTestFolder(const std::string& prefix) {
  const std::string& parent = PrivateTempFolder();
  if (parent.empty()) return {};
  std::string pattern = parent + "/" + prefix + "XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// Removes a folder with everything in it, links inside removed, never followed; a folder the
// test made unwritable gets its owner's rights back first. Nothing for an empty path.
inline void RemoveTestFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ignored;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder, ignored);
}

// A test folder for as long as the object lives.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix) : path_(MakeTestFolder(prefix)) {}
  ~TestFolder() { RemoveTestFolder(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // Empty when the folder could not be made.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vantorel
