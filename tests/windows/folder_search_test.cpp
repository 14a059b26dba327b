/*
 * Checks the track-file folder search: SearchFolderForTracks walks a folder tree and fills a
 * result list, a found count and a status through atomics it shares with the caller, and obeys a
 * stop flag. FolderSearch runs that walk on a worker thread; the caller starts it, then joins or
 * stops it, and takes the results once, which returns the status to idle. SearchFolderText
 * normalises folder texts before a start, ListFolderTrackFiles previews one folder without
 * descending, and the mount-table helpers supply the drive list.
 */
#include "windows/folder_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Each test gets a fresh tree of eight files; the search is expected to return only the .dat and
// .txt files, in any letter case, and not own.tcl, own.rad or notes.doc.
class FolderSearchTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    root_ = Path("tree");
    // The breadth-first example: a.dat, s1 (b.txt), s2 (c.dat, t with d.dat); own files beside.
    for (const char* file : {"tree/a.dat", "tree/s1/b.txt", "tree/s2/c.dat", "tree/s2/t/d.dat", "tree/B.DAT",
                             "tree/own.tcl", "tree/s2/own.rad", "tree/notes.doc"}) {
      Put(file, "x");
    }
  }
  std::vector<std::string> Under(const std::vector<std::string>& relative) const {
    std::vector<std::string> out;
    for (const auto& r : relative) out.push_back(root_ + "/" + r);
    return out;
  }
  std::string root_;
};

TEST_F(FolderSearchTest, FindsEveryTrackFileBelowTheFolderSortedByteWise) {
  std::vector<std::string> results;
  std::atomic<std::size_t> found{0};
  std::atomic<int> status{0};
  std::atomic<bool> stop{false};
  SearchFolderForTracks(root_, results, found, status, stop);
  // Byte-wise order puts "B.DAT" ahead of "a.dat", since upper-case letters have lower byte values
  // than lower-case ones.
  EXPECT_EQ(results, Under({"B.DAT", "a.dat", "s1/b.txt", "s2/c.dat", "s2/t/d.dat"}));
  EXPECT_EQ(found.load(), 5u);
  EXPECT_EQ(status.load(), static_cast<int>(FolderSearchStatus::kSorting));

  // Stopped before it began: nothing found, nothing sorted.
  stop = true;
  found = 0;
  // The list still holds five paths from the first run, so an empty result shows that a stopped
  // search clears it.
  SearchFolderForTracks(root_, results, found, status, stop);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(found.load(), 0u);
  EXPECT_EQ(status.load(), static_cast<int>(FolderSearchStatus::kSearching));
}

TEST_F(FolderSearchTest, LinksAreNeitherListedNorFollowed) {
  Put("outside/far.dat", "x");
  // The first link leads back up to the tree itself, so following it would loop; none of the three
  // links' targets may be listed.
  ASSERT_EQ(::symlink("..", (root_ + "/s1/loop").c_str()), 0);                 // back up: a loop
  ASSERT_EQ(::symlink(Path("outside").c_str(), (root_ + "/out").c_str()), 0);  // a folder elsewhere
  ASSERT_EQ(::symlink("a.dat", (root_ + "/alias.dat").c_str()), 0);
  FolderSearch search;
  ASSERT_TRUE(search.Start(root_));
  search.Join();
  EXPECT_EQ(search.Status(), FolderSearchStatus::kSorting);  // the last phase, until taken
  EXPECT_EQ(search.TakeResults(), Under({"B.DAT", "a.dat", "s1/b.txt", "s2/c.dat", "s2/t/d.dat"}));
  EXPECT_EQ(search.Status(), FolderSearchStatus::kIdle);
}

TEST_F(FolderSearchTest, TheWorkerReportsTheEndAndStopLeavesNothing) {
  FolderSearch search;
  std::atomic<int> done{0};
  // The callback counts end reports; a finished search reports exactly once.
  ASSERT_TRUE(search.Start(root_, [&done] { ++done; }));
  EXPECT_FALSE(search.Start(root_));  // one search at a time
  search.Join();
  EXPECT_EQ(done.load(), 1);
  EXPECT_EQ(search.FoundCount(), 5u);
  EXPECT_EQ(search.TakeResults().size(), 5u);
  EXPECT_TRUE(search.TakeResults().empty());  // taken once

  // A big tree stopped at once: the worker is joined, nothing is left and no end is reported.
  for (int i = 0; i < 300; ++i) Put("big/d" + std::to_string(i % 30) + "/f" + std::to_string(i) + ".dat", "x");
  done = 0;
  ASSERT_TRUE(search.Start(Path("big"), [&done] { ++done; }));
  // Stop comes straight after Start on 300 files, so the walk is usually still running when it is
  // stopped.
  search.Stop();
  EXPECT_FALSE(search.Started());
  EXPECT_TRUE(search.TakeResults().empty());
  EXPECT_EQ(search.FoundCount(), 0u);
  EXPECT_LE(done.load(), 1);  // it may have ended before the stop came

  // And it starts again afterwards.
  ASSERT_TRUE(search.Start(Path("big")));
  search.Join();
  EXPECT_EQ(search.TakeResults().size(), 300u);
}

TEST_F(FolderSearchTest, RefusedFolderTextsEndWithNothing) {
  for (const std::string& text : {std::string("/"), std::string("//"), std::string("")}) {
    SCOPED_TRACE(text);
    FolderSearch search;
    // Start accepts each of these texts, yet the search ends with no results.
    ASSERT_TRUE(search.Start(SearchFolderText(text)));
    search.Join();
    EXPECT_TRUE(search.TakeResults().empty());
  }
  // Any other trailing "/" is dropped, so the folder is searched.
  EXPECT_EQ(SearchFolderText(root_ + "/"), root_);
  EXPECT_EQ(SearchFolderText(root_ + "//"), root_);
  EXPECT_EQ(SearchFolderText("/"), "/");
  EXPECT_EQ(SearchFolderText("///"), "/");
  EXPECT_EQ(SearchFolderText(""), "");
  FolderSearch search;
  ASSERT_TRUE(search.Start(SearchFolderText(root_ + "/")));
  search.Join();
  EXPECT_EQ(search.TakeResults().size(), 5u);
}

TEST_F(FolderSearchTest, PreviewListsTheOwnFilesTooButOnlyOfTheFolderItself) {
  // The preview also lists the own files but skips notes.doc, and it gives names relative to the
  // folder without entering s1 or s2/t.
  EXPECT_EQ(ListFolderTrackFiles(root_), (std::vector<std::string>{"B.DAT", "a.dat", "own.tcl"}));
  EXPECT_EQ(ListFolderTrackFiles(root_ + "/s2"), (std::vector<std::string>{"c.dat", "own.rad"}));
  EXPECT_TRUE(ListFolderTrackFiles(root_ + "/missing").empty());
}

TEST_F(FolderSearchTest, StatusLineCountsWhileSearchingAndSorting) {
  EXPECT_EQ(FolderSearchStatusText(FolderSearchStatus::kSearching, 7), "正在寻找 ..\r\n已找到 7 个文件。");
  EXPECT_EQ(FolderSearchStatusText(FolderSearchStatus::kSorting, 7), "正在排序 7 个文件。");
  EXPECT_EQ(FolderSearchStatusText(FolderSearchStatus::kIdle, 7), "");
  // The English sorting text uses %s where the built-in text takes a number, so only the searching
  // text comes from the file.
  Put("Language/English.lang", "[language]\r\nopen.searching=Searching: %d\r\nopen.sorting=Sorting %s\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  EXPECT_EQ(FolderSearchStatusText(FolderSearchStatus::kSearching, 3), "Searching: 3");
  // A translation whose placeholder differs from the built-in text's is not used.
  EXPECT_EQ(FolderSearchStatusText(FolderSearchStatus::kSorting, 3), "正在排序 3 个文件。");
}

TEST(FolderSearchDrives, MountPointsInPlaceOfDrives) {
  const std::string table =
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdb1 /run/media/me/USB\\040STICK vfat rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "/dev/sdc1 /mnt/data xfs rw 0 0\n"
      "broken line\n";
  // The expected list drops the pseudo filesystems and the malformed line, keeps the repeated
  // /home once, reads \040 as a space, and is sorted.
  const std::vector<std::string> mounts = ParseMountPoints(table);
  EXPECT_EQ(mounts, (std::vector<std::string>{"/", "/home", "/mnt/data", "/run/media/me/USB STICK"}));
  EXPECT_EQ(MountPointHolding("/home/me/storms", mounts), "/home");
  EXPECT_EQ(MountPointHolding("/home", mounts), "/home");
  // Matching goes by whole path components, so /homework falls back to the root, as does a
  // relative path.
  EXPECT_EQ(MountPointHolding("/homework", mounts), "/");
  EXPECT_EQ(MountPointHolding("/mnt/data/x", mounts), "/mnt/data");
  EXPECT_EQ(MountPointHolding("relative/path", mounts), "/");
  // The current folder, without its trailing slash, is appended because it is not a mount point;
  // /home already is one, so nothing is added for it.
  EXPECT_EQ(DriveListItems(mounts, "/home/me/"),
            (std::vector<std::string>{"/", "/home", "/mnt/data", "/run/media/me/USB STICK", "/home/me"}));
  EXPECT_EQ(DriveListItems(mounts, "/home").size(), mounts.size());
  const std::vector<std::string> system = SystemMountPoints();
  ASSERT_FALSE(system.empty());
  EXPECT_EQ(system.front(), "/");
}

}  // namespace
}  // namespace vantorel
