// The uninstaller's steps without a window: what goes, in which order, and what is reported.
#include "uninstall/uninstall_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/ini_profile.h"
#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

// Records what the window would show.
class RecordingSink : public UninstallSink {
 public:
  void SetStatus(const std::string& text) override { statuses.push_back(text); }
  void SetDetail(const std::string& text) override { details.push_back(text); }
  void SetSearchTimer(bool running) override { timer.push_back(running); }
  void SetProgressMaximum(int value) override { maximum = value; }
  void AdvanceProgress() override { ++advanced; }
  void ShowMenuGroupResult(const std::string& text) override { boxes.push_back(text); }
  void Finish(const std::vector<std::string>& paths) override {
    finished = true;
    failed = paths;
  }

  std::vector<std::string> statuses;
  std::vector<std::string> details;
  std::vector<bool> timer;
  int maximum = -1;
  int advanced = 0;
  std::vector<std::string> boxes;
  bool finished = false;
  std::vector<std::string> failed;
};

class UninstallRunTest : public ::testing::Test {
 protected:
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
    parent_before_ = UninstallSandbox::Listing(sandbox_.Path("parent"));
    home_before_ = UninstallSandbox::Listing(sandbox_.Path("home"));
    outside_before_ = UninstallSandbox::Listing(sandbox_.Path("outside"));
  }

  UninstallPlan Plan() {
    const PlanResult result = MakeUninstallPlan({install_}, sandbox_.User());
    EXPECT_EQ(result.refusal, UninstallRefusal::kNone);
    return result.plan;
  }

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
  EXPECT_EQ(sink.timer, (std::vector<bool>{true, false, true, false}));
  // uninstall.ini, Vantorel, two data files; Data, bdeck, radii, Download; then the folder itself.
  EXPECT_EQ(counters.files.load(), 4u);
  EXPECT_EQ(counters.folders.load(), 4u);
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
  EXPECT_EQ(sink.details.back(), "");
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{sandbox_.Path("home/.local/share/applications/Vantorel") + "\n真"}));
  EXPECT_TRUE(sink.finished);
  EXPECT_TRUE(sink.failed.empty());
  EXPECT_EQ(SearchCounterText(counters), "已找到 4 个目录");
}

TEST_F(UninstallRunTest, UndeletableEntriesAreReportedWithTheFoldersHoldingThem) {
  const std::string locked = install_ + "/Data/radii/bwp012023.rad";
  const std::string menu_group = sandbox_.Path("home/.local/share/applications/Vantorel");
  RecordingSink sink;
  UninstallCounters counters;
  RunUninstall(Plan(), sink, counters, [&](const std::string& path) {
    return path == locked || path == menu_group + "/Tools/Uninstall.desktop" ||
           path.ends_with("Desktop/Vantorel.desktop");
  });
  EXPECT_TRUE(sink.finished);
  EXPECT_EQ(sink.failed, (std::vector<std::string>{locked, install_ + "/Data/radii", install_ + "/Data", install_}));
  EXPECT_EQ(FailedCountText(sink.failed.size()), "共 4 个文件未能被删除。");
  EXPECT_EQ(UninstallSandbox::Listing(install_),
            (std::set<std::string>{"Data", "Data/radii", "Data/radii/bwp012023.rad"}));
  // The menu group and the link say so only in the box.
  EXPECT_EQ(sink.boxes, (std::vector<std::string>{menu_group + "\n假"}));
  EXPECT_TRUE(UninstallSandbox::Exists(sandbox_.Path("home/Desktop/Vantorel.desktop")));
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("outside")), outside_before_);
}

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
  std::atomic<bool> cancel{true};
  RunUninstall(Plan(), sink, counters, {}, &cancel);
  EXPECT_FALSE(sink.finished);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("parent")), parent_before_);
  EXPECT_EQ(UninstallSandbox::Listing(sandbox_.Path("home")), home_before_);
}

TEST(UninstallCounterTexts, FilesThenFolders) {
  UninstallCounters counters;
  EXPECT_EQ(SearchCounterText(counters), "已找到 0 个文件");
  counters.files = 12345;
  EXPECT_EQ(SearchCounterText(counters), "已找到 12345 个文件");
  counters.phase = 1;
  counters.folders = 7;
  EXPECT_EQ(SearchCounterText(counters), "已找到 7 个目录");
  EXPECT_EQ(FailedCountText(1), "共 1 个文件未能被删除。");
}

}  // namespace
}  // namespace vantorel
