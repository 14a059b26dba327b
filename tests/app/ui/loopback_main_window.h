#pragma once
// The real main window over a fresh program folder that holds the built colour plug-in,
// Line.set and the scale-3 map, for the commands that fetch from the loopback servers (started
// on first use): no pause per fix, no exit pending, no b-deck loaded, the services scripted.
// A test's SetUp runs this one's, writes its own Settings.ini and then calls OpenMainWindow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/main_commands.h"
#include "app/ui/main_window.h"
#include "mapview/draw/best_track_drawer.h"
#include "online/remote_download.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {

class LoopbackMainWindowTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    testing_online::Servers();
    SetServices(&services_);
    SetFixPauseMilliseconds(0);
    ClearPendingExit();
    ClearLoadedBdeckIds();
    const std::string built = VANTOREL_BUILT_PROGRAM_DIR;
    for (const char* file : {"color.dll", "Line.set"}) std::filesystem::copy_file(built + "/" + file, Path(file));
    MakeDirectoryPath(Path("nasa"));
    std::filesystem::copy_file(built + "/nasa/nasa_3.jpg", Path("nasa/nasa_3.jpg"));
  }
  void TearDown() override {
    CloseWindow();
    ClearPendingExit();
    ClearLoadedBdeckIds();
    SetFixPauseMilliseconds(20);
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }

  // Creates the main window over the folder as it is now and shows it at 1280 x 800 px.
  void OpenMainWindow() {
    window_ = new MainWindow();
    ASSERT_TRUE(window_->OnMainWindowCreated());
    window_->resize(1280, 800);
    window_->show();
    QApplication::processEvents();
  }
  // Closes the main window, unless it is gone already, and lets its deferred deletion run.
  void CloseWindow() {
    if (window_.isNull()) return;
    window_->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // With VANTOREL_SAVE_PICTURES set the tests keep their windows and maps under /tmp.
  static bool SavePictures() { return std::getenv("VANTOREL_SAVE_PICTURES") != nullptr; }

  ScriptedServices services_;
  QPointer<MainWindow> window_;
};

}  // namespace vantorel
