// Which mount a folder is on: the system's answer and the mountinfo fallback.
#include "platform/mount_id.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

TEST(MountTableFields, EscapesAreUndoneAsTheKernelWritesThem) {
  const struct {
    std::string_view field;
    std::string_view path;
  } cases[] = {
      {"/media/my\\040disk", "/media/my disk"},
      {"/a\\011b\\012c\\134d", "/a\tb\nc\\d"},
      {"\\101\\377", "A\xff"},
      {"/x\\400y", "/x\\400y"},  // past \377: no byte, kept as written
      {"/x\\04", "/x\\04"},      // too short
      {"/x\\048", "/x\\048"},    // not octal
      {"/x\\", "/x\\"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeMountField(c.field), c.path) << c.field;
}

TEST(MountTableFields, AMountPointHoldsItselfAndWhatIsBelowIt) {
  const struct {
    std::string_view mount_point, path;
    bool holds;
  } cases[] = {
      {"/", "/", true},
      {"/", "/home/me", true},
      {"/", "relative", false},
      {"/", "", false},
      {"/run", "/run", true},
      {"/run", "/run/media/x", true},
      {"/run", "/running", false},
      {"/run", "/ru", false},
      {"/run/media", "/run", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MountPointHolds(c.mount_point, c.path), c.holds) << c.mount_point << " " << c.path;
}

TEST(MountInfo, ParsesIdsAndEscapedMountPoints) {
  const std::string text =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "36 22 8:1 /srv/outside /opt/inst/mnt rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "37 22 0:40 / /media/my\\040disk\\134x rw - vfat /dev/sdb1 rw\n"
      "38 22 0:41 / /bad\\04 rw - tmpfs tmpfs rw\n"
      "not a line\n"
      "x 22 0:42 / /skipped rw - tmpfs tmpfs rw\n"
      "39 22 0:43 /\n"
      "40 22 0:44 / relative rw - tmpfs tmpfs rw\r\n"
      "\n";
  const std::vector<MountInfoEntry> mounts = ParseMountInfo(text);
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[0].id, 22u);
  EXPECT_EQ(mounts[0].parent, 1u);
  EXPECT_EQ(mounts[0].mount_point, "/");
  EXPECT_EQ(mounts[1].id, 36u);
  EXPECT_EQ(mounts[1].mount_point, "/opt/inst/mnt");
  EXPECT_EQ(mounts[2].mount_point, "/media/my disk\\x");
  EXPECT_EQ(mounts[3].mount_point, "/bad\\04");  // too short an escape stays as written
  EXPECT_TRUE(ParseMountInfo("").empty());
}

TEST(MountInfo, APathIsOnTheMountOfItsLongestMountPoint) {
  const std::vector<MountInfoEntry> mounts = ParseMountInfo(
      "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "30 22 8:1 /x /opt/inst/mnt rw - ext4 /dev/sda1 rw\n"
      // Stacked on one point, listed top first: the top one holds what is seen there.
      "41 40 0:50 / /stack rw - tmpfs tmpfs rw\n"
      "40 22 0:49 / /stack rw - tmpfs tmpfs rw\n"
      "50 22 0:51 / /media/my\\040disk rw - vfat /dev/sdb1 rw\n");
  const std::tuple<const char*, std::optional<MountId>> cases[] = {
      {"/", 22u},
      {"/opt/inst", 22u},
      {"/opt/inst/mnt", 30u},
      {"/opt/inst/mnt/nested/keep2.txt", 30u},
      {"/opt/inst/mntx", 22u},  // a name that only begins like the mount point
      {"/stack", 41u},
      {"/stack/a", 41u},
      {"/media/my disk/a", 50u},
      {"/media/my", 22u},
  };
  for (const auto& [path, id] : cases) EXPECT_EQ(MountIdOfPath(mounts, path), id) << path;
  EXPECT_EQ(MountIdOfPath({}, "/opt"), std::nullopt);
  EXPECT_EQ(MountIdOfPath(ParseMountInfo("30 22 8:1 / /opt rw - ext4 x rw\n"), "/srv"), std::nullopt);
}

TEST(MountInfo, TheSystemTellsTheMountOfAnOpenFolder) {
  const TestFolder test_folder("mount-id-");
  const std::string& folder = test_folder.Path();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(MakeDirectoryPath(folder + "/sub"));
  const int top = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int sub = ::open((folder + "/sub").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(top, 0);
  ASSERT_GE(sub, 0);
  const std::optional<MountId> id = SystemMountId(top);
  EXPECT_TRUE(id.has_value());
  EXPECT_EQ(SystemMountId(sub), id);
  // The seam answers instead when it is given.
  EXPECT_EQ(MountIdOf([](int) { return std::optional<MountId>(7); }, top), 7u);
  EXPECT_EQ(MountIdOf({}, top), id);
  EXPECT_EQ(SystemMountId(-1), std::nullopt);
  ::close(sub);
  ::close(top);
}

}  // namespace
}  // namespace vantorel
