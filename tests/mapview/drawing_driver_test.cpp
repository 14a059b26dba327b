/*
 * Tests DrawQueuedFiles, the run that takes each path in Globals().open_file_queue, converts deck
 * and forecast files into the program folder's Data folder and hands track files to the best-track
 * hook. The fixture swaps every driver hook for a lambda that appends a named event to events_, so
 * the tests compare the order of timers, menus, title and captures. Drawing goes to a recording
 * map view host. Run fills the queue, runs the driver with scripted services and checks that the
 * queue is empty and that the run, drawing and stop flags are clear afterwards.
 */
#include "mapview/draw/drawing_driver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "drawing_test_support.h"
#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/scripted_services.h"
#include "tracks/radii_converter.h"

namespace vantorel {
namespace {

using testing_support::DrawingProgramFolder;
using testing_support::RecordingLayer;
using testing_support::ScopedLayer;

class DrawingDriverTest : public ::testing::Test {
 protected:
  // The hooks are reset to their defaults before the fields are set. The best-track hook checks
  // that drawing_in_progress is set while it runs, and it calls on_best_track so a test can act in
  // the middle of a run.
  DrawingDriverTest() {
    SetMapViewHost(&host_);
    DrawingDriverHooks& h = DriverHooks();
    h = DrawingDriverHooks{};
    h.draw_best_track = [this](const std::string& path, int pass) {
      // Only the file name after the last '/' and the pass number are kept, so the events do not
      // depend on the temporary folder.
      events_.push_back("best " + path.substr(path.find_last_of('/') + 1) + " " + std::to_string(pass));
      EXPECT_TRUE(Globals().drawing_in_progress);
      if (on_best_track) on_best_track();
    };
    h.clear_minimap = [this] { events_.push_back("clear_minimap"); };
    h.set_menus_enabled = [this](bool on) { events_.push_back(on ? "menus_on" : "menus_off"); };
    h.set_title_timer = [this](bool on) { events_.push_back(on ? "timer_on" : "timer_off"); };
    h.set_title = [this](const std::string& t) { events_.push_back("title " + t); };
    h.capture_track_area = [this] { events_.push_back("capture_track_area"); };
    h.capture_latest_position = [this] { events_.push_back("capture_latest_position"); };
    h.capture_whole_map = [this] { events_.push_back("capture_whole_map"); };
    h.repaint_base_map = [this] { events_.push_back("repaint_base_map"); };
    h.refresh_map_view = [this] { events_.push_back("refresh_map_view"); };
  }
  // The lambdas capture this, so the hooks and the host must be reset before the members they
  // point at are destroyed.
  ~DrawingDriverTest() override {
    DriverHooks() = DrawingDriverHooks{};
    SetMapViewHost(nullptr);
  }
  void Run(std::vector<std::string> queue) {
    ScopedServices scoped(&services_);
    Globals().open_file_queue = std::move(queue);
    DrawQueuedFiles();
    EXPECT_TRUE(Globals().open_file_queue.empty());
    EXPECT_FALSE(Globals().queue_run_active);
    EXPECT_FALSE(Globals().drawing_in_progress);
    EXPECT_FALSE(Globals().stop_drawing_request);
  }
  // Despite its name, Count returns the matching events themselves, not how many there are.
  std::vector<std::string> Count(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : events_)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  // Reading a missing deck gives an empty string, not a failure.
  std::string RealDeck(const std::string& name) const {
    return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name).value_or("");
  }

  DrawingProgramFolder folder_{"driver"};
  RecordingMapViewHost host_{3600, 1800, 800, 600};
  ScriptedServices services_;
  std::vector<std::string> events_;
  std::function<void()> on_best_track;
};

// DispatchExtension takes the lowercased text after the last '.', even across a '/' ("b.c/noext"
// gives "c/noext"), and takes the whole name when there is no dot. OutputStem keeps the file name
// after the last '/' or '\\', up to and including its last dot.
TEST_F(DrawingDriverTest, NamesOfTheDispatch) {
  EXPECT_EQ(DispatchExtension("/a/TRACK.DAT"), "dat");
  EXPECT_EQ(DispatchExtension("/a/b.c/noext"), "c/noext");
  EXPECT_EQ(DispatchExtension("noext"), "noext");
  EXPECT_EQ(OutputStem("/a/TRACK.DAT"), "TRACK.");
  EXPECT_EQ(OutputStem("C:\\x\\bwp012014.dat"), "bwp012014.");
  EXPECT_EQ(OutputStem("/a/b.tar.gz"), "b.tar.");
}

TEST_F(DrawingDriverTest, BdeckInCapitalsIsConvertedAndDrawnWithRadii) {
  AppOptions().radii = RadiiDrawing::kAll;
  // The capitalised .DAT name is still converted into Data/bdeck and Data/radii, yet the
  // best-track hook is handed T2.tcl.
  const std::string track = folder_.File("TRACK.DAT", RealDeck("bwp092014.dat"));
  Run({track});
  EXPECT_TRUE(FileExists(folder_.path() + "/Data/bdeck/TRACK.tcl"));
  EXPECT_TRUE(FileExists(folder_.path() + "/Data/radii/TRACK.rad"));
  EXPECT_EQ(Count("best"), std::vector<std::string>{"best T2.tcl 0"});
  EXPECT_EQ(Globals().current_track_file, folder_.path() + "/Data/bdeck/TRACK.tcl");
  EXPECT_GT(host_.Recording().CommandsOf({"arc"}).size(), 100u);  // the radii outlines
  // The timer, the minimap clearing and the menus are switched before drawing and restored in
  // reverse order afterwards, with the title set last.
  const std::vector<std::string> frame = {"timer_on", "clear_minimap", "menus_off",     "best T2.tcl 0",
                                          "menus_on", "timer_off",     "title Kestrava"};
  EXPECT_EQ(events_, frame);
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

TEST_F(DrawingDriverTest, RadiiOptionNoneConvertsNoRadii) {
  AppOptions().radii = RadiiDrawing::kOff;
  Run({folder_.File("b.txt", RealDeck("bwp012014.dat"))});
  EXPECT_TRUE(FileExists(folder_.path() + "/Data/bdeck/b.tcl"));
  EXPECT_FALSE(FileExists(folder_.path() + "/Data/radii/b.rad"));
  EXPECT_TRUE(host_.Recording().CommandsOf({"arc"}).empty());
}

// Each radii option keeps the radii file of its own mode: the three files differ for this storm.
TEST_F(DrawingDriverTest, EachRadiiOptionConvertsItsOwnRadiiFile) {
  const std::string deck = RealDeck("bwp032014.dat");
  const std::pair<RadiiDrawing, RadiiMode> cases[] = {{RadiiDrawing::kAll, RadiiMode::kAll},
                                                      {RadiiDrawing::kLast, RadiiMode::kLast},
                                                      {RadiiDrawing::kTropicalPart, RadiiMode::kTropical}};
  // These checks make sure the three modes give different text for this deck; otherwise the loop
  // could not tell them apart.
  ASSERT_NE(BdeckToRadiiText(deck, RadiiMode::kAll), BdeckToRadiiText(deck, RadiiMode::kLast));
  ASSERT_NE(BdeckToRadiiText(deck, RadiiMode::kAll), BdeckToRadiiText(deck, RadiiMode::kTropical));
  ASSERT_NE(BdeckToRadiiText(deck, RadiiMode::kLast), BdeckToRadiiText(deck, RadiiMode::kTropical));
  for (const auto& [option, mode] : cases) {
    SCOPED_TRACE(static_cast<int>(option));
    AppOptions().radii = option;
    Run({folder_.File("b.dat", deck)});
    EXPECT_EQ(ReadWholeFile(folder_.path() + "/Data/radii/b.rad"), BdeckToRadiiText(deck, mode));
  }
}

// The unknown notes.doc raises one error message that starts with its path and " - ", and the
// queue then goes on to draw the .tcl.
TEST_F(DrawingDriverTest, UnknownFileMessageUnlessInTheAutomaticCycle) {
  const std::string notes = folder_.File("notes.doc", "x");
  const std::string tcl = folder_.File("a.tcl", "@ TCL 1.1\r\n");
  Run({notes, tcl});
  auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.substr(0, notes.size() + 3), notes + " - ");
  EXPECT_EQ(messages[0].caption, "未知的文件");
  EXPECT_EQ(messages[0].icon, MsgIcon::Error);
  EXPECT_EQ(Count("best"), std::vector<std::string>{"best a.tcl 0"});
  EXPECT_EQ(Globals().current_track_file, tcl);

  services_.ClearCalls();
  // With a nonzero auto_update_slot, the same unknown file raises no message.
  Globals().auto_update_slot = 3;
  Run({notes});
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

// Opening a FIFO for reading waits until a writer appears, so this test would hang if the driver
// opened it that way.
TEST_F(DrawingDriverTest, AFifoNamedLikeATrackIsReadAsAnUnreadableFileNotWaitedOn) {
  const std::string fifo = folder_.path() + "/x.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string next = folder_.File("b.tcl", "@ TCL 1.1\r\n");
  Run({fifo, next});
  // Converted as empty text: a track file with its bare header, then the next file is drawn.
  EXPECT_EQ(ReadWholeFile(ProgramPath("T2.tcl")), "@ TCL 1.1\r\n");
  EXPECT_EQ(Count("best"), (std::vector<std::string>{"best T2.tcl 0", "best b.tcl 0"}));
}

TEST_F(DrawingDriverTest, ForecastRefusedInTheWikiProjectLookButTheNextTrackIsDrawn) {
  AppOptions().view_mode = ViewMode::kWikiProject;
  const std::string fst = std::string(VANTOREL_TESTDATA_DIR) + "/tracks/wp092014_forecast.fst";
  Run({fst, folder_.File("next.tcl", "@ TCL 1.1\r\n")});
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "不能绘画预报路径");
  EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
  EXPECT_FALSE(FileExists(folder_.path() + "/T3.log"));
  // In this look, the next track is drawn in two passes, 0 and then 1.
  const std::vector<std::string> best = {"best next.tcl 0", "best next.tcl 1"};
  EXPECT_EQ(Count("best"), best);
}

TEST_F(DrawingDriverTest, ForecastConvertedWithRadiiAndDrawn) {
  AppOptions().radii = RadiiDrawing::kLast;  // forecasts always take every radii row
  AppOptions().forecast_mark = ForecastMark::kHours;
  const std::string fst = std::string(VANTOREL_TESTDATA_DIR) + "/tracks/wp092014_forecast.fst";
  Run({fst});
  // The converted forecast goes to Data/forecast as a .log file with the same stem, and its radii
  // go to Data/radii.
  EXPECT_TRUE(FileExists(folder_.path() + "/Data/forecast/wp092014_forecast.log"));
  EXPECT_TRUE(FileExists(folder_.path() + "/Data/radii/wp092014_forecast.rad"));
  EXPECT_FALSE(host_.Recording().CommandsOf({"arc"}).empty());
  EXPECT_FALSE(host_.Recording().CommandsOf({"line"}).empty());
  EXPECT_FALSE(host_.Recording().CommandsOf({"text"}).empty());
}

TEST_F(DrawingDriverTest, StopDuringTheSecondOfFiveFiles) {
  std::vector<std::string> queue;
  for (int i = 1; i <= 5; ++i) queue.push_back(folder_.File("t" + std::to_string(i) + ".tcl", "@ TCL 1.1\r\n"));
  // The stop request is raised during the second draw: files 3 to 5 are never drawn, the menus
  // come back on once and the title is still set last.
  on_best_track = [this] {
    if (Count("best").size() == 2) Globals().stop_drawing_request = true;
  };
  Run(queue);
  const std::vector<std::string> best = {"best t1.tcl 0", "best t2.tcl 0"};
  EXPECT_EQ(Count("best"), best);
  EXPECT_EQ(events_.back(), "title Kestrava");
  EXPECT_EQ(Count("menus_on").size(), 1u);
}

TEST_F(DrawingDriverTest, BatchModesAndTheirCaptures) {
  struct Case {
    int mode;
    int kind;
    std::vector<std::string> captures;
  };
  // Mode 1 captures and repaints the base map after each of the two files, and kind 1 captures the
  // latest position instead of the track area. Mode 2 captures the whole map once and raises one
  // alert and one alert_off. Modes 0 and 3 capture nothing.
  const Case cases[] = {
      {0, 0, {}},
      {1, 0, {"capture_track_area", "repaint_base_map", "capture_track_area", "repaint_base_map"}},
      {1, 1, {"capture_latest_position", "repaint_base_map", "capture_latest_position", "repaint_base_map"}},
      {2, 0, {"capture_whole_map"}},
      {3, 0, {}},
  };
  for (const Case& c : cases) {
    events_.clear();
    services_.ClearCalls();
    Globals().batch_mode = static_cast<BatchMode>(c.mode);
    Globals().batch_image_kind = static_cast<BatchImageKind>(c.kind);
    Run({folder_.File("a.tcl", "@ TCL 1.1\r\n"), folder_.File("b.tcl", "@ TCL 1.1\r\n")});
    std::vector<std::string> captures;
    for (const auto& e : events_)
      if (e.rfind("capture", 0) == 0 || e == "repaint_base_map") captures.push_back(e);
    EXPECT_EQ(captures, c.captures) << c.mode;
    EXPECT_EQ(services_.CountOf("alert"), c.mode == 2 ? 1u : 0u);
    EXPECT_EQ(services_.CountOf("alert_off"), c.mode == 2 ? 1u : 0u);
  }
}

TEST_F(DrawingDriverTest, AntiAliasedRunPreparesAndPaintsBack) {
  // NoSawtooth=1 with the VKSR look and merge-save batching makes the run prepare and save the
  // layer once and paint it back with one picture.
  WriteFileAtomic(folder_.path() + "/Settings.ini", "[VKSRMode]\r\nNoSawtooth=1\r\n");
  RecordingLayer layer;
  ScopedLayer scoped_layer(&layer);
  AppOptions().view_mode = ViewMode::kVksr;
  Globals().batch_mode = BatchMode::kMergeSave;
  Run({});  // an empty queue still prepares, paints back and captures
  const std::vector<std::string> calls = {"prepare 1 0", "save 1"};
  EXPECT_EQ(layer.calls, calls);
  EXPECT_EQ(host_.Recording().CommandsOf({"draw_picture"}).size(), 1u);
  EXPECT_EQ(Count("refresh_map_view").size(), 1u);

  // The plain look never prepares the bitmap.
  layer.calls.clear();
  AppOptions().view_mode = ViewMode::kPlain;
  Run({});
  EXPECT_TRUE(layer.calls.empty());
  // events_ is not cleared between the two runs, so a count that stays at 1 means the plain run
  // added no refresh.
  EXPECT_EQ(Count("refresh_map_view").size(), 1u);
}

TEST_F(DrawingDriverTest, ASecondRunIsRefusedWhileOneIsActive) {
  // Run is not used here because its checks expect a finished run; the refused call leaves both
  // the hooks and the queue untouched.
  Globals().queue_run_active = true;
  Globals().open_file_queue = {"x.tcl"};
  DrawQueuedFiles();
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(Globals().open_file_queue.size(), 1u);
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

struct ForecastFixture {
  const char* file;
  std::size_t segments;  // canvas lines the forecast draws (Rammasun ends 96 h after its base)
};

TEST_F(DrawingDriverTest, ForecastFixturesFromRealDecks) {
  AppOptions().forecast_mark = ForecastMark::kHoursAndWinds;
  AppOptions().radii = RadiiDrawing::kAll;
  const ForecastFixture fixtures[] = {{"wp092014_2014071600.fst", 8},
                                      {"wp112014_2014080400.fst", 10},
                                      {"al092022_2022092600.fst", 10},
                                      // crosses longitude 0 (two lines), falls back to the base fix for the last one
                                      {"al302014_seam_restart.fst", 4}};
  for (const ForecastFixture& f : fixtures) {
    host_.Recording().ClearCommands();
    Run({std::string(VANTOREL_TESTDATA_DIR) + "/forecasts/" + f.file});
    // The forecast's dotted lines follow the radii outlines (solid, 1 pixel).
    const auto& commands = host_.Recording().Commands();
    // Only lines after the first "pen_style 3" are counted, so the solid radii outlines drawn
    // before it do not add to the segment count.
    const auto dotted = std::find(commands.begin(), commands.end(), "pen_style 3");
    ASSERT_NE(dotted, commands.end()) << f.file;
    EXPECT_EQ(std::count_if(dotted, commands.end(), [](const std::string& c) { return c.rfind("line ", 0) == 0; }),
              static_cast<long>(f.segments))
        << f.file;
    EXPECT_FALSE(host_.Recording().CommandsOf({"arc"}).empty()) << f.file;
  }
  // No "kt" label for the 0-kt fix of the restart.
  for (const auto& t : host_.Recording().CommandsOf({"text"})) EXPECT_EQ(t.find(" 0kt"), std::string::npos) << t;
}

}  // namespace
}  // namespace vantorel
