// The uninstaller's steps without a window: what goes, in which order, and what is reported.
#include "uninstall/uninstall_run.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini_profile.h"
#include "tests/support/fake_mounts.h"
#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

// Records what the window would show.
class RecordingSink : public UninstallSink {
 public:
  // Each override only appends or stores, so a test can compare the full sequence the run
  // produced.
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetDetail(const std::string& text) override { details.push_back(text); }
  void SetSearchTimer(bool running) override { timer.push_back(running); }
  void SetProgressMaximum(int value) override { maximum = value; }
  void AdvanceProgress() override { ++advanced; }
  void ShowMenuGroupResult(const std::string& text) override { boxes.push_back(text); }
  // Records the paths the run reports as failed; the fixture's tests expect an empty list when
  // everything went.
  void Finish(const std::vector<std::string>& paths) override {
    finished = true;
    failed = paths;
  }

  std::vector<std::string> statuses;
  std::vector<std::string> details;
  std::vector<bool> timer;
  // -1 until SetProgressMaximum is called, so a run that never set a maximum can be told apart
  // from one that set 0.
  int maximum = -1;
  int advanced = 0;
  std::vector<std::string> boxes;
  bool finished = false;
  std::vector<std::string> failed;
};

class UninstallRunTest : public ::testing::Test {
 protected:
  // The installation holds 4 files (uninstall.ini, Vantorel and two data files), the folders Data,
  // bdeck, radii and Download, and a link to "outside". Decoys sit in parent, outside and home.
  void SetUp() override {
    install_ = sandbox_.Folder("parent/Vantorel");
    sandbox_.File("parent/Vantorel/uninstall.ini", "[Info]\r\n");
    sandbox_.File("parent/Vantorel/Vantorel", "program");
    sandbox_.File("parent/Vantorel/Data/bdeck/bwp012023.tcl");
    sandbox_.File("parent/Vantorel/Data/radii/bwp012023.rad");
    sandbox_.Folder("parent/Vantorel/Data/Download");
    sandbox_.Link("parent/Vantorel/Data/outside link", sandbox_.Path("outside"));
    sandbox_.File("parent/sibling.txt");
    sandbox_.File("outside/keep.txt");
    sandbox_.File("home/.local/share/applications/Vantorel/Vantorel.desktop");
    sandbox_.File("home/.local/share/applications/Vantorel/Tools/Uninstall.desktop");
    sandbox_.File("home/.local/share/applications/Other.desktop");
    sandbox_.File("home/Desktop/Vantorel.desktop");
    sandbox_.File("home/Desktop/Other.desktop");
    const std::string ini = install_ + "/uninstall.ini";
    ASSERT_TRUE(IniWrite(ini, "Info", "MenuGroupName", "Vantorel"));
    ASSERT_TRUE(IniWrite(ini, "Info", "LinkFileName", sandbox_.Path("home/Desktop/Vantorel.desktop")));
    // Snapshots are taken after the ini writes, so they include the ini as it will be at the run.
    parent_before_ = UninstallSandbox::Listing(sandbox_.Path("parent"));
    home_before_ = UninstallSandbox::Listing(sandbox_.Path("home"));
    outside_before_ = UninstallSandbox::Listing(sandbox_.Path("outside"));
  }

  // Plans for the installation folder as the only argument and the sandbox user. EXPECT rather
  // than ASSERT returns the plan even on a refusal, so the test still goes on.
  UninstallPlan Plan() {
    const PlanResult result = MakeUninstallPlan({install_}, sandbox_.User());
    EXPECT_EQ(result.refusal, UninstallRefusal::kNone);
    return result.plan;
  }

  // Drops the prefix entry and its subtree; the "/" keeps a sibling such as "Vantorel.old" from
  // being dropped along with "Vantorel".
  static std::set<std::string> Without(std::set<std::string> entries, const std::string& prefix) {
    std::erase_if(entries, [&](const std::string& e) { return e == prefix || e.starts_with(prefix + "/"); });
    return entries;
  }

  UninstallSandbox sandbox_;
  std::string install_;
  std::set<std::string> parent_before_, home_before_, outside_before_;
};

TEST_F(UninstallRunTest, RemovesTheInstallationTheMenuGroupAndTheLinkAndNothingElse) {
  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(Plan(), sink, counters);

  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("parent")), Without(parent_before_, "Vantorel"));
  std::set<std::string> home_after = Without(home_before_, ".local/share/applications/Vantorel");
  home_after.erase("Desktop/Vantorel.desktop");
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("home")), home_after);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);

  EXPECT_EQ(sink.statuses,
            (std::vector<std::string>{"正在寻找卸载目录下的所有文件 ..", "正在寻找卸载目录下的所有目录 ..",
                                      "正在删除文件 ..", "正在删除目录 ..", "正在删除启动菜单组中的项目 ..",
                                      "正在删除桌面快捷方式 ..", "卸载结束。"}));
  // The search timer runs around each of the two searches, files and then folders, and is off
  // during removal.
  EXPECT_EQ(sink.timer, (std::vector<bool>{true, false, true, false}));
  // uninstall.ini, Vantorel, two data files; Data, bdeck, radii, Download; then the folder itself.
  EXPECT_EQ(counters.files.load(), 4u);
  EXPECT_EQ(counters.folders.load(), 4u);
  // 9 = 4 files + 4 folders + the installation folder itself; the progress advances once for each.
  EXPECT_EQ(sink.maximum, 9);
  EXPECT_EQ(sink.advanced, 9);
  ASSERT_GE(sink.details.size(), 2u);
  EXPECT_EQ(sink.details[0], "共找到 4 个文件");
  EXPECT_EQ(sink.details[1], "共找到 4 个目录");
  // Files first, then folders deepest first, then the installation folder.
  const std::vector<std::string> removal(sink.details.begin() + 2, sink.details.begin() + 11);
  EXPECT_EQ(removal, (std::vector<std::string>{
                         install_ + "/Vantorel", install_ + "/uninstall.ini", install_ + "/Data/bdeck/bwp012023.tcl",
                         install_ + "/Data/radii/bwp012023.rad", install_ + "/Data/radii", install_ + "/Data/bdeck",
                         install_ + "/Data/Download", install_ + "/Data", install_}));
  // The run ends by clearing the detail line.
  EXPECT_EQ(sink.details.back(), "");
  // One box for the menu group: its path, a newline, then the result marker. "真" appears here, and
  // "假" appears in the tests where the group could not be removed or was missing.
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{sandbox_.Path("home/.local/share/applications/Vantorel") + "\n真"}));
  EXPECT_TRUE(sink.finished);
  EXPECT_TRUE(sink.failed.empty());
  // After a full run, the counter text shows folders, since it has moved past the file phase (see
  // the UninstallCounterTexts test below).
  EXPECT_EQ(SearchCounterText(counters), "已找到 4 个目录");
}

TEST_F(UninstallRunTest, UndeletableEntriesAreReportedWithTheFoldersHoldingThem) {
  const std::string locked = install_ + "/Data/radii/bwp012023.rad";
  const std::string menu_group = sandbox_.Path("home/.local/share/applications/Vantorel");
  RecordingSink sink;
  UninstallCounters counters;
  // A veto returns true for the paths that are to be treated as undeletable: one data file, one
  // file in the menu group, and the desktop link.
  RunUninstall(Plan(), sink, counters, [&](const std::string& path) {
    return path == locked || path == menu_group + "/Tools/Uninstall.desktop" ||
           path.ends_with("Desktop/Vantorel.desktop");
  });
  EXPECT_TRUE(sink.finished);
  // The locked file comes first, then each folder holding it, innermost first, up to the
  // installation folder. The menu group's Tools folder and the link do not appear here.
  EXPECT_EQ(sink.failed, (std::vector<std::string>{locked, install_ + "/Data/radii", install_ + "/Data", install_}));
  // The count covers all four reported paths, folders included, though the text speaks of files.
  EXPECT_EQ(FailedCountText(sink.failed.size()), "共 4 个文件未能被删除。");
  EXPECT_EQ(UninstallSandbox::Listing(install_),
            (std::set<std::string>{"Data", "Data/radii", "Data/radii/bwp012023.rad"}));
  // The menu group and the link say so only in the box.
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{menu_group + "\n假"}));
  // The vetoed link stays, yet it is not in the failed list either.
  EXPECT_TRUE(UninstallSandbox::Exists(sandbox_.Path("home/Desktop/Vantorel.desktop")));
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
}

// With InstallDir set to Data, the search counts only Data's 2 files and its 3 folders, so the
// maximum is 6 (2 + 3 + 1). Both menu keys are removed, so no box is expected and the link stays.
TEST_F(UninstallRunTest, InstallDirInsideIsSearchedAndTheWholeFolderStillGoes) {
  ASSERT_TRUE(IniWrite(install_ + "/uninstall.ini", "Info", "InstallDir", install_ + "/Data"));
  ASSERT_TRUE(IniWrite(install_ + "/uninstall.ini", "Info", "MenuGroupName", std::nullopt));
  ASSERT_TRUE(IniWrite(install_ + "/uninstall.ini", "Info", "LinkFileName", std::nullopt));
  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(Plan(), sink, counters);
  EXPECT_EQ(counters.files.load(), 2u);
  EXPECT_EQ(counters.folders.load(), 3u);
  EXPECT_EQ(sink.maximum, 6);
  EXPECT_TRUE(sink.boxes.empty());
  EXPECT_TRUE(sink.failed.empty());
  EXPECT_FALSE(UninstallSandbox::Exists(install_));
  EXPECT_TRUE(UninstallSandbox::Exists(sandbox_.Path("home/Desktop/Vantorel.desktop")));
}

TEST_F(UninstallRunTest, AMissingMenuGroupSaysFalse) {
  // With the applications folder gone, the box reports "假", but nothing is added to the failed
  // list.
  std::filesystem::remove_all(sandbox_.Path("home/.local/share/applications"));
  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(Plan(), sink, counters);
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{sandbox_.Path("home/.local/share/applications/Vantorel") + "\n假"}));
  EXPECT_TRUE(sink.failed.empty());
  EXPECT_FALSE(UninstallSandbox::Exists(install_));
}

TEST_F(UninstallRunTest, ACancelBeforeTheRemovalRemovesNothing) {
  RecordingSink sink;
  UninstallCounters counters;
  // The cancel flag is already set on entry, so the run returns before removing anything and
  // before Finish.
  std::atomic<bool> cancel{true};
  RunUninstall(Plan(), sink, counters, {}, &cancel);
  EXPECT_FALSE(sink.finished);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("parent")), parent_before_);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("home")), home_before_);
}

// "outside" mounted on Data/mnt: the searches list nothing under the mount point, the removal
// does not enter it, and it is reported with the folders holding it.
TEST_F(UninstallRunTest, AMountInsideTheInstallationIsLeftAloneAndReported) {
  // The folder and files are real, but only FakeMounts marks Data/mnt as a mount.
  const std::string mount_point = sandbox_.Folder("parent/Vantorel/Data/mnt");
  sandbox_.File("parent/Vantorel/Data/mnt/keep.txt");
  sandbox_.File("parent/Vantorel/Data/mnt/nested/keep2.txt");
  FakeMounts mounts;
  mounts.Mount(mount_point);
  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(Plan(), sink, counters, {}, nullptr, mounts.Source());
  EXPECT_TRUE(sink.finished);
  EXPECT_EQ(counters.files.load(), 4u);
  EXPECT_EQ(counters.folders.load(), 5u);  // Data/mnt is listed, nothing under it
  // The mount point is reported as if undeletable, followed by the folders that hold it.
  EXPECT_EQ(sink.failed, (std::vector<std::string>{mount_point, install_ + "/Data", install_}));
  EXPECT_EQ(UninstallSandbox::Listing(install_),
            (std::set<std::string>{"Data", "Data/mnt", "Data/mnt/keep.txt", "Data/mnt/nested",
                                   "Data/mnt/nested/keep2.txt"}));
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
}

// The same with a real bind mount, in a child with a mount namespace of its own so that the
// mount is seen by nobody else and goes with the child. Skipped where the machine does not
// allow a process to have one.
TEST_F(UninstallRunTest, ARealBindMountInsideTheInstallationIsLeftAlone) {
  const std::string mount_point = sandbox_.Folder("parent/Vantorel/Data/mnt");
  sandbox_.File("outside/nested/keep2.txt");
  outside_before_ = UninstallSandbox::Listing(sandbox_.Path("outside"));
  const UninstallPlan plan = Plan();
  // An exit code apart from 0 and 1 that tells the parent to skip rather than fail.
  constexpr int kSkip = 77;
  // The pipe carries the child's reason text, a skip reason or a list of faults, to the parent's
  // test output.
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  // The plan is made before the fork, in the parent's mount namespace. The child reports only
  // through its exit code and the pipe; gtest checks are not used in the child.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(channel[0]);
    // _exit ends the child without destructors or atexit handlers, so the forked copies of the
    // fixture's objects are not torn down a second time. The write's result is ignored because the
    // exit code alone decides.
    auto end = [&](int code, const std::string& text) {
      [[maybe_unused]] const ssize_t n = ::write(channel[1], text.data(), text.size());
      ::_exit(code);
    };
    if (::unshare(CLONE_NEWNS) != 0) end(kSkip, std::string("no mount namespace: ") + std::strerror(errno));
    // Private first: a mount made next must not reach the namespace the child came from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      end(kSkip, std::string("mounts cannot be made private: ") + std::strerror(errno));
    }
    // Binds "outside" onto the mount point, so a removal that entered the mount would show up in
    // outside's listing.
    if (::mount(sandbox_.Path("outside").c_str(), mount_point.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      end(kSkip, std::string("no bind mount: ") + std::strerror(errno));
    }
    RecordingSink sink;
    UninstallCounters counters;
    // No mount source is passed here, so the default one sees the real bind mount.
    RunUninstall(plan, sink, counters);
    std::string faults;
    if (UninstallSandbox::Listing(sandbox_.Path("outside")) != outside_before_) faults += "outside changed; ";
    if (sink.failed != std::vector<std::string>{mount_point, install_ + "/Data", install_}) {
      faults += "reported:";
      for (const std::string& path : sink.failed) faults += " " + path;
    }
    end(faults.empty() ? 0 : 1, faults);
  }
  ::close(channel[1]);
  std::string told;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) told.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // The code 77 means the child could not set up the mount; the child's text says why.
  if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << told;
  EXPECT_EQ(WEXITSTATUS(status), 0) << told;
  // With the child gone the mount point is an empty folder again, and "outside" is whole.
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
  // The mount point survives as an empty folder because it was reported rather than removed, and
  // Data holds it.
  EXPECT_EQ(UninstallSandbox::Listing(install_), (std::set<std::string>{"Data", "Data/mnt"}));
}

// A menu group that is a link is removed as a link: nothing behind it is searched (a link to
// /usr once took a walk of all of /usr). The mount seam sees every folder a search opens.
TEST_F(UninstallRunTest, AMenuGroupThatIsALinkIsNeverSearchedThrough) {
  const std::string group = sandbox_.Path("home/.local/share/applications/Vantorel");
  std::filesystem::remove_all(group);
  sandbox_.File("outside/menu/Vantorel.desktop");
  sandbox_.File("outside/menu/deeper/Tools.desktop");
  sandbox_.Link("home/.local/share/applications/Vantorel", sandbox_.Path("outside/menu"));
  outside_before_ = UninstallSandbox::Listing(sandbox_.Path("outside"));
  // Shared so that the MountIdSource copy kept by the run and this test see the same set.
  auto opened = std::make_shared<std::set<std::pair<dev_t, ino_t>>>();
  // Every folder gets the same MountId, so none looks like a mount. The seam only records the
  // device and inode of each folder a search opens.
  const MountIdSource mounts = [opened](int fd) -> std::optional<MountId> {
    struct stat st {};
    if (::fstat(fd, &st) == 0) opened->insert({st.st_dev, st.st_ino});
    return MountId{1};
  };
  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(Plan(), sink, counters, {}, nullptr, mounts);
  // Neither the link's target nor the folder below it may appear among the opened folders.
  for (const char* behind : {"outside/menu", "outside/menu/deeper"}) {
    struct stat st {};
    ASSERT_EQ(::stat(sandbox_.Path(behind).c_str(), &st), 0);
    EXPECT_FALSE(opened->count({st.st_dev, st.st_ino})) << behind << " was searched";
  }
  EXPECT_FALSE(UninstallSandbox::Exists(group));
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{group + "\n真"}));
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
  EXPECT_TRUE(sink.failed.empty());
}

// The installation folder renamed during the run, with a link to another folder or nothing put
// in its place: what stays under the other name is reported, and nothing put in its place is
// removed. The sink's status and the veto are where the worker stands when the test swaps.
TEST_F(UninstallRunTest, AnInstallationFolderSwappedDuringTheRunIsReportedNotRemoved) {
  // Each case picks when the swap happens, at the start of the file search or at the first
  // removal, and whether a link replaces the folder.
  enum class When { kSearchBegins, kFirstRemoval };
  struct Case {
    When when;
    bool link;
  };
  for (const Case c : {Case{When::kSearchBegins, true}, Case{When::kSearchBegins, false},
                       Case{When::kFirstRemoval, true}, Case{When::kFirstRemoval, false}}) {
    SCOPED_TRACE(std::string(c.when == When::kSearchBegins ? "at the search" : "at the first removal") +
                 (c.link ? ", a link in its place" : ", nothing in its place"));
    const std::string renamed = sandbox_.Path("parent/Vantorel.old");
    // Each pass rebuilds a smaller installation and clears the renamed copy and the link left by
    // the pass before.
    std::filesystem::remove_all(renamed);
    std::filesystem::remove_all(install_);
    sandbox_.File("parent/Vantorel/uninstall.ini", "[Info]\r\n");
    sandbox_.File("parent/Vantorel/Vantorel", "program");
    sandbox_.File("parent/Vantorel/Data/bdeck/bwp012023.tcl");
    const std::string elsewhere = sandbox_.Folder("elsewhere");
    const UninstallPlan plan = Plan();
    bool swapped = false;
    // Swaps at most once per pass: the folder is renamed to .old and, in the link cases, a link to
    // elsewhere takes its path.
    auto swap = [&] {
      if (swapped) return;
      swapped = true;
      ASSERT_EQ(::rename(install_.c_str(), renamed.c_str()), 0);
      if (c.link) {
        ASSERT_EQ(::symlink(elsewhere.c_str(), install_.c_str()), 0);
      }
    };
    class SwappingSink : public RecordingSink {
     public:
      explicit SwappingSink(std::function<void(const std::string&)> on_status) : on_status_(std::move(on_status)) {}
      // Calls the hook before recording, so the swap happens while the run is at that status.
      void SetStatus(const std::string& text) override {
        on_status_(text);
        RecordingSink::SetStatus(text);
      }

     private:
      std::function<void(const std::string&)> on_status_;
    };
    SwappingSink sink([&](const std::string& status) {
      // The file-search status arrives before the search lists anything.
      if (c.when == When::kSearchBegins && status == "正在寻找卸载目录下的所有文件 ..") swap();
    });
    UninstallCounters counters;
    // The veto is consulted before each removal; swapping there puts the rename between the search
    // and the removal. Returning false vetoes nothing.
    RunUninstall(plan, sink, counters, [&](const std::string&) {
      if (c.when == When::kFirstRemoval) swap();
      return false;
    });
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(sink.finished);
    // Whatever else is reported, the installation path comes last.
    EXPECT_TRUE(!sink.failed.empty() && sink.failed.back() == install_) << sink.failed.size() << " reported";
    // Each entry the search saw and that stayed under the other name is listed.
    const std::set<std::string> failed(sink.failed.begin(), sink.failed.end());
    const std::set<std::string> left = UninstallSandbox::Listing(renamed);
    EXPECT_FALSE(left.empty());
    // Only in the first-removal case did the search see the tree before the rename, so only then
    // must every entry left under .old be reported.
    if (c.when == When::kFirstRemoval) {
      for (const std::string& entry : left) EXPECT_TRUE(failed.count(install_ + "/" + entry)) << entry;
    }
    // The link put in place stays; in the other cases nothing exists at the path.
    EXPECT_EQ(UninstallSandbox::Exists(install_), c.link);
    // Elsewhere stays empty, so the link put in place was not followed.
    EXPECT_TRUE(UninstallSandbox::Listing(elsewhere).empty());
    EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
    // Clears the link before the next pass; where nothing is at the path, remove returns false
    // without throwing.
    std::filesystem::remove(install_);
  }
}

// Another folder put at the installation's path by renames between the plan and the run (the
// window stands open meanwhile): the planned folder is not there, so nothing is searched or
// removed, neither the menu group nor the link goes, and the installation is reported.
TEST_F(UninstallRunTest, AFolderSwappedInAfterThePlanIsLeftWholeAndReported) {
  sandbox_.File("other/keep.txt");
  sandbox_.File("other/deeper/keep2.txt");
  sandbox_.File("other/deeper/keep3.txt");
  // Sentinel files in "other" that must all survive once "other" sits at the installation's path.
  const std::set<std::string> sentinels = UninstallSandbox::Listing(sandbox_.Path("other"));
  const std::set<std::string> installed = UninstallSandbox::Listing(install_);
  const UninstallPlan plan = Plan();
  const std::string real = sandbox_.Path("parent/Vantorel.real");
  // Both renames happen after the plan: the real folder moves aside, and "other" takes its path.
  ASSERT_EQ(::rename(install_.c_str(), real.c_str()), 0);
  ASSERT_EQ(::rename(sandbox_.Path("other").c_str(), install_.c_str()), 0);

  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(plan, sink, counters);
  EXPECT_TRUE(sink.finished);
  // Only the installation path is reported, not any of the sentinels inside it.
  EXPECT_EQ(sink.failed, (std::vector<std::string>{install_}));
  EXPECT_EQ(UninstallSandbox::Listing(install_), sentinels);
  EXPECT_EQ(UninstallSandbox::Listing(real), installed);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("home")), home_before_);
  EXPECT_TRUE(sink.boxes.empty());
  // The file count stays 0, so no search ran in the folder now at the path.
  EXPECT_EQ(counters.files.load(), 0u);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
}

// The same swap undone before the run: the planned folder is back at its path and goes as ever.
TEST_F(UninstallRunTest, AFolderSwappedInAndBackBeforeTheRunChangesNothing) {
  const std::string other = sandbox_.Folder("other");
  sandbox_.File("other/keep.txt");
  const UninstallPlan plan = Plan();
  const std::string real = sandbox_.Path("parent/Vantorel.real");
  // Four renames that end with each folder back at its own path, so the folder at the installation
  // path is again the planned one.
  const std::vector<std::pair<std::string, std::string>> renames = {
      {install_, real}, {other, install_}, {install_, other}, {real, install_}};
  for (const auto& [from, to] : renames) {
    ASSERT_EQ(::rename(from.c_str(), to.c_str()), 0) << from;
  }

  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(plan, sink, counters);
  EXPECT_TRUE(sink.finished);
  EXPECT_TRUE(sink.failed.empty());
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("parent")), Without(parent_before_, "Vantorel"));
  std::set<std::string> home_after = Without(home_before_, ".local/share/applications/Vantorel");
  home_after.erase("Desktop/Vantorel.desktop");
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("home")), home_after);
  // The folder moved through the installation path and back keeps its file.
  EXPECT_EQ(UninstallSandbox::Listing(other), (std::set<std::string>{"keep.txt"}));
}

TEST(UninstallCounterTexts, FilesThenFolders) {
  UninstallCounters counters;
  // Phase 0, the default, shows the file count; phase 1 shows the folder count.
  EXPECT_EQ(SearchCounterText(counters), "已找到 0 个文件");
  counters.files = 12345;
  // 12345 is printed without grouping separators.
  EXPECT_EQ(SearchCounterText(counters), "已找到 12345 个文件");
  counters.phase = 1;
  counters.folders = 7;
  EXPECT_EQ(SearchCounterText(counters), "已找到 7 个目录");
  EXPECT_EQ(FailedCountText(1), "共 1 个文件未能被删除。");
}

}  // namespace
}  // namespace vantorel
