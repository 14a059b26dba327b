#pragma once
// Mount ids for walks under test, so that a mount inside a tree can be played on any machine:
// every folder is on mount 1 except those marked as mounted (each on a mount of its own) and
// those whose mount is marked as not to be told.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/mount_id.h"

namespace vantorel {

class FakeMounts {
 public:
  void Mount(const std::string& folder) { Mark(folder, next_id_++); }
  void Unknown(const std::string& folder) { Mark(folder, std::nullopt); }

  // Answers by the open folder's device and inode, as the kernel answers by the descriptor.
  MountIdSource Source() const {
    return [marks = marks_](int fd) -> std::optional<MountId> {
      struct stat st {};
      if (::fstat(fd, &st) != 0) return std::nullopt;
      const auto it = marks->find({st.st_dev, st.st_ino});
      return it == marks->end() ? std::optional<MountId>(1) : it->second;
    };
  }

  // As Source(), but `first` runs once, before the first answer: the walk's first question is
  // about the root's own folder, right after it is opened, so a test can change the tree there.
  MountIdSource SourceCallingFirst(std::function<void()> first) const {
    auto pending = std::make_shared<std::function<void()>>(std::move(first));
    return [answer = Source(), pending](int fd) {
      if (*pending) std::exchange(*pending, nullptr)();
      return answer(fd);
    };
  }

 private:
  void Mark(const std::string& folder, std::optional<MountId> id) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
    (*marks_)[{st.st_dev, st.st_ino}] = id;
  }

  std::shared_ptr<std::map<std::pair<dev_t, ino_t>, std::optional<MountId>>> marks_ =
      std::make_shared<std::map<std::pair<dev_t, ino_t>, std::optional<MountId>>>();
  MountId next_id_ = 2;
};

}  // namespace vantorel
