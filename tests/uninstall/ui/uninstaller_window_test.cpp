// The uninstall wizard on real widgets: its pages and texts, the refusals, a whole run with
// undeletable entries, another folder swapped in before the start, the close refused while it runs.
#include "uninstall/ui/uninstaller_window.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "tests/support/ui/event_loops.h"
#include "tests/uninstall/uninstall_sandbox.h"

namespace vantorel {
namespace {

class UninstallerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_ = sandbox_.Folder("parent/Vantorel");
    sandbox_.File("parent/Vantorel/uninstall.ini", "[Info]\r\nMenuGroupName=Vantorel\r\n");
    sandbox_.File("parent/Vantorel/Vantorel");
    sandbox_.File("parent/Vantorel/Data/bdeck/bwp012023.tcl");
    sandbox_.File("home/.local/share/applications/Vantorel/Vantorel.desktop");
    sandbox_.Folder("home/Desktop");
  }
  // Runs the pending deferred deletions so that objects queued with deleteLater during a test are
  // destroyed in TearDown, before the fixture's members are destroyed.
  void TearDown() override { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  ScriptedServices services_;
  // Declared after services_ so that it is built with a live pointer and, since members are
  // destroyed in reverse order, torn down before services_ goes away; message boxes from the
  // windows can then be read back through CallsOf.
  ScopedServices scoped_{&services_};
  UninstallSandbox sandbox_;
  std::string install_;
};

TEST_F(UninstallerWindowTest, FourPagesWithTheirTexts) {
  UninstallerWindow window;
  // OnUninstallerWindowCreated takes the argument list and the user's folders and returns true
  // when a plan is accepted; argument 1 here is the installation folder, which holds
  // uninstall.ini.
  ASSERT_TRUE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("卸载向导"));
  EXPECT_EQ(window.size(), QSize(320, 240));
  EXPECT_EQ(window.Pages()->count(), 4);
  // The QTabWidget keeps its four pages but hides its tab bar, so the user cannot move between
  // pages by tabs.
  EXPECT_FALSE(window.Pages()->tabBar()->isVisibleTo(&window));
  EXPECT_EQ(window.CurrentPage(), UninstallerWindow::kConfirmPage);
  EXPECT_EQ(window.ConfirmLabel()->text(), QStringLiteral("您确定要卸载此程序吗？"));
  EXPECT_EQ(window.StartButton()->text(), QStringLiteral("&Y.确定"));
  EXPECT_EQ(window.StartButton()->geometry(), QRect(216, 200, 80, 32));
  EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("&C.取消"));
  EXPECT_EQ(window.StatusLabel()->text(), QStringLiteral("卸载即将开始 .."));
  EXPECT_EQ(window.NextButton()->text(), QStringLiteral("&N.下一步"));
  EXPECT_EQ(window.DoneButton()->text(), QStringLiteral("&O.确定"));
  // The installation path is already absolute and free of links, so the plan's folder equals
  // argument 1 unchanged.
  EXPECT_EQ(window.Plan().install_folder, install_);
  // The counter shows files until the folder search starts.
  window.OnSearchTimerTick();
  EXPECT_EQ(window.DetailLabel()->text(), QStringLiteral("已找到 0 个文件"));
}

TEST_F(UninstallerWindowTest, NoArgumentOrARefusedInstallationEndsWithABox) {
  struct Case {
    std::vector<std::string> args;
    std::string text;
  };
  // With no argument, the window shows the command-line text; "/" and the home are protected
  // folders; the Desktop folder has no uninstall.ini and so is not an installation.
  const Case cases[] = {
      {{}, "命令行错误，无法启动卸载。"},
      {{"/"}, RefusalText(UninstallRefusal::kProtectedFolder)},
      {{sandbox_.Path("home")}, RefusalText(UninstallRefusal::kProtectedFolder)},
      {{sandbox_.Path("home/Desktop")}, RefusalText(UninstallRefusal::kNotAnInstallation)},
  };
  for (const auto& [args, text] : cases) {
    // Each case clears the recorded calls, so the single box it expects belongs to this case's
    // window alone.
    services_.ClearCalls();
    UninstallerWindow window;
    EXPECT_FALSE(window.OnUninstallerWindowCreated(args, sandbox_.User()));
    const auto boxes = services_.CallsOf("message");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "卸载失败");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Error);
  }
  // A menu group of ".." makes the plan refuse, so the window below is left without a plan.
  sandbox_.File("parent/Vantorel/uninstall.ini", "[Info]\r\nMenuGroupName=..\r\n");
  UninstallerWindow window;
  EXPECT_FALSE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  window.OnStartClicked();  // nothing to do without a plan
  EXPECT_FALSE(window.WorkerRunning());
  // The program file is still in place, so the start removed nothing.
  EXPECT_TRUE(FileExists(install_ + "/Vantorel"));
}

TEST_F(UninstallerWindowTest, CancelEndsWithoutAChange) {
  UninstallerWindow window;
  ASSERT_TRUE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  window.show();
  // Cancel before the start hides the window at once and never starts a worker.
  window.CancelButton()->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.WorkerRunning());
  EXPECT_TRUE(FileExists(install_ + "/Vantorel"));
}

TEST_F(UninstallerWindowTest, AWholeRunStraightToTheFinishPage) {
  UninstallerWindow window;
  ASSERT_TRUE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  window.show();
  // The start runs the removal on a worker; WaitUntil keeps the event loop turning until the
  // window reaches the finish page.
  window.StartButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage() == UninstallerWindow::kFinishPage; }));
  EXPECT_FALSE(window.WorkerRunning());
  // The search timer that drives the detail counter is stopped once the work ends.
  EXPECT_FALSE(window.SearchTimer()->isActive());
  EXPECT_FALSE(UninstallSandbox::Exists(install_));
  // The menu group folder named in uninstall.ini goes as well as the installation.
  EXPECT_FALSE(UninstallSandbox::Exists(sandbox_.Path("home/.local/share/applications/Vantorel")));
  EXPECT_EQ(window.StatusLabel()->text(), QStringLiteral("卸载结束。"));
  EXPECT_EQ(window.DetailLabel()->text(), QString());
  // Three files, two folders and the installation folder: the bar ends full.
  EXPECT_EQ(window.ProgressBar()->maximum(), 6);
  EXPECT_EQ(window.ProgressBar()->value(), 6);
  // On a clean run the only box is the information box, with no icon, naming the removed menu
  // group folder followed by a second line with 真.
  const auto boxes = services_.CallsOf("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, sandbox_.Path("home/.local/share/applications/Vantorel") + "\n真");
  EXPECT_EQ(boxes[0].caption, "信息：");
  EXPECT_EQ(boxes[0].icon, MsgIcon::None);
  window.DoneButton()->click();
  EXPECT_FALSE(window.isVisible());
}

// Another folder moved to the installation's path while the window stood open: the start takes
// nothing of it, nor the menu group, and the report lists the installation folder.
TEST_F(UninstallerWindowTest, AFolderSwappedInWhileTheWindowStoodOpenIsLeftWhole) {
  // A folder with two nested files, snapshotted by Listing, so that afterwards any change to it
  // shows.
  const std::string other = sandbox_.Folder("other");
  sandbox_.File("other/keep.txt");
  sandbox_.File("other/deeper/keep2.txt");
  const std::set<std::string> sentinels = UninstallSandbox::Listing(other);
  UninstallerWindow window;
  ASSERT_TRUE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  window.show();
  const std::string real = sandbox_.Path("parent/Vantorel.real");
  // After the plan was made, the real installation is renamed aside and the other folder is moved
  // onto its path.
  ASSERT_EQ(::rename(install_.c_str(), real.c_str()), 0);
  ASSERT_EQ(::rename(other.c_str(), install_.c_str()), 0);
  window.StartButton()->click();
  // The run ends on the report page rather than the finish page, because something was left.
  ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage() != UninstallerWindow::kProgressPage; }));
  EXPECT_EQ(window.CurrentPage(), UninstallerWindow::kReportPage);
  // The only failed entry is the installation folder itself, and the swapped-in folder keeps every
  // entry it had.
  ASSERT_EQ(window.FailedList()->count(), 1);
  EXPECT_EQ(window.FailedList()->item(0)->text(), QString::fromStdString(install_));
  EXPECT_EQ(UninstallSandbox::Listing(install_), sentinels);
  EXPECT_TRUE(UninstallSandbox::Exists(real + "/Vantorel"));
  // The menu group's desktop entry also survives, so nothing outside the swapped folder was
  // touched either.
  EXPECT_TRUE(UninstallSandbox::Exists(sandbox_.Path("home/.local/share/applications/Vantorel/Vantorel.desktop")));
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

TEST_F(UninstallerWindowTest, UndeletableEntriesOnTheReportPageAndNoCloseMeanwhile) {
  const std::string locked = install_ + "/Data/bdeck/bwp012023.tcl";
  // The worker stops at the locked file until the test lets it go on.
  std::mutex mutex;
  std::condition_variable changed;
  bool reached = false;
  bool release = false;
  UninstallerWindow window;
  // The veto is called with a path the worker is about to remove, and true keeps that entry; for
  // the locked file it signals reached, then blocks the worker until release is set.
  window.SetRemovalVeto([&](const std::string& path) {
    if (path != locked) return false;
    std::unique_lock lock(mutex);
    reached = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
    return true;
  });
  ASSERT_TRUE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  window.show();
  window.StartButton()->click();
  // Waits until the worker is parked inside the veto, so the window is certain to be mid-run.
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(mutex);
    return reached;
  }));
  // Lets the queued updates from the worker reach the widgets before the page is checked.
  QApplication::processEvents();
  EXPECT_EQ(window.CurrentPage(), UninstallerWindow::kProgressPage);
  EXPECT_FALSE(window.close());  // refused while it works
  EXPECT_TRUE(window.isVisible());
  {
    // The flag is set under the lock, and notify comes after, so the waiting predicate cannot miss
    // it.
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();

  ASSERT_TRUE(WaitUntil([&] { return window.CurrentPage() == UninstallerWindow::kReportPage; }));
  QStringList listed;
  for (int i = 0; i < window.FailedList()->count(); ++i) listed << window.FailedList()->item(i)->text();
  const QString folder = QString::fromStdString(install_);
  // The locked file comes first, then each folder that still holds it, from Data/bdeck out to the
  // installation folder: four entries in all.
  EXPECT_EQ(listed, (QStringList{QString::fromStdString(locked), folder + "/Data/bdeck", folder + "/Data", folder}));
  // The count covers every listed entry, folders included, not only files.
  EXPECT_EQ(window.FailedCountLabel()->text(), QStringLiteral("共 4 个文件未能被删除。"));

  // A double-click shows the whole path; without a selection nothing.
  services_.ClearCalls();
  // With no current selection, a double-click shows no box.
  window.FailedList()->clearSelection();
  window.OnListDoubleClicked();
  EXPECT_EQ(services_.CountOf("message"), 0u);
  // Row 0 is the locked file, whose whole path the box then shows.
  window.FailedList()->setCurrentRow(0);
  window.OnListDoubleClicked();
  const auto boxes = services_.CallsOf("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, locked);
  EXPECT_EQ(boxes[0].caption, "信息：");

  // Next leads from the report page to the finish page, where close is accepted again.
  window.NextButton()->click();
  EXPECT_EQ(window.CurrentPage(), UninstallerWindow::kFinishPage);
  EXPECT_TRUE(window.close());
}

TEST_F(UninstallerWindowTest, UnattendedItConfirmsAndClosesByItself) {
  UninstallerWindow window;
  // Set before the plan is made; the window then starts without a click and hides itself once it
  // reaches the finish page.
  window.SetUnattended(true);
  ASSERT_TRUE(window.OnUninstallerWindowCreated({install_}, sandbox_.User()));
  window.show();
  ASSERT_TRUE(WaitUntil([&] { return !window.isVisible(); }));
  EXPECT_EQ(window.CurrentPage(), UninstallerWindow::kFinishPage);
  EXPECT_FALSE(UninstallSandbox::Exists(install_));
}

}  // namespace
}  // namespace vantorel
