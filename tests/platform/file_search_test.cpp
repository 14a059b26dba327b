/*
 * Tests MatchesPattern and the two searches built on it: FindFilesInTree, which walks a whole
 * tree, and FindFilesInFolder, which lists one folder. The wildcard cases fix case-insensitive
 * matching in which '?' stands for one whole character, even a multi-byte one. Each fixture test
 * builds a private tree under root_ with File, runs a search, and turns the full paths it gets
 * back into root-relative ones with Relative before comparing them in order. The tree tests cover
 * breadth-first order taken pattern by pattern, folder-only results, skipped links, stopping at
 * mount points, refused folder texts and cancelling.
 */
#include "platform/file_search.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <filesystem>

#include "platform/file_io.h"
#include "tests/support/fake_mounts.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

class FileSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTestFolder("search-");
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { RemoveTestFolder(root_); }

  // Creates the parent folders first, then writes a one-byte file. The path always holds the '/'
  // added after root_, so a top-level name such as "a.dat" gets root_ itself as its parent.
  void File(const std::string& relative) {
    const std::string path = root_ + "/" + relative;
    ASSERT_TRUE(MakeDirectoryPath(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(WriteFileAtomic(path, "x"));
  }
  // Each path must begin with root_ and one separator; for example, root_ "/t/search-1" turns
  // "/t/search-1/s2/c.dat" into "s2/c.dat".
  std::vector<std::string> Relative(const std::vector<std::string>& paths) const {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.substr(root_.size() + 1));
    return out;
  }

  std::string root_;
};

TEST(MatchesPattern, WindowsStyleWildcardsIgnoringCase) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"TRACK.DAT", "*.dat", true},
      {"track.dat", "*.DAT", true},
      {"track.data", "*.dat", false},
      {"bwp012023.dat", "b????????.???", true},
      {"bwp01202.dat", "b????????.???", false},
      {"a.txt", "*", true},
      {"", "*", true},
      {"abc", "a*c", true},
      {"abcbc", "a*bc", true},
      {"ab", "a*bc", false},
      {"中文.dat", "??.dat", true},
      {"中文.dat", "?.dat", false},
      {"x.tcl", "*.dat", false},
      {"a.b.dat", "*.dat", true},
  };
  for (const auto& [name, pattern, expected] : cases) {
    EXPECT_EQ(MatchesPattern(name, pattern), expected) << name << " ~ " << pattern;
  }
}

TEST_F(FileSearch, ListsBreadthFirstPatternByPattern) {
  File("a.dat");
  File("s1/b.txt");
  File("s2/c.dat");
  File("s2/t/d.dat");
  File("s2/t/skip.tcl");
  File("z.txt");
  File("TRACK.DAT");
  // The "stale" entry proves that the search empties the output vector before it fills it.
  std::vector<std::string> found{"stale"};
  ASSERT_TRUE(FindFilesInTree(root_, found, "*.dat;*.txt"));
  // Each depth is finished before the next one starts. Within a depth, every "*.dat" match comes
  // before any "*.txt" match, which is why z.txt comes before s1/b.txt. The file skip.tcl matches
  // neither pattern.
  EXPECT_EQ(Relative(found),
            (std::vector<std::string>{"TRACK.DAT", "a.dat", "z.txt", "s1/b.txt", "s2/c.dat", "s2/t/d.dat"}));
}

TEST_F(FileSearch, FindsFoldersOnlyWhenAsked) {
  File("a/b/f.txt");
  File("c/g.txt");
  std::vector<std::string> found;
  ASSERT_TRUE(FindFilesInTree(root_, found, "*", SearchFor::Folders));
  // The folders at the top level, a and c, come before a/b one level down.
  EXPECT_EQ(Relative(found), (std::vector<std::string>{"a", "c", "a/b"}));
  // Called again with the default arguments on the same vector, the search returns files only.
  ASSERT_TRUE(FindFilesInTree(root_, found));
  EXPECT_EQ(Relative(found), (std::vector<std::string>{"c/g.txt", "a/b/f.txt"}));
}

TEST_F(FileSearch, NeverFollowsOrListsLinks) {
  File("real/a.dat");
  ASSERT_EQ(::symlink("..", (root_ + "/real/loop").c_str()), 0);         // a loop back up
  ASSERT_EQ(::symlink("a.dat", (root_ + "/real/link.dat").c_str()), 0);  // a link to a file
  ASSERT_EQ(::symlink("/", (root_ + "/root").c_str()), 0);
  std::vector<std::string> found;
  ASSERT_TRUE(FindFilesInTree(root_, found, "*"));
  // None of the three links is listed, and none is followed. The loop back to "..", the link to a
  // file, and the link to "/" all leave only real/a.dat.
  EXPECT_EQ(Relative(found), (std::vector<std::string>{"real/a.dat"}));
}

TEST_F(FileSearch, StopsAtMountPointsOnlyWhenAsked) {
  File("a.txt");
  File("mnt/keep.txt");
  File("mnt/nested/keep2.txt");
  File("unknown/u.txt");
  File("plain/sub/p.txt");
  FakeMounts mounts;
  mounts.Mount(root_ + "/mnt");
  mounts.Unknown(root_ + "/unknown");
  std::vector<std::string> found;
  // The mount points are listed as folders of the tree; nothing under them is.
  ASSERT_TRUE(FindFilesInTree(root_, found, "*", SearchFor::Files, {}, nullptr, AtMountPoints::Stop, mounts.Source()));
  // With Stop, neither mnt, which is reported as mounted, nor unknown, whose mount cannot be told,
  // is entered. A plain nested folder is still searched.
  EXPECT_EQ(Relative(found), (std::vector<std::string>{"a.txt", "plain/sub/p.txt"}));
  ASSERT_TRUE(
      FindFilesInTree(root_, found, "*", SearchFor::Folders, {}, nullptr, AtMountPoints::Stop, mounts.Source()));
  EXPECT_EQ(Relative(found), (std::vector<std::string>{"mnt", "plain", "unknown", "plain/sub"}));
  // The folder search window goes everywhere.
  ASSERT_TRUE(FindFilesInTree(root_, found, "*", SearchFor::Files, {}, nullptr, AtMountPoints::Enter, mounts.Source()));
  // Enter reaches all five files, including mnt/nested/keep2.txt.
  EXPECT_EQ(found.size(), 5u);
  // A tree whose own mount cannot be told is not searched.
  FakeMounts unknown_root;
  unknown_root.Unknown(root_);
  ASSERT_TRUE(
      FindFilesInTree(root_, found, "*", SearchFor::Files, {}, nullptr, AtMountPoints::Stop, unknown_root.Source()));
  // The call still returns true; the tree is simply treated as empty.
  EXPECT_TRUE(found.empty());
  // Without a seam the system answers: nothing is mounted here, so everything is found.
  ASSERT_TRUE(FindFilesInTree(root_, found, "*", SearchFor::Files, {}, nullptr, AtMountPoints::Stop));
  EXPECT_EQ(found.size(), 5u);
}

TEST_F(FileSearch, RefusesFolderTexts) {
  // Each of these is refused: an empty text, the root "/", a relative name, and a folder ending in
  // a slash or a backslash. Each refusal returns false and leaves the output empty.
  for (const std::string& folder : {std::string(""), std::string("/"), std::string("a"), root_ + "/", root_ + "\\"}) {
    std::vector<std::string> found{"stale"};
    EXPECT_FALSE(FindFilesInTree(folder, found)) << folder;
    EXPECT_TRUE(found.empty());
  }
  std::vector<std::string> found{"stale"};
  EXPECT_TRUE(FindFilesInTree(root_ + "/missing", found));  // not refused, just nothing there
  EXPECT_TRUE(found.empty());
}

TEST_F(FileSearch, CancelStopsBetweenEntries) {
  for (int i = 0; i < 20; ++i) File(std::string("f").append(std::to_string(100 + i)).append(".dat"));
  File("sub/late.dat");
  std::atomic<bool> cancel{false};
  std::vector<std::string> found;
  int calls = 0;
  ASSERT_TRUE(FindFilesInTree(
      root_, found, "*.dat", SearchFor::Files,
      [&](const std::string&) {
        // The callback runs once for each match. It arms the cancel flag on the third match, so
        // the search stops before it takes the next entry, and found.size() is 3.
        if (++calls == 3) cancel.store(true);
      },
      &cancel));
  EXPECT_EQ(found.size(), 3u);
  cancel.store(true);
  // If the flag is set before the call, nothing is found, but the call still succeeds.
  ASSERT_TRUE(FindFilesInTree(root_, found, "*.dat", SearchFor::Files, {}, &cancel));
  EXPECT_TRUE(found.empty());
}

TEST_F(FileSearch, OneFolderPatternAfterPatternWithoutSubFoldersOrLinks) {
  File("b.txt");
  File("a.dat");
  File("C.TCL");
  File("sub/deep.dat");
  File("sub.dat/inner.txt");  // a folder whose name matches is no file
  ASSERT_EQ(::symlink("a.dat", (root_ + "/link.dat").c_str()), 0);
  // Only bare names are returned, taken pattern after pattern. The subfolder, the folder named
  // sub.dat and the link link.dat are left out.
  EXPECT_EQ(FindFilesInFolder(root_, "*.dat;*.txt;*.tcl"), (std::vector<std::string>{"a.dat", "b.txt", "C.TCL"}));
  // A file that matches two patterns is listed twice.
  EXPECT_EQ(FindFilesInFolder(root_, "*.txt;*.TXT"), (std::vector<std::string>{"b.txt", "b.txt"}));
  EXPECT_TRUE(FindFilesInFolder(root_ + "/missing", "*").empty());
  EXPECT_TRUE(FindFilesInFolder("", "*").empty());
}

}  // namespace
}  // namespace vantorel
