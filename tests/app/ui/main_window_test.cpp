#include "app/ui/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>

#include "../temp_program_folder.h"
#include "app/main_commands.h"
#include "app/settings.h"
#include "app/ui/main_menu.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"

namespace vantorel {
namespace {

class MainWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    Put("Settings.ini", "[ZENTHA]\r\nMode=1\r\n");
  }
  void TearDown() override {
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(MainWindowTest, CloseDuringARunWaitsForTheRunThenSavesOptions) {
  QPointer<MainWindow> window = new MainWindow();
  ASSERT_TRUE(window->OnMainWindowCreated());
  EXPECT_TRUE(window->Menu().Action("main.menu.setting.view.1")->isChecked());
  window->Menu().Action("main.menu.setting.radii.2")->trigger();

  Globals().queue_run_active = true;
  window->Menu().Action("main.menu.file.exit.exit")->trigger();
  QApplication::processEvents();
  ASSERT_FALSE(window.isNull()) << "closed under a running draw";
  EXPECT_TRUE(ExitPending());
  window->close();  // the window's own close box during the run
  QApplication::processEvents();
  ASSERT_FALSE(window.isNull());
  EXPECT_FALSE(LastExitWasClean());

  // The run unwinds; the exit goes ahead and the settings are saved.
  Globals().queue_run_active = false;
  EXPECT_TRUE(FinishPendingExit());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_TRUE(LastExitWasClean());
  ResetOptions();
  LoadMainSettings();
  EXPECT_EQ(AppOptions().view_mode, 1);
  EXPECT_EQ(AppOptions().radii, 2);
}

}  // namespace
}  // namespace vantorel
