/*
 * Tests two menu commands that open modal windows, language choice and open-all-track-files, on a
 * real MainWindow in a temporary program folder. item->trigger() blocks inside the modal window's
 * own event loop, so WhenModal schedules the test's actions before the trigger. A 5 ms timer polls
 * QApplication::activeModalWidget for a window of the wanted type and runs the action there.
 * ScriptedServices answers the message boxes the commands raise.
 */
#include "app/ui/folder_and_language_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/main_commands.h"
#include "app/ui/about_window.h"
#include "app/ui/fault_notice_window.h"
#include "app/ui/main_menu.h"
#include "app/ui/main_window.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "platform/runtime_error.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/language.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/ui/event_loops.h"
#include "windows/ui/language_window.h"
#include "windows/ui/open_folder_window.h"

namespace vantorel {
namespace {

class FolderAndLanguageCommandsTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    ForgetApplicationExit();  // modal windows run their own loops here
    Put("Settings.ini", "[ZENTHA]\r\nNormalExit=1\r\n");
    main_ = new MainWindow();
    // The main window must finish its creation step before it is shown.
    ASSERT_TRUE(main_->OnMainWindowCreated());
    main_->show();
    services_.ClearCalls();  // no map picture here: the scale's box is not what is tested
  }
  void TearDown() override {
    // A QPointer whose window is already gone is null here, and deleting null does nothing.
    delete main_.data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetRuntimeErrorHandler(nullptr);
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  // Runs `act` on the modal window of type W once it is up, from inside its own event loop.
  template <typename W>
  void WhenModal(std::function<void(W&)> act) {
    // Parented to main_, so a timer that never found its window goes with the main window.
    auto* poll = new QTimer(main_);
    // Shared so the count survives between ticks of the copied lambda.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act] {
      if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
        poll->deleteLater();
        act(*window);
      } else if (++*tries > 500) {
        poll->deleteLater();
        ADD_FAILURE() << "the modal window never came up";
      }
    });
    poll->start(5);
  }

  QPointer<MainWindow> main_;
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(FolderAndLanguageCommandsTest, ChangingTheLanguageRenamesTheOpenWindowsAtOnce) {
  Put("Language/English.lang",
      "[type]\r\nname=English\r\n[language]\r\nmain.title=Vantorel\r\nappinfo.title=About\r\n"
      "bug.title=Fault notice\r\nminimap.title=Minimap\r\nmain.menu.file.open_all=Open &all track files\r\n");
  AboutWindow* about = ShowAboutWindow(main_);
  auto* notice = new FaultNoticeWindow(main_);
  notice->show();
  QAction* item = main_->Menu().Action("main.menu.help.language");
  ASSERT_TRUE(item->isEnabled());
  bool minimap_hidden_while_up = false;
  WhenModal<LanguageWindow>([&](LanguageWindow& window) {
    minimap_hidden_while_up = !main_->Area().Minimap()->isVisible();
    EXPECT_FALSE(item->isEnabled());
    // Index 1 chooses the second language in the list; Yes and Ok answer the two messages that
    // saving raises.
    window.List()->setCurrentIndex(1);
    services_.message_answers = {MsgResult::Yes, MsgResult::Ok};
    window.SaveButton()->click();
    window.CloseButton()->click();
  });
  // Read before the trigger, then compared with the state while the window was up and with the
  // state after it closed.
  const bool minimap_was_visible = main_->Area().Minimap()->isVisible();
  item->trigger();
  EXPECT_EQ(LanguageName(), "English");
  EXPECT_EQ(main_->windowTitle(), QStringLiteral("Vantorel"));
  EXPECT_EQ(main_->Menu().Action("main.menu.file.open_all")->text(), QStringLiteral("Open &all track files"));
  EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(notice->windowTitle(), QStringLiteral("Fault notice"));
  EXPECT_EQ(main_->Area().Minimap()->windowTitle(), QStringLiteral("Minimap"));
  EXPECT_EQ(minimap_hidden_while_up, minimap_was_visible);
  EXPECT_EQ(main_->Area().Minimap()->isVisible(), minimap_was_visible);
  EXPECT_TRUE(item->isEnabled());
  delete about;
  delete notice;
}

TEST_F(FolderAndLanguageCommandsTest, OpenAllTrackFilesDrawsWhatTheFolderSearchFinds) {
  for (const char* deck : {"bwp042014.dat", "bwp022014.dat"}) {
    // The decks sit one folder below the chosen one, so the search has to go into subfolders to
    // find them.
    MakeDirectoryPath(Path("storms/2014"));
    std::filesystem::copy_file(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + deck,
                               Path(std::string("storms/2014/") + deck));
  }
  std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
  QAction* item = main_->Menu().Action("main.menu.file.open_all");
  ASSERT_TRUE(item->isEnabled());
  WhenModal<OpenFolderWindow>([&](OpenFolderWindow& window) {
    window.ChooseFolder(Path("storms"));
    window.OpenButton()->click();
  });
  item->trigger();
  EXPECT_EQ(Globals().last_open_folder, Path("storms"));
  EXPECT_TRUE(Globals().open_file_queue.empty());  // drawn
  EXPECT_TRUE(FileExists(Path("Data/bdeck/bwp022014.tcl")));
  EXPECT_TRUE(FileExists(Path("Data/bdeck/bwp042014.tcl")));
  // Sorted: bwp02 before bwp04, so bwp04 is the storm drawn last.
  EXPECT_EQ(Globals().current_track_file, Path("Data/bdeck/bwp042014.tcl"));
  EXPECT_EQ(services_.CountOf("message"), 0u);

  // Cancelled: nothing is drawn.
  Globals().current_track_file.clear();
  WhenModal<OpenFolderWindow>([](OpenFolderWindow& window) { window.CancelButton()->click(); });
  item->trigger();
  EXPECT_TRUE(Globals().current_track_file.empty());
  EXPECT_FALSE(Globals().queue_run_active);
}

}  // namespace
}  // namespace vantorel
