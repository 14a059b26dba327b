#pragma once
// Shared set-up of the best-track drawer tests: a program folder with the test colour
// plug-in (colour = wind | first letter of the type << 16) and a Settings.ini, a recording
// map view of 3600 x 1800 pixels (10 pixels a degree), no pause, fresh globals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mapview/ace_grid.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/recording_map_view_host.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/mapview/recording_aa_layer.h"

namespace vantorel {

// A data line of a track file: id, subregion, time, latitude, longitude, wind, pressure, type.
inline std::string Fix(const std::string& time, const std::string& lat, const std::string& lon, int wind,
                       const std::string& type = "TS", const std::string& id = "WP01") {
  return id + " W " + time + " " + lat + " " + lon + " " + std::to_string(wind) + " 990 " + type + " \r\n";
}

class BestTrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = PrivateTempFolder() + "/best_track_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    MakeDirectoryPath(folder_);
    std::filesystem::copy_file(VANTOREL_TEST_COLOR_PLUGIN, folder_ + "/color.dll",
                               std::filesystem::copy_options::overwrite_existing);
    SetProgramFolder(folder_);
    ResetGlobals();
    ResetOptions();
    AppOptions().track_follow = TrackFollow::kNever;
    for (int i = 0; i < 7; ++i) Globals().mark_colours[static_cast<std::size_t>(i)] = 0x000010u * (i + 1);
    GlobalAceGrid() = AceGrid::ForBlockSize(5);
    Globals().ace_block_size = 5;
    SetFixPauseMilliseconds(0);
    SetExitPending(false);
  }
  void TearDown() override {
    SetProgramFolder("");
    GlobalAceGrid() = AceGrid();
    ResetGlobals();
    ResetOptions();
    SetFixPauseMilliseconds(20);
    SetExitPending(false);
  }
  void Settings(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(folder_ + "/Settings.ini", text)); }
  std::string Track(const std::string& body, const std::string& name = "track.tcl") {
    const std::string path = folder_ + "/" + name;
    EXPECT_TRUE(WriteFileAtomic(path, "@ TCL 1.1 WP01 TEST 0 0 0 0 0\r\n" + body));
    return path;
  }
  void Draw(const std::string& path, int pass = 0) { DrawBestTrack(host_, layer_, path, pass); }
  RecordingCanvas& canvas() { return host_.Recording(); }

  std::string folder_;
  ScriptedServices services_;
  ScopedServices scope_{&services_};
  RecordingMapViewHost host_{3600, 1800, 1000, 600};
  RecordingAaLayer layer_;
};

}  // namespace vantorel
