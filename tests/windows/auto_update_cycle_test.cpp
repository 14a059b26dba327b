// One cycle of the automatic update without a window: positions loaded through a stand-in
// of the b-deck window's automatic mode (and once through the real one against the loopback
// servers), the labels in "Present.ini", what is drawn in which order, the export and a cycle
// that stops because the program is closing.
#include "windows/draw/auto_update_cycle.h"

#include <gtest/gtest.h>

#include <png.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/recording_map_view_host.h"
#include "online/remote_download.h"
#include "platform/ini_profile.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/modal_window.h"
#include "state/options.h"
#include "tests/online/local_servers.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "windows/auto_update_routines.h"
#include "windows/remarks_file.h"

namespace vantorel {
namespace {

using testing_online::Servers;
using Lines = std::vector<std::string>;

constexpr WallMinutes kDay20230915 = 19615LL * 1440;  // 2023-09-15 00:00

// A track file's data line: id, time (YYYYMMDDHHMM), latitude, longitude, wind, pressure, type, name.
std::string DataLine(const std::string& id, const std::string& time, int wind, const std::string& name = "NAME") {
  return id + " W " + time + " 12.3 140.5 " + std::to_string(wind) + " 1000 TS " + name + " 45 \r\n";
}

// What the stand-in of the b-deck window's automatic mode loads at one position.
struct Served {
  std::string id;
  std::string track;           // the converted track; also T2.tcl unless `no_fixed_file`
  std::string forecast;        // Data/forecast/<id>.log when not empty
  bool no_fixed_file = false;  // the conversion's T2.tcl could not be written
};

class AutoUpdateCycleTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
    SetExitPending(false);
    ClearLoadedBdeckIds();
    SetMapViewHost(&host_);
    const std::string remarks = std::string(VANTOREL_SOURCE_DIR) + "/assets/Remarks/";
    for (const char* name : {"Present.ini", "Example.ini"}) {
      Put(std::string("Remarks/") + name, ReadWholeFile(remarks + name).value_or(""));
    }
    ModalHooks().hide_minimap = [this] {
      events_.push_back("hide minimap");
      return true;
    };
    ModalHooks().restore_minimap = [this](bool visible) {
      events_.push_back(std::string("restore minimap ") + (visible ? "1" : "0"));
    };
    DriverHooks().repaint_base_map = [this] { events_.push_back("repaint"); };
    drawers_.best_track = [this](const std::string& path, int pass) {
      events_.push_back("track " + Relative(path) + " " + std::to_string(pass));
    };
    drawers_.forecast = [this](const std::string& path) { events_.push_back("forecast " + Relative(path)); };
    drawers_.radii = [this](const std::string& path) { events_.push_back("radii " + Relative(path)); };
    hooks_.drawers = &drawers_;
    hooks_.run_slot = [this](const AutoBdeckSources&) {
      const int n = Globals().auto_update_slot;
      slots_.push_back(n);
      const auto it = served_.find(n);
      if (it == served_.end()) return AutoSlotOutcome::kNoItem;
      const Served& s = it->second;
      Put("Data/bdeck/b" + s.id + ".tcl", s.track);
      if (!s.no_fixed_file) Put("T2.tcl", s.track);
      if (!s.forecast.empty()) Put("Data/forecast/" + s.id + ".log", s.forecast);
      AppendLoadedBdeckId(s.id);
      return AutoSlotOutcome::kLoaded;
    };
    settings_.sources.local_zone_hours = 8;
  }
  void TearDown() override {
    SetMapViewHost(nullptr);
    ModalHooks() = ModalWindowHooks{};
    DriverHooks() = DrawingDriverHooks{};
    ClearLoadedBdeckIds();
    SetExitPending(false);
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  std::string Relative(const std::string& path) const {
    return path.rfind(folder_ + "/", 0) == 0 ? path.substr(folder_.size() + 1) : path;
  }
  void Serve(int n, const std::string& id, const std::string& track, const std::string& forecast = "",
             bool no_fixed_file = false) {
    served_[n] = Served{id, track, forecast, no_fixed_file};
  }
  std::string Present(const std::string& section, const std::string& key) const {
    return IniRead(RemarksFilePath("Present.ini"), section, key, "<none>");
  }
  // Texts written on the map canvas, in order ("text x y TEXT"; the empty labels left out).
  Lines CanvasTexts() {
    Lines texts;
    for (const std::string& command : host_.Recording().Commands()) {
      if (command.rfind("text ", 0) == 0 && command.back() != ' ') texts.push_back(command);
    }
    return texts;
  }

  ScriptedServices services_;
  RecordingMapViewHost host_{360, 180};
  BdeckResultDrawers drawers_;
  AutoCycleHooks hooks_;
  AutoCycleSettings settings_;
  std::map<int, Served> served_;
  std::vector<int> slots_;
  Lines events_;
};

TEST_F(AutoUpdateCycleTest, PositionsWithoutAStormAreSkippedAndTheRestLabelledDrawnAndExported) {
  // Three items of which the second is old: positions 1 and 3 load.
  Serve(1, "wp012023",
        "@ TCL 1.1 WP01\r\n" + DataLine("WP01", "202309150000", 30) + DataLine("WP01", "202309150600", 35));
  Serve(3, "wp022023", "@ TCL 1.1 WP02\r\n" + DataLine("WP02", "202309151200", 120, "BIG"));
  settings_.storm_remarks = true;
  settings_.export_image = true;
  settings_.output_path = Path("Latest.png");
  Globals().auto_remark_file = "";

  const AutoCycleReport report = RunAutoUpdateCycle(settings_, hooks_);

  EXPECT_EQ(slots_, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
  EXPECT_EQ(report.labels, (Lines{"WP01 NAME 12.3N 140.5E 35kts 1000mb TS", "WP02 BIG 12.3N 140.5E 120kts 1000mb TS"}));
  EXPECT_EQ(report.skipped, 16);
  EXPECT_EQ(report.highest_wind, 120);
  EXPECT_EQ(Present("Time1", "Text"), "WP01 NAME 12.3N 140.5E 35kts 1000mb TS");
  EXPECT_EQ(Present("Time1", "Color"), "255,220,0");
  EXPECT_EQ(Present("Time2", "Text"), "WP02 BIG 12.3N 140.5E 120kts 1000mb TS");
  EXPECT_EQ(Present("Time2", "Color"), "255,135,0");
  for (int n = 3; n <= 18; ++n) {
    EXPECT_EQ(Present("Time" + std::to_string(n), "Text"), "") << n;
    EXPECT_EQ(Present("Time" + std::to_string(n), "Color"), "0,0,0") << n;
  }
  EXPECT_EQ(Present("Time", "Text"), FormatGmtDate(LocalClockDateTime(), 0, 480));
  EXPECT_EQ(Present("Time", "Color"), "255,135,0");

  // The map cleared with the minimap out of the way, each storm's radii then its track (pass 0).
  EXPECT_EQ(events_,
            (Lines{"repaint", "hide minimap", "radii Data/radii/bwp012023.rad", "track Data/bdeck/bwp012023.tcl 0",
                   "radii Data/radii/bwp022023.rad", "track Data/bdeck/bwp022023.tcl 0", "restore minimap 1"}));
  // "Present.ini" written on the map: its date and the two labels.
  const Lines texts = CanvasTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find(" GMT"), std::string::npos);
  EXPECT_NE(texts[1].find("WP01 NAME"), std::string::npos);
  EXPECT_NE(texts[2].find("WP02 BIG"), std::string::npos);
  EXPECT_EQ(Globals().auto_remark_file, "");
  EXPECT_EQ(Globals().auto_update_slot, 0);
  EXPECT_TRUE(LoadedBdeckIds().empty());
  EXPECT_EQ(report.tracks_drawn, 2);
  EXPECT_EQ(report.forecasts_drawn, 0);
  EXPECT_FALSE(report.stopped);

  // The export: the whole canvas as a 24-bit PNG, nothing else asked of the user.
  EXPECT_TRUE(report.exported);
  const auto png = testing::ProbePngFile(Path("Latest.png"));
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 360);
  EXPECT_EQ(png->height, 180);
  EXPECT_EQ(png->colour_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(png->bit_depth, 8);
  EXPECT_TRUE(services_.Calls().empty());
  EXPECT_GE(services_.PauseCount(), 37u);  // two a position and one before the export
}

TEST_F(AutoUpdateCycleTest, AForecastIsDrawnWithinSixHoursOfItsOwnStormsLastFix) {
  // Position 1 loads a storm whose fixed track could not be written: skipped, no label, no fix
  // time. Its forecast's base time is that of the next storm's last fix; it must not be drawn.
  Serve(1, "wp012023", "@ TCL 1.1 WP01\r\n" + DataLine("WP01", "202309150000", 30),
        "WP01 2023091512 P+0 10.0 140.0 30 1000 TS\r\n", true);
  Serve(2, "wp022023", "@ TCL 1.1 WP02\r\n" + DataLine("WP02", "202309151200", 50),
        "WP02 2023091518 P+0 10.0 140.0 50 990 TS\r\n");  // 6 hours after its fix
  Serve(3, "wp032023", "@ TCL 1.1 WP03\r\n" + DataLine("WP03", "202309151200", 50),
        "WP03 2023091519 P+0 10.0 140.0 50 990 TS\r\n");                                  // 7 hours after
  Serve(4, "wp042023", "@ TCL 1.1\r\n", "WP04 2023091512 P+0 10.0 140.0 50 990 TS\r\n");  // failed fetch

  const AutoCycleReport report = RunAutoUpdateCycle(settings_, hooks_);

  EXPECT_EQ(report.labels,
            (Lines{"WP02 NAME 12.3N 140.5E 50kts 1000mb TS", "WP03 NAME 12.3N 140.5E 50kts 1000mb TS", "@ XXXX "}));
  EXPECT_EQ(Present("Time3", "Text"), "@ XXXX ");
  EXPECT_EQ(Present("Time3", "Color"), "255,255,0");
  EXPECT_EQ(Present("Time4", "Text"), "");
  EXPECT_EQ(events_,
            (Lines{"repaint", "hide minimap",
                   // wp012023: its track has data, its forecast no fix time to match
                   "radii Data/radii/bwp012023.rad", "track Data/bdeck/bwp012023.tcl 0",
                   "radii Data/radii/bwp022023.rad", "track Data/bdeck/bwp022023.tcl 0",
                   "radii Data/radii/fwp022023.rad", "forecast Data/forecast/wp022023.log",
                   "radii Data/radii/bwp032023.rad", "track Data/bdeck/bwp032023.tcl 0",
                   // wp042023: a header-only track is still drawn, its forecast has no fix
                   "radii Data/radii/bwp042023.rad", "track Data/bdeck/bwp042023.tcl 0", "restore minimap 1"}));
  EXPECT_EQ(report.forecasts_drawn, 1);
  // Without the labels box no [Time] is written and "Present.ini" is not drawn.
  EXPECT_EQ(Present("Time", "Text"), "");
  EXPECT_TRUE(CanvasTexts().empty());
  EXPECT_FALSE(FileExists(Path("Latest.png")));
}

TEST_F(AutoUpdateCycleTest, TemplateRemarksLineSetAndTheLookComeFirst) {
  AppOptions().auto_mark = true;
  Put("Line.set", "Equator|255/255/255/1/1|0/0/0/360\r\n");
  settings_.template_remarks = true;
  Serve(1, "wp012023", "@ TCL 1.1 WP01\r\n" + DataLine("WP01", "202309150000", 30));
  RunAutoUpdateCycle(settings_, hooks_);
  const Lines& commands = host_.Recording().Commands();
  const auto first = [&commands](const std::string& word) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (commands[i].rfind(word, 0) == 0) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_GE(first("line "), 0);  // the reference lines
  // "Example.ini" holds the template's fixed texts; they are written on the map.
  const Lines example_names = ReadRemarkNames(RemarksFilePath("Example.ini"));
  ASSERT_FALSE(example_names.empty());
  EXPECT_EQ(CanvasTexts().size(), example_names.size());
  EXPECT_LT(first("line "), first("text "));
  EXPECT_EQ(Globals().auto_remark_file, "");
}

TEST_F(AutoUpdateCycleTest, AnExitPendingStopsTheCycleAtItsNextStep) {
  for (int n = 1; n <= 5; ++n) {
    Serve(n, "wp0" + std::to_string(n) + "2023", "@ TCL 1.1\r\n" + DataLine("WP01", "202309150000", 30));
  }
  settings_.export_image = true;
  settings_.output_path = Path("Latest.png");
  settings_.storm_remarks = true;
  const auto load = hooks_.run_slot;
  hooks_.run_slot = [&](const AutoBdeckSources& sources) {
    const AutoSlotOutcome outcome = load(sources);
    if (Globals().auto_update_slot == 2) SetExitPending(true);  // the main window closed meanwhile
    return outcome;
  };
  const AutoCycleReport report = RunAutoUpdateCycle(settings_, hooks_);
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(slots_, (std::vector<int>{1, 2}));
  EXPECT_EQ(report.labels.size(), 1u);
  EXPECT_EQ(events_, (Lines{"repaint", "hide minimap", "restore minimap 1"}));
  EXPECT_FALSE(FileExists(Path("Latest.png")));
  EXPECT_EQ(Present("Time", "Text"), "");
  EXPECT_EQ(Globals().auto_update_slot, 0);
  EXPECT_TRUE(LoadedBdeckIds().empty());

  // Stopped while drawing: the storms after the current one are not drawn, nothing exported.
  SetExitPending(false);
  slots_.clear();
  events_.clear();
  hooks_.run_slot = load;
  drawers_.best_track = [this](const std::string& path, int) {
    events_.push_back("track " + Relative(path));
    SetExitPending(true);
  };
  const AutoCycleReport drawing = RunAutoUpdateCycle(settings_, hooks_);
  EXPECT_TRUE(drawing.stopped);
  EXPECT_EQ(slots_.size(), 18u);
  EXPECT_EQ(drawing.tracks_drawn, 1);
  EXPECT_FALSE(FileExists(Path("Latest.png")));
  EXPECT_EQ(events_.back(), "restore minimap 1");
}

TEST_F(AutoUpdateCycleTest, TheDrawingMenusStopEndsTheCycleAtItsNextStep) {
  // The drawing-time menu's stop ends the cycle as it ends a file run before its next file:
  // nothing more is loaded, drawn or exported (the last whole "Latest.png" stays), the request
  // is taken up, and the program is not closing.
  for (int n = 1; n <= 5; ++n) {
    Serve(n, "wp0" + std::to_string(n) + "2023", "@ TCL 1.1\r\n" + DataLine("WP01", "202309150000", 30));
  }
  settings_.export_image = true;
  settings_.output_path = Path("Latest.png");
  settings_.storm_remarks = true;
  Put("Latest.png", "the last cycle's picture");
  const auto load = hooks_.run_slot;
  hooks_.run_slot = [&](const AutoBdeckSources& sources) {
    const AutoSlotOutcome outcome = load(sources);
    if (Globals().auto_update_slot == 2) Globals().stop_drawing_request = true;
    return outcome;
  };
  const AutoCycleReport report = RunAutoUpdateCycle(settings_, hooks_);
  EXPECT_TRUE(report.interrupted);
  EXPECT_FALSE(report.stopped);
  EXPECT_FALSE(Globals().stop_drawing_request);
  EXPECT_EQ(slots_, (std::vector<int>{1, 2}));
  EXPECT_EQ(report.labels.size(), 1u);
  EXPECT_EQ(events_, (Lines{"repaint", "hide minimap", "restore minimap 1"}));
  EXPECT_EQ(ReadWholeFile(Path("Latest.png")).value_or(""), "the last cycle's picture");
  EXPECT_EQ(Globals().auto_update_slot, 0);
  EXPECT_TRUE(LoadedBdeckIds().empty());

  // Chosen while a storm is drawn: the storms after it are not drawn, nothing is exported.
  slots_.clear();
  events_.clear();
  hooks_.run_slot = load;
  drawers_.best_track = [this](const std::string& path, int) {
    events_.push_back("track " + Relative(path));
    Globals().stop_drawing_request = true;
  };
  const AutoCycleReport drawing = RunAutoUpdateCycle(settings_, hooks_);
  EXPECT_TRUE(drawing.interrupted);
  EXPECT_EQ(slots_.size(), 18u);
  EXPECT_EQ(drawing.labels.size(), 5u);
  EXPECT_EQ(drawing.tracks_drawn, 1);
  EXPECT_FALSE(drawing.exported);
  EXPECT_EQ(ReadWholeFile(Path("Latest.png")).value_or(""), "the last cycle's picture");
  EXPECT_FALSE(Globals().stop_drawing_request);
  EXPECT_EQ(events_.back(), "restore minimap 1");

  // The next cycle runs whole again.
  drawers_.best_track = [](const std::string&, int) {};
  const AutoCycleReport next = RunAutoUpdateCycle(settings_, hooks_);
  EXPECT_FALSE(next.interrupted);
  EXPECT_EQ(next.tracks_drawn, 5);
  EXPECT_TRUE(next.exported);
  EXPECT_TRUE(services_.Calls().empty());
}

TEST_F(AutoUpdateCycleTest, AnExitPendingAtTheExportsPauseSkipsTheExport) {
  Serve(1, "wp012023", "@ TCL 1.1\r\n" + DataLine("WP01", "202309150000", 30));
  settings_.export_image = true;
  settings_.output_path = Path("Latest.png");
  int pauses_after_positions = 0;
  hooks_.pause = [&] {
    // The one pause after the positions is the export's.
    if (Globals().auto_update_slot == 0 && ++pauses_after_positions == 1) SetExitPending(true);
  };
  const AutoCycleReport report = RunAutoUpdateCycle(settings_, hooks_);
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(report.tracks_drawn, 1);
  EXPECT_FALSE(report.exported);
  EXPECT_FALSE(FileExists(Path("Latest.png")));
  EXPECT_EQ(events_.back(), "restore minimap 1");
}

TEST_F(AutoUpdateCycleTest, AFailedExportIsNotNoticed) {
  settings_.export_image = true;
  settings_.output_path = Path("no such folder/Latest.png");
  EXPECT_FALSE(RunAutoUpdateCycle(settings_, hooks_).exported);
  settings_.output_path = "";
  EXPECT_FALSE(RunAutoUpdateCycle(settings_, hooks_).exported);
  EXPECT_TRUE(services_.Calls().empty());
}

// The whole cycle with the b-deck window's real automatic mode and the real drawers, against
// the loopback web server: two recent storms (the newer first), one of them with a forecast two
// days off its last fix.
TEST_F(AutoUpdateCycleTest, RealStormsFromTheLoopbackServer) {
  const auto& s = Servers();
  std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", Path("color.dll"));
  SetFixPauseMilliseconds(0);
  // 2023-09-15 20:00 local in zone 8: the listed 12:00 and 06:00 UTC are 0 and 6 hours ago.
  const WallMinutes local = kDay20230915 + 20 * 60;
  services_.wall_seconds = local * 60;
  services_.wall_seconds -= (LocalClockMinutes() - local) * 60;
  AppOptions().radii = RadiiDrawing::kAll;
  settings_.sources.dat_source = s.Http("/jtwc/?C=M;O=D");
  settings_.sources.fst_source = s.Http("/fst/");
  settings_.storm_remarks = true;
  settings_.export_image = true;
  settings_.output_path = Path("Latest.png");
  hooks_.run_slot = nullptr;
  hooks_.drawers = nullptr;

  const AutoCycleReport report = RunAutoUpdateCycle(settings_, hooks_);
  SetFixPauseMilliseconds(20);

  EXPECT_EQ(report.labels, (Lines{"AL09 IAN 35.3N 79.7W 30kts 999mb EX", "WP01 LINGLING 6.2N 129.2E 15kts 1010mb DB"}));
  EXPECT_EQ(report.skipped, 16);
  EXPECT_EQ(Present("Time1", "Color"), "255,225,0");
  EXPECT_EQ(Present("Time2", "Color"), "255,240,0");
  EXPECT_EQ(Present("Time", "Text"), "Fri, 15 Sep 2023 12:00:00 GMT");
  EXPECT_EQ(Present("Time", "Color"), "255,225,0");
  EXPECT_EQ(report.tracks_drawn, 2);
  EXPECT_EQ(report.forecasts_drawn, 0);
  EXPECT_EQ(Globals().current_storm_name, "LINGLING");  // drawn last
  EXPECT_GT(host_.Recording().CommandsOf({"line"}).size(), 50u);
  EXPECT_TRUE(report.exported);
  EXPECT_TRUE(FileExists(Path("Data/radii/bal092022.rad")));
  EXPECT_TRUE(services_.Calls().empty());
  EXPECT_EQ(Globals().auto_update_slot, 0);
}

}  // namespace
}  // namespace vantorel
