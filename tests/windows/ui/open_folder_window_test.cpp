#include "windows/ui/open_folder_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"
#include "tests/support/worker_gate.h"

namespace vantorel {
namespace {

// With VANTOREL_SAVE_PICTURES set, a photograph of the window goes to /tmp for a look.
void KeepPhoto(QWidget& window, const char* name) {
  if (std::getenv("VANTOREL_SAVE_PICTURES") == nullptr) return;
  // The folder tree fills and sorts itself from a background thread: let it.
  for (int i = 0; i < 50; ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  window.grab().save(QStringLiteral("/tmp/vantorel_%1.png").arg(QString::fromUtf8(name)));
}

class OpenFolderWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // The quick places come from this home and its (absent) user-dirs file.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      if (const char* value = std::getenv(name)) saved_env_.emplace_back(name, value);
      ::unsetenv(name);
    }
    ::setenv("HOME", Path("home").c_str(), 1);
    for (const char* file :
         {"tree/a.dat", "tree/s1/b.txt", "tree/s2/c.dat", "tree/s2/t/d.dat", "tree/own.tcl", "home/x.txt", "top.dat"}) {
      Put(file, "x");
    }
    tree_ = Path("tree");
  }
  void TearDown() override {
    SetFolderSearchCountHookForTesting(nullptr);
    ::unsetenv("HOME");
    for (const auto& [name, value] : saved_env_) ::setenv(name.c_str(), value.c_str(), 1);
    TempProgramFolderTest::TearDown();
  }
  // Two thousand track files in two hundred folders.
  void PutBigTree() {
    for (int i = 0; i < 2000; ++i) Put("big/d" + std::to_string(i % 200) + "/f" + std::to_string(i) + ".dat", "x");
  }
  // Lets the window's queued calls in until the search has been handled.
  static void WaitForSearchEnd(const OpenFolderWindow& window) {
    EXPECT_TRUE(WaitUntil([&window] { return !window.Searching(); })) << "the search never ended";
  }
  static QStringList Preview(const OpenFolderWindow& window) {
    QStringList names;
    for (int i = 0; i < window.Preview()->count(); ++i) names << window.Preview()->item(i)->text();
    return names;
  }

  std::vector<std::pair<std::string, std::string>> saved_env_;
  std::string tree_;
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(OpenFolderWindowTest, OpensAtTheLastFolderWithItsPreview) {
  Globals().open_file_queue = {"stale.dat"};
  OpenFolderWindow window(nullptr);
  window.OnOpenFolderWindowCreated();
  EXPECT_TRUE(Globals().open_file_queue.empty());
  EXPECT_EQ(Globals().last_open_folder, folder_);  // the program folder when none was kept
  EXPECT_EQ(window.Folder(), folder_);
  EXPECT_EQ(window.size(), QSize(400, 300));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("打开当前目录下所有路径文件"));
  EXPECT_EQ(Preview(window), QStringList{QStringLiteral("top.dat")});
  EXPECT_EQ(window.DriveList()->currentText().toStdString(), MountPointHolding(folder_, SystemMountPoints()));
  EXPECT_EQ(window.DriveList()->itemText(window.DriveList()->count() - 1).toStdString(), Path("home"));

  // The folder tree shows a chosen folder; the preview follows.
  window.ChooseFolder(tree_ + "/");
  EXPECT_EQ(window.Folder(), tree_);
  EXPECT_EQ(window.FolderTree()->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("tree"));
  EXPECT_EQ(Preview(window), (QStringList{QStringLiteral("a.dat"), QStringLiteral("own.tcl")}));
  window.show();
  KeepPhoto(window, "open_folder_window");

  // Quick places: the program folder and the home folder; the list returns to its caption.
  window.OnOpenFolderQuickPlaceSelected(4);
  EXPECT_EQ(window.Folder(), Path("home"));
  EXPECT_EQ(Preview(window), QStringList{QStringLiteral("x.txt")});
  EXPECT_EQ(window.QuickPlaces()->currentIndex(), 0);
  window.OnOpenFolderQuickPlaceSelected(1);
  EXPECT_EQ(window.Folder(), folder_);
  window.OnOpenFolderQuickPlaceSelected(0);  // the caption: nothing happens
  EXPECT_EQ(window.Folder(), folder_);
  window.OnOpenFolderQuickPlaceSelected(2);  // no Desktop folder in this home: nothing happens
  EXPECT_EQ(window.Folder(), folder_);
  EXPECT_EQ(window.QuickPlaceFolders()[2], Path("home/Desktop"));

  // A drive: its mount point.
  window.OnOpenFolderDriveChanged(0);
  EXPECT_EQ(window.Folder(), window.DriveList()->itemText(0).toStdString());
}

TEST_F(OpenFolderWindowTest, TheTreeKeepsTheChosenFolderInViewWhileItFills) {
  // Many folders come before the chosen one, and the tree fills and sorts them after the choice.
  for (int i = 0; i < 60; ++i) Put("many/a" + std::to_string(100 + i) + "/x.dat", "x");
  // Ten levels below the program folder: deeper than any temporary root the test runs under, so
  // the tree must scroll sideways to it too.
  std::string chosen = "many/zz";
  for (int level = 3; level < 10; ++level) chosen += "/deep" + std::to_string(level);
  const std::string parent = chosen;
  chosen += "/target";
  Put(chosen + "/y.dat", "x");
  OpenFolderWindow window(nullptr);
  window.OnOpenFolderWindowCreated();
  window.show();
  window.ChooseFolder(Path(chosen));
  QTreeView* tree = window.FolderTree();
  ASSERT_EQ(tree->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("target"));
  // The tree fills on the file system model's own thread: until every folder beside "zz" is in.
  const auto folders_beside_zz = [tree] {
    QModelIndex many = tree->currentIndex();
    for (int up = 0; up < 9; ++up) many = many.parent();
    return tree->model()->rowCount(many);
  };
  ASSERT_TRUE(WaitUntil([&] { return folders_beside_zz() == 61; })) << folders_beside_zz();
  // The name's start and its middle show.
  const auto in_view = [tree] {
    const QRect shown = tree->visualRect(tree->currentIndex());
    const QRect viewport = tree->viewport()->rect();
    return viewport.contains(shown.center()) && viewport.contains(QPoint(shown.left(), shown.center().y()));
  };
  EXPECT_EQ(tree->currentIndex().data(Qt::DisplayRole).toString(), QStringLiteral("target"));
  EXPECT_TRUE(in_view()) << tree->visualRect(tree->currentIndex()).x();
  // More folders above it arrive while the window is open: the tree follows the chosen folder.
  for (int i = 0; i < 40; ++i) Put("many/b" + std::to_string(100 + i) + "/x.dat", "x");
  ASSERT_TRUE(WaitUntil([&] { return folders_beside_zz() == 101; })) << folders_beside_zz();
  EXPECT_TRUE(in_view()) << tree->visualRect(tree->currentIndex()).x();
  KeepPhoto(window, "open_folder_window_deep");

  // Once the user scrolls either way, the tree stays where the user put it.
  QScrollBar* const bars[] = {tree->verticalScrollBar(), tree->horizontalScrollBar()};
  int arrived = 1;
  for (QScrollBar* scrolled : bars) {
    SCOPED_TRACE(scrolled == bars[0] ? "vertical" : "horizontal");
    window.ChooseFolder(Path(chosen));
    scrolled->triggerAction(QAbstractSlider::SliderToMinimum);
    const int vertical = bars[0]->value(), horizontal = bars[1]->value();
    Put(parent + "/new" + std::to_string(arrived) + "/z.dat", "x");
    ++arrived;
    const auto folders_in_parent = [tree] { return tree->model()->rowCount(tree->currentIndex().parent()); };
    ASSERT_TRUE(WaitUntil([&] { return folders_in_parent() == arrived; })) << folders_in_parent();
    QApplication::processEvents();
    EXPECT_EQ(bars[0]->value(), vertical);
    EXPECT_EQ(bars[1]->value(), horizontal);
  }
}

TEST_F(OpenFolderWindowTest, OpenSearchesTheTreeAndLeavesTheSortedPathsInTheQueue) {
  Globals().last_open_folder = tree_;
  OpenFolderWindow window(nullptr);
  window.OnOpenFolderWindowCreated();
  window.show();
  window.OpenButton()->click();
  EXPECT_FALSE(window.OpenButton()->isEnabled());
  EXPECT_FALSE(window.FolderTree()->isEnabled());
  EXPECT_TRUE(window.CancelButton()->isEnabled());
  EXPECT_EQ(window.Timer()->interval(), 200);
  WaitForSearchEnd(window);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(Globals().open_file_queue, (std::vector<std::string>{tree_ + "/a.dat", tree_ + "/s1/b.txt",
                                                                 tree_ + "/s2/c.dat", tree_ + "/s2/t/d.dat"}));
  EXPECT_EQ(Globals().last_open_folder, tree_);
  EXPECT_FALSE(window.Timer()->isActive());
}

TEST_F(OpenFolderWindowTest, TheStatusLineCountsWhileTheSearchRuns) {
  PutBigTree();
  Globals().last_open_folder = Path("big");
  OpenFolderWindow window(nullptr);
  window.OnOpenFolderWindowCreated();
  window.OnOpenFolderTimerTick();
  EXPECT_TRUE(window.StatusLabel()->text().isEmpty());
  window.show();
  // The worker is held at 700 files found, then at the last one, while the status line is read.
  WorkerGate part_way, last;
  SetFolderSearchCountHookForTesting([&](std::size_t found) {
    if (found == 700) part_way.Hold();
    if (found == 2000) last.Hold();
  });
  struct LetGo {
    WorkerGate &a, &b;
    ~LetGo() { a.Open(), b.Open(); }  // a failed check leaves no worker held
  } let_go{part_way, last};
  window.OnOpenFolderOpenClicked();
  part_way.WaitArrived();
  window.OnOpenFolderTimerTick();
  KeepPhoto(window, "open_folder_searching");
  EXPECT_EQ(window.StatusLabel()->text().toStdString(), "正在寻找 ..\n已找到 700 个文件。");
  part_way.Open();
  last.WaitArrived();
  window.OnOpenFolderTimerTick();
  EXPECT_EQ(window.StatusLabel()->text().toStdString(), "正在寻找 ..\n已找到 2000 个文件。");
  last.Open();
  WaitForSearchEnd(window);
  EXPECT_EQ(Globals().open_file_queue.size(), 2000u);
  window.OnOpenFolderTimerTick();
  EXPECT_TRUE(window.StatusLabel()->text().isEmpty());
}

TEST_F(OpenFolderWindowTest, CancelOrCloseDuringTheSearchStopsItAndLeavesAnEmptyQueue) {
  PutBigTree();
  for (bool close_box : {false, true}) {
    SCOPED_TRACE(close_box);
    Globals().last_open_folder = Path("big");
    OpenFolderWindow window(nullptr);
    window.OnOpenFolderWindowCreated();
    window.show();
    window.OnOpenFolderOpenClicked();
    if (close_box) {
      window.close();
    } else {
      window.CancelButton()->click();
    }
    EXPECT_FALSE(window.Searching());
    EXPECT_FALSE(window.Search().Started());  // joined
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    QApplication::processEvents();  // a finish the worker queued before the stop changes nothing
    EXPECT_TRUE(Globals().open_file_queue.empty());
  }
}

TEST_F(OpenFolderWindowTest, TheRootIsRefusedAndClosesWithAnEmptyQueue) {
  OpenFolderWindow window(nullptr);
  window.OnOpenFolderWindowCreated();
  window.show();
  window.ChooseFolder("/");
  EXPECT_EQ(window.Folder(), "/");
  window.OnOpenFolderOpenClicked();
  WaitForSearchEnd(window);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(Globals().open_file_queue.empty());
}

TEST_F(OpenFolderWindowTest, LanguageTextsForTheCaptionsAndEveryQuickPlace) {
  Put("Language/English.lang",
      "[language]\r\nopen.title=Open all\r\nopen.unit.jump_to.0=Places\r\nopen.unit.jump_to.4=Home\r\n"
      "open.unit.open=&Open\r\nopen.unit.close=&Close\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  OpenFolderWindow window(nullptr);
  window.OnOpenFolderWindowCreated();
  window.ApplyOpenFolderWindowLanguage();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Open all"));
  EXPECT_EQ(window.QuickPlaces()->itemText(0), QStringLiteral("Places"));
  EXPECT_EQ(window.QuickPlaces()->itemText(1), QStringLiteral("程序目录"));
  EXPECT_EQ(window.QuickPlaces()->itemText(4), QStringLiteral("Home"));
  EXPECT_EQ(window.OpenButton()->text(), QStringLiteral("&Open"));
  EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("&Close"));
}

}  // namespace
}  // namespace vantorel
