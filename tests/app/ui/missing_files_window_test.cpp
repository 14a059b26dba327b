/*
 * Tests the start-up check for required files: LoadMissingFilesWindow either hands over to the
 * main window without showing itself, or shows a list of missing files with Continue and Exit
 * buttons. The fixture writes every file in kFiles except those a test names, records exit codes
 * instead of ending the program, and tears down each window and global the flow may create.
 * Whether a main window already exists decides between the start-up and menu behaviours: what
 * closing does, whether Exit is enabled and whether command-line paths are queued.
 */
#include "app/ui/missing_files_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <set>

#include "app/startup.h"
#include "app/ui/command_line_window.h"
#include "app/ui/main_window.h"
#include "app/ui/start_window.h"
#include "platform/runtime_error.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// Per the tests below, a missing color.dll or nasa/nasa_0.jpg stops start-up at the window, while
// the other three alone let it go on.
const char* const kFiles[] = {"color.dll", "nasa/nasa_0.jpg", "Line.set", "Remarks/Example.ini", "Remarks/Present.ini"};

class MissingFilesWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // Not a first run: the welcome would otherwise import the templates and restart.
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\n");
    // The important-file flag outlives a test, so it is reset on both ends, as are the
    // command-line paths.
    ResetImportantFileMissingForTests();
    SetCommandLinePaths({});
  }
  void TearDown() override {
    // The QPointer may already be null after the window handed over and was deleted; the singleton
    // instances are deleted whether set or not.
    if (window_) delete window_.data();
    delete MainWindowInstance();
    delete CommandLineWindowInstance();
    CloseStartWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetRuntimeErrorHandler(nullptr);  // the main window installed the alert
    SetCommandLinePaths({});
    ResetImportantFileMissingForTests();
    TempProgramFolderTest::TearDown();
  }
  // Puts every required file except those named.
  void PutFilesExcept(const std::set<std::string>& missing) {
    for (const char* file : kFiles) {
      if (missing.count(file) == 0) Put(file, "x");
    }
  }
  void Load() {
    window_ = LoadMissingFilesWindow();
    // Exit requests are recorded rather than carried out, and only when a window was returned.
    if (window_) window_->end_program = [this](int code) { exit_codes_.push_back(code); };
  }
  bool Shown() const { return window_ && window_->isVisible(); }

  ScriptedServices services_;
  ScopedServices scoped_{&services_};
  QPointer<MissingFilesWindow> window_;
  std::vector<int> exit_codes_;
};

TEST_F(MissingFilesWindowTest, NothingMissingOpensTheMainWindowWithoutShowing) {
  PutFilesExcept({});
  // A start window to receive the loading status; it is closed once the main window shows.
  auto* start = new StartWindow(nullptr, [] {});
  Load();
  ASSERT_NE(MainWindowInstance(), nullptr);
  EXPECT_TRUE(MainWindowInstance()->isVisible());
  EXPECT_FALSE(Shown());
  EXPECT_EQ(window_->List()->count(), 0);
  EXPECT_TRUE(Globals().open_file_queue.empty());
  EXPECT_TRUE(start->StatusLines().contains(QStringLiteral("正在载入主窗口 ..")));
  EXPECT_EQ(StartWindowInstance(), nullptr);  // closed once the main window shows
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window_.isNull());  // destroyed after handing over
}

TEST_F(MissingFilesWindowTest, OnlyMinorFilesMissingStillGoesOn) {
  PutFilesExcept({"Line.set", "Remarks/Example.ini", "Remarks/Present.ini"});
  Load();
  EXPECT_FALSE(Shown());
  // Minor files are still listed, three here, though the window never shows.
  EXPECT_EQ(window_->List()->count(), 3);
  EXPECT_NE(MainWindowInstance(), nullptr);
  EXPECT_FALSE(ImportantFileMissing());
}

TEST_F(MissingFilesWindowTest, ImportantFileMissingWaitsThenQueuesCommandLinePaths) {
  PutFilesExcept({"color.dll"});
  // Taken before the toolkit could strip "-style": it is a file name like any other.
  const char* argv[] = {"Vantorel", "-style", "/data/bwp012024.dat"};
  // Paths are taken from the raw arguments without the program name, so "-style" is queued like
  // any other file.
  SetCommandLinePaths(CommandLinePathsFrom(3, argv));
  Load();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(MainWindowInstance(), nullptr);
  EXPECT_TRUE(window_->ExitButton()->isEnabled());
  ASSERT_EQ(window_->List()->count(), 1);
  EXPECT_TRUE(window_->List()->item(0)->text().startsWith(QStringLiteral("！color.dll - ")));
  EXPECT_EQ(window_->CountLabel()->text(), QStringLiteral("共遇到了 1 个问题。\n双击查看详细信息。"));
  EXPECT_EQ(window_->size(), QSize(300, 160));

  window_->ContinueButton()->click();
  EXPECT_FALSE(Shown());
  // Asked first how to process the files; the main window waits for that answer.
  EXPECT_EQ(MainWindowInstance(), nullptr);
  ASSERT_NE(CommandLineWindowInstance(), nullptr);
  EXPECT_TRUE(CommandLineWindowInstance()->isVisible());
  EXPECT_EQ(Globals().open_file_queue, (std::vector<std::string>{"-style", "/data/bwp012024.dat"}));
  EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(MissingFilesWindowTest, ExitButtonEndsAtOnce) {
  PutFilesExcept({"nasa/nasa_0.jpg"});
  Load();
  ASSERT_TRUE(Shown());
  window_->ExitButton()->click();
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  EXPECT_EQ(MainWindowInstance(), nullptr);
}

TEST_F(MissingFilesWindowTest, ClosingTheFrameAtStartUpQuitsFromTheMenuContinues) {
  PutFilesExcept({"color.dll"});
  Load();
  // Closing the frame at start-up ends the program with code 0.
  window_->close();
  EXPECT_EQ(exit_codes_, std::vector<int>{0});
  EXPECT_EQ(MainWindowInstance(), nullptr);

  // With a main window present the check counts as from the menu: closing only hides the window
  // and adds no exit code.
  auto* main = new MainWindow();
  window_ = LoadMissingFilesWindow();
  window_->end_program = [this](int code) { exit_codes_.push_back(code); };
  ASSERT_TRUE(Shown());
  window_->close();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(exit_codes_.size(), 1u);
  EXPECT_EQ(MainWindowInstance(), main);
}

TEST_F(MissingFilesWindowTest, FromTheMenuExitIsDisabledUnlessAnImportantFileWasMissing) {
  PutFilesExcept({"Line.set"});
  // A main window makes this a menu check: queued files stay and the command-line paths are not
  // added.
  new MainWindow();
  Globals().open_file_queue = {"kept.dat"};
  SetCommandLinePaths({"ignored.dat"});
  Load();
  ASSERT_TRUE(Shown());
  EXPECT_FALSE(window_->ExitButton()->isEnabled());
  window_->ContinueButton()->click();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Globals().open_file_queue, std::vector<std::string>{"kept.dat"});  // the menu check queues nothing
}

TEST_F(MissingFilesWindowTest, EarlierImportantFindingKeepsBothButtonsFromTheMenu) {
  PutFilesExcept({"color.dll"});
  Load();
  // Continuing past a missing important file leaves the finding remembered for later checks.
  window_->ContinueButton()->click();  // start-up goes on despite the missing file
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Put("color.dll", "restored");
  Load();
  ASSERT_TRUE(Shown());
  // Nothing is missing now, yet the window shows with an empty list and Exit enabled, because of
  // the earlier finding.
  EXPECT_EQ(window_->List()->count(), 0);
  EXPECT_TRUE(window_->ExitButton()->isEnabled());
  EXPECT_EQ(window_->CountLabel()->text(), QStringLiteral("共遇到了 0 个问题。\n双击查看详细信息。"));
}

TEST_F(MissingFilesWindowTest, DoubleClickShowsTheWholeItemOnlyWithASelection) {
  PutFilesExcept({"color.dll", "Line.set"});
  Load();
  // With no row selected, a double-click shows nothing.
  window_->OnMissingFilesListDoubleClicked();
  EXPECT_EQ(services_.CountOf("message"), 0u);
  window_->List()->setCurrentRow(1);
  window_->OnMissingFilesListDoubleClicked();
  const auto boxes = services_.CallsOf("message");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, window_->List()->item(1)->text().toStdString());
  EXPECT_EQ(boxes[0].caption, "文件信息：");
  EXPECT_EQ(boxes[0].icon, MsgIcon::Warning);
}

TEST_F(MissingFilesWindowTest, TheToolkitLibraryIsNeverMissing) {
  // The toolkit library is never listed, so with all five files gone the list holds five entries.
  EXPECT_NE(ToolkitLibraryName().find("Qt6Widgets"), std::string::npos) << ToolkitLibraryName();
  PutFilesExcept({"color.dll", "nasa/nasa_0.jpg", "Line.set", "Remarks/Example.ini", "Remarks/Present.ini"});
  Load();
  EXPECT_EQ(window_->List()->count(), 5);
}

}  // namespace
}  // namespace vantorel
