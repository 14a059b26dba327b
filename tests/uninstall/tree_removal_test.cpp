// Removal confined to one folder: links removed as links, nothing outside ever touched.
#include "uninstall/tree_removal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "tests/support/fake_mounts.h"
#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

class TreeRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = sandbox_.Folder("inst");
    sandbox_.File("inst/a.txt");
    sandbox_.File("inst/sub/b.txt");
    sandbox_.File("inst/sub/deeper/c.txt");
    sandbox_.Folder("inst/empty");
    sandbox_.File("outside/keep.txt");
    sandbox_.File("outside/nested/keep2.txt");
    sandbox_.Link("inst/sub/to outside", sandbox_.Path("outside"));
    sandbox_.Link("inst/to file", sandbox_.Path("outside/keep.txt"));
    sandbox_.Link("inst/dangling", sandbox_.Path("nowhere"));
    ASSERT_EQ(::mkfifo(sandbox_.Path("inst/sub/pipe").c_str(), 0600), 0);
    outside_before_ = UninstallSandbox::Listing(sandbox_.Path("outside"));
  }
  void ExpectOutsideUntouched() const {
    EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
  }

  UninstallSandbox sandbox_;
  std::string root_;
  std::set<std::string> outside_before_;
};

TEST_F(TreeRemovalTest, TreeWithLinksGoesAndTheirTargetsStay) {
  const TreeRemover remover(root_);
  EXPECT_EQ(remover.RemoveTree(root_ + "/sub"), Removal::kRemoved);
  EXPECT_FALSE(UninstallSandbox::Exists(root_ + "/sub"));
  ExpectOutsideUntouched();
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kRemoved);  // the root itself
  EXPECT_FALSE(UninstallSandbox::Exists(root_));
  ExpectOutsideUntouched();
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kMissing);
}

TEST_F(TreeRemovalTest, EntriesOneByOne) {
  const TreeRemover remover(root_);
  const std::tuple<std::string, Removal> cases[] = {
      {root_ + "/a.txt", Removal::kRemoved},
      {root_ + "/a.txt", Removal::kMissing},
      {root_ + "/to file", Removal::kRemoved},  // the link, not the file it names
      {root_ + "/dangling", Removal::kRemoved},
      {root_ + "/sub/pipe", Removal::kRemoved},
      {root_ + "/empty", Removal::kFailed},                    // a folder is no entry
      {root_ + "/sub/to outside/keep.txt", Removal::kFailed},  // never through a link
      {root_ + "/sub/to outside/nested/keep2.txt", Removal::kFailed},
      {root_ + "/missing/x.txt", Removal::kMissing},
      {root_ + "/../outside/keep.txt", Removal::kFailed},  // only plain paths below the root
      {root_ + "/./sub/b.txt", Removal::kFailed},
      {root_ + "//sub/b.txt", Removal::kFailed},
      {root_ + "/", Removal::kFailed},
      {sandbox_.Path("outside/keep.txt"), Removal::kFailed},
      {root_ + "2/x", Removal::kFailed},
      {"relative/x", Removal::kFailed},
      {root_ + "/sub/deeper/c.txt", Removal::kRemoved},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(remover.RemoveEntry(path), expected) << path;
  ExpectOutsideUntouched();
  EXPECT_TRUE(UninstallSandbox::Exists(root_ + "/sub/b.txt"));
  EXPECT_TRUE(UninstallSandbox::Exists(root_ + "/sub/to outside"));
}

TEST_F(TreeRemovalTest, AVetoedEntryKeepsItsFoldersToo) {
  std::set<std::string> asked;
  const std::string locked = root_ + "/sub/deeper/c.txt";
  const TreeRemover remover(root_, [&](const std::string& path) {
    asked.insert(path);
    return path == locked;
  });
  EXPECT_EQ(remover.RemoveEntry(locked), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_ + "/sub"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kFailed);
  // Everything else went; the locked file and the folders holding it stayed.
  EXPECT_EQ(UninstallSandbox::Listing(root_), (std::set<std::string>{"sub", "sub/deeper", "sub/deeper/c.txt"}));
  EXPECT_TRUE(asked.count(root_ + "/sub/to outside"));
  EXPECT_FALSE(asked.count(root_ + "/sub/to outside/keep.txt"));
  ExpectOutsideUntouched();
}

TEST_F(TreeRemovalTest, ALinkAsTheRootIsRemovedAsALink) {
  const std::string link = sandbox_.Link("link root", sandbox_.Path("outside"));
  const TreeRemover remover(link);
  EXPECT_EQ(remover.RemoveEntry(link + "/keep.txt"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(link), Removal::kRemoved);
  EXPECT_FALSE(UninstallSandbox::Exists(link));
  ExpectOutsideUntouched();
}

// The root renamed after the remover was made, with another entry or nothing in its place:
// nothing goes through the newcomer or as it, and what is left under the other name counts as
// not removed.
TEST_F(TreeRemovalTest, ARootSwappedAfterTheRemoverIsMadeIsLeftAlone) {
  enum class Newcomer { kLink, kFolder, kNothing };
  for (const Newcomer newcomer : {Newcomer::kLink, Newcomer::kFolder, Newcomer::kNothing}) {
    SCOPED_TRACE(static_cast<int>(newcomer));
    const std::string renamed = sandbox_.Path("inst.old");
    std::filesystem::remove_all(renamed);
    std::filesystem::remove_all(root_);
    sandbox_.File("inst/a.txt");
    sandbox_.File("inst/sub/b.txt");
    const TreeRemover remover(root_);
    ASSERT_EQ(::rename(root_.c_str(), renamed.c_str()), 0);
    if (newcomer == Newcomer::kLink) sandbox_.Link("inst", sandbox_.Path("outside"));
    if (newcomer == Newcomer::kFolder) sandbox_.File("inst/a.txt");
    const std::set<std::string> newcomer_before = UninstallSandbox::Listing(root_);
    EXPECT_EQ(remover.RemoveEntry(root_ + "/a.txt"), Removal::kFailed);
    EXPECT_EQ(remover.RemoveTree(root_ + "/sub"), Removal::kFailed);
    EXPECT_EQ(remover.RemoveTree(root_), Removal::kFailed);
    EXPECT_EQ(UninstallSandbox::Exists(root_), newcomer != Newcomer::kNothing);
    EXPECT_EQ(UninstallSandbox::Listing(root_), newcomer_before);
    EXPECT_EQ(UninstallSandbox::Listing(renamed), (std::set<std::string>{"a.txt", "sub", "sub/b.txt"}));
    ExpectOutsideUntouched();
    std::filesystem::remove_all(root_);
  }
  // Gone for good: nothing is left to report.
  sandbox_.Folder("inst");
  const TreeRemover remover(root_);
  std::filesystem::remove_all(root_);
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kMissing);
  EXPECT_EQ(remover.RemoveEntry(root_ + "/a.txt"), Removal::kMissing);
}

// A root pinned when it was checked, before the remover is made: another folder put in its
// place in between is left whole, and the pinned folder goes once it is back. No pin counts as
// nothing at the root.
TEST_F(TreeRemovalTest, ARemoverMadeWithAnEarlierPinTakesOnlyThePinnedRoot) {
  const PinnedEntry pin = PinEntry(root_);
  const std::string renamed = sandbox_.Path("inst.old");
  ASSERT_EQ(::rename(root_.c_str(), renamed.c_str()), 0);
  sandbox_.File("inst/a.txt");
  EXPECT_FALSE(PathNamesPinned(root_, pin));
  const TreeRemover remover(root_, pin, {}, {});
  EXPECT_EQ(remover.RemoveEntry(root_ + "/a.txt"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kFailed);
  EXPECT_EQ(UninstallSandbox::Listing(root_), (std::set<std::string>{"a.txt"}));

  std::filesystem::remove_all(root_);
  ASSERT_EQ(::rename(renamed.c_str(), root_.c_str()), 0);
  EXPECT_TRUE(PathNamesPinned(root_, pin));
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kRemoved);
  EXPECT_FALSE(UninstallSandbox::Exists(root_));
  ExpectOutsideUntouched();

  sandbox_.File("inst/a.txt");
  EXPECT_FALSE(PathNamesPinned(root_, nullptr));
  EXPECT_EQ(TreeRemover(root_, nullptr, {}, {}).RemoveTree(root_), Removal::kFailed);
  EXPECT_TRUE(UninstallSandbox::Exists(root_ + "/a.txt"));
}

// Another entry exchanged with the root (renameat2, as another process could) once the
// remover has checked the root: at its first mount question, right after the root is opened,
// or at the veto of the root's own removal. The newcomer and what it holds stay; the root,
// now under the newcomer's old name, may be emptied but is never reported removed.
TEST_F(TreeRemovalTest, AnEntrySwappedInForTheRootAtTheLastStepStays) {
  enum class Newcomer { kFolderWithFiles, kEmptyFolder, kFile };
  enum class Moment { kFirstMountQuestion, kRootVeto };
  struct Case {
    const char* what;
    bool root_is_folder;  // else a link to "outside"
    Newcomer newcomer;
    Moment moment;
  };
  const Case cases[] = {
      {"folder with files at the mount question", true, Newcomer::kFolderWithFiles, Moment::kFirstMountQuestion},
      {"empty folder at the veto", true, Newcomer::kEmptyFolder, Moment::kRootVeto},
      {"file for a link root at the veto", false, Newcomer::kFile, Moment::kRootVeto},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string base = "swap" + std::to_string(++round);
    const std::string root = sandbox_.Path(base + "/inst");
    const std::string other = sandbox_.Path(base + "/other");
    if (c.root_is_folder) {
      sandbox_.File(base + "/inst/a.txt");
      sandbox_.File(base + "/inst/sub/b.txt");
    } else {
      sandbox_.Link(base + "/inst", sandbox_.Path("outside"));
    }
    if (c.newcomer == Newcomer::kFolderWithFiles) {
      sandbox_.File(base + "/other/keep1.txt");
      sandbox_.File(base + "/other/nested/keep2.txt");
    } else if (c.newcomer == Newcomer::kEmptyFolder) {
      sandbox_.Folder(base + "/other");
    } else {
      sandbox_.File(base + "/other", "kept");
    }
    struct stat newcomer_before {};
    ASSERT_EQ(::lstat(other.c_str(), &newcomer_before), 0);
    const std::set<std::string> newcomer_listing = UninstallSandbox::Listing(other);

    bool swapped = false;
    auto swap = [&] {
      if (!swapped) swapped = ::renameat2(AT_FDCWD, root.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
    };
    FakeMounts mounts;
    const MountIdSource source =
        c.moment == Moment::kFirstMountQuestion ? mounts.SourceCallingFirst(swap) : mounts.Source();
    const RemovalVeto veto = [&](const std::string& path) {
      if (c.moment == Moment::kRootVeto && path == root) swap();
      return false;
    };
    const TreeRemover remover(root, veto, source);
    EXPECT_EQ(remover.RemoveTree(root), Removal::kFailed);
    ASSERT_TRUE(swapped);

    struct stat st {};
    EXPECT_TRUE(::lstat(root.c_str(), &st) == 0 && st.st_ino == newcomer_before.st_ino) << "the newcomer was removed";
    EXPECT_EQ(UninstallSandbox::Listing(root), newcomer_listing);
    EXPECT_TRUE(::lstat(other.c_str(), &st) == 0 && S_ISDIR(st.st_mode) == c.root_is_folder) << "the root is gone";
    ExpectOutsideUntouched();
  }
}

// A folder with something mounted on it (here a bind mount of "outside", as the seam tells)
// is never entered: neither by the removal of a tree holding it nor by the walk to a path below.
TEST_F(TreeRemovalTest, AMountPointAndWhatIsUnderItStay) {
  sandbox_.File("inst/mnt/keep.txt");
  sandbox_.File("inst/mnt/nested/keep2.txt");
  sandbox_.File("inst/unknown/u.txt");
  FakeMounts mounts;
  mounts.Mount(root_ + "/mnt");
  mounts.Unknown(root_ + "/unknown");
  const TreeRemover remover(root_, {}, mounts.Source());
  const std::tuple<std::string, Removal> entries[] = {
      {root_ + "/mnt/keep.txt", Removal::kFailed},
      {root_ + "/mnt/nested/keep2.txt", Removal::kFailed},
      {root_ + "/unknown/u.txt", Removal::kFailed},
      {root_ + "/sub/b.txt", Removal::kRemoved},
  };
  for (const auto& [path, expected] : entries) EXPECT_EQ(remover.RemoveEntry(path), expected) << path;
  EXPECT_EQ(remover.RemoveTree(root_ + "/mnt"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_ + "/mnt/nested"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kFailed);
  EXPECT_EQ(UninstallSandbox::Listing(root_),
            (std::set<std::string>{"mnt", "mnt/keep.txt", "mnt/nested", "mnt/nested/keep2.txt", "unknown",
                                   "unknown/u.txt"}));
  ExpectOutsideUntouched();
}

TEST_F(TreeRemovalTest, ARootWhoseMountCannotBeToldIsLeftAlone) {
  FakeMounts mounts;
  mounts.Unknown(root_);
  const TreeRemover remover(root_, {}, mounts.Source());
  EXPECT_EQ(remover.RemoveEntry(root_ + "/a.txt"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_ + "/sub"), Removal::kFailed);
  EXPECT_EQ(remover.RemoveTree(root_), Removal::kFailed);
  EXPECT_TRUE(UninstallSandbox::Exists(root_ + "/a.txt"));
  EXPECT_TRUE(UninstallSandbox::Exists(root_ + "/sub/deeper/c.txt"));
}

TEST(TreeRemoval, RootsThatAreNoFolderPathRemoveNothing) {
  for (const char* root : {"", "/", "relative"}) {
    const TreeRemover remover(root);
    EXPECT_EQ(remover.RemoveTree(std::string(root) + "/x"), Removal::kFailed) << root;
    EXPECT_EQ(remover.RemoveTree(root), Removal::kFailed) << root;
  }
}

}  // namespace
}  // namespace vantorel
