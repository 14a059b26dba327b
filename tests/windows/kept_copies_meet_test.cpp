// What the converters keep is where its readers look: the drawing driver for an opened b-deck
// and forecast, and the automatic update for a storm the downloads loaded from the loopback
// server. Renaming a kept copy on one side alone makes these draw nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/recording_map_view_host.h"
#include "online/remote_download.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/online/local_servers.h"
#include "tests/support/temp_program_folder.h"
#include "tracks/bdeck_converter.h"
#include "tracks/converter_output.h"
#include "tracks/forecast_converter.h"
#include "tracks/radii_converter.h"
#include "windows/draw/auto_update_cycle.h"
#include "windows/draw/bdeck_opener.h"

namespace vantorel {
namespace {

using testing_online::Servers;

std::string TestData(const std::string& relative) {
  return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/" + relative).value_or("<missing>");
}
std::string Contents(const std::string& path) { return ReadWholeFile(path).value_or("<none>"); }

class KeptCopiesMeet : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
    SetMapViewHost(&host_);
    ClearLoadedBdeckIds();
    SetFixPauseMilliseconds(0);
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
    const std::string remarks = std::string(VANTOREL_SOURCE_DIR) + "/assets/Remarks/";
    for (const char* name : {"Present.ini", "Example.ini"}) {
      Put(std::string("Remarks/") + name, ReadWholeFile(remarks + name).value_or(""));
    }
    AppOptions().radii = RadiiDrawing::kAll;
  }
  void TearDown() override {
    SetFixPauseMilliseconds(20);
    DriverHooks() = DrawingDriverHooks{};
    ClearLoadedBdeckIds();
    SetMapViewHost(nullptr);
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }

  ScriptedServices services_;
  RecordingMapViewHost host_{3600, 1800, 800, 600};
};

// The driver draws the track from the fixed file but keeps the kept copy as the current track,
// and draws the radii from their kept copy: the outlines show it found them.
TEST_F(KeptCopiesMeet, TheDrawingDriverFindsTheCopiesItsConversionsKept) {
  const std::string deck = TestData("atcf/bwp112014.dat");
  const std::string fst = TestData("forecasts/wp112014_2014080400.fst");
  Put("opened/TRACK.DAT", deck);
  Put("opened/storm.fst", fst);
  DriverHooks().draw_best_track = [](const std::string&, int) {};

  Globals().open_file_queue = {Path("opened/TRACK.DAT")};
  DrawQueuedFiles();
  EXPECT_EQ(Contents(Globals().current_track_file), BdeckToTclText(deck));
  EXPECT_EQ(Contents(Path("Data/radii/TRACK.rad")), BdeckToRadiiText(deck, RadiiMode::kAll));
  const std::size_t deck_arcs = host_.Recording().CommandsOf({"arc"}).size();
  EXPECT_GT(deck_arcs, 100u);

  // Without the fixed radii file only the kept copy can give the forecast's outlines.
  RemoveFile(ProgramPath(kFixedRadiiFile));
  Globals().open_file_queue = {Path("opened/storm.fst")};
  DrawQueuedFiles();
  EXPECT_EQ(Contents(Path("Data/forecast/storm.log")), FstToLogText(fst));
  EXPECT_EQ(Contents(Path("Data/radii/storm.rad")), BdeckToRadiiText(fst, RadiiMode::kAll));
  EXPECT_GT(host_.Recording().CommandsOf({"arc"}).size(), deck_arcs);
}

// One storm, its b-deck and its forecast loaded by the real downloads; the cycle asks for
// each of the four kept copies, and each holds what its converter made of the served file.
TEST_F(KeptCopiesMeet, TheAutomaticUpdateDrawsWhatTheDownloadsKept) {
  const auto& s = Servers();
  std::string track_file;
  AutoCycleHooks hooks;
  hooks.run_slot = [&](const AutoBdeckSources&) {
    if (Globals().auto_update_slot != 1) return AutoSlotOutcome::kNoItem;
    DownloadRequest request;
    request.source = s.Http("/jtwc/");
    request.storm_id = "wp112014";
    request.radii_mode = RadiiMode::kAll;
    const DownloadResult loaded = DownloadBdeckTrack(request);
    EXPECT_EQ(loaded.status, DownloadStatus::kDone);
    FinishBdeckLoad(loaded);  // records the id for the cycle
    track_file = loaded.track_file;
    request.source = s.Http("/fst/");
    EXPECT_EQ(DownloadForecastTrack(request).status, DownloadStatus::kDone);
    // The storm's last fix at the forecast's base time, so the cycle draws the forecast too.
    EXPECT_TRUE(WriteFileAtomic(ProgramPath(kFixedTrackFile),
                                "@ TCL 1.1\r\nWP11 W 201408040000 20.0 140.0 45 990 TS NAME 55 \r\n"));
    return AutoSlotOutcome::kLoaded;
  };
  std::vector<std::string> asked;
  BdeckResultDrawers drawers;
  drawers.best_track = [&](const std::string& path, int) { asked.push_back(path); };
  drawers.forecast = [&](const std::string& path) { asked.push_back(path); };
  drawers.radii = [&](const std::string& path) { asked.push_back(path); };
  hooks.drawers = &drawers;

  const AutoCycleReport report = RunAutoUpdateCycle(AutoCycleSettings{}, hooks);
  EXPECT_EQ(report.tracks_drawn, 1);
  EXPECT_EQ(report.forecasts_drawn, 1);
  ASSERT_EQ(asked.size(), 4u);
  const std::string deck = TestData("atcf/bwp112014.dat");
  const std::string fst = TestData("forecasts/wp112014_2014080400.fst");
  EXPECT_EQ(Contents(asked[0]), BdeckToRadiiText(deck, RadiiMode::kAll));
  EXPECT_EQ(asked[1], track_file);
  EXPECT_EQ(Contents(asked[1]), BdeckToTclText(deck));
  EXPECT_EQ(Contents(asked[2]), BdeckToRadiiText(fst, RadiiMode::kAll));
  EXPECT_EQ(Contents(asked[3]), FstToLogText(fst));
  for (const std::string& path : asked) EXPECT_EQ(path.rfind(folder_ + "/Data/", 0), 0u) << path;
}

}  // namespace
}  // namespace vantorel
