/*
 * Covers the track-file open paths (the dialog, the open-all folder search and drag-and-drop)
 * along with clearing tracks, clearing the cache and building dialog filters. The fixture resets
 * the open, modal and command hooks and any pending exit in both SetUp and TearDown, so hooks set
 * by one test never reach the next. draw_queued_files stands in for drawing: it copies the queue
 * into runs_ and empties it, so each element of runs_ is one draw call. The other hooks push
 * labels into events_ to show the modal sequence around a dialog. services_ supplies scripted
 * answers and records each message and open call.
 */
#include "app/open_files.h"
#include "state/modal_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "platform/dialog_filter.h"
#include "platform/file_io.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/temp_program_folder.h"

    namespace vantorel {
  namespace {

  namespace fs = std::filesystem;

  class OpenFilesTest : public TempProgramFolderTest {
   protected:
    void SetUp() override {
      TempProgramFolderTest::SetUp();
      // Hooks and the pending exit are process-wide, so they are cleared before this test installs
      // its own.
      OpenHooks() = OpenFileHooks{};
      ModalHooks() = ModalWindowHooks{};
      CommandHooks() = MainCommandHooks{};
      ClearPendingExit();
      // The queue is emptied after each snapshot, so a later draw sees only what was queued after
      // this one.
      OpenHooks().draw_queued_files = [this] {
        runs_.push_back(Globals().open_file_queue);
        Globals().open_file_queue.clear();
      };
      // The returned visibility is what creation later passes to restore_minimap. True logs "show"
      // and false logs "keep hidden".
      ModalHooks().hide_minimap = [this] {
        events_.push_back("hide");
        return minimap_visible_;
      };
      ModalHooks().restore_minimap = [this](bool visible) { events_.push_back(visible ? "show" : "keep hidden"); };
      OpenHooks().set_open_enabled = [this](bool on) { events_.push_back(on ? "enable" : "disable"); };
      ModalHooks().focus_main_window = [this] { events_.push_back("focus"); };
    }
    void TearDown() override {
      OpenHooks() = OpenFileHooks{};
      ModalHooks() = ModalWindowHooks{};
      CommandHooks() = MainCommandHooks{};
      ClearPendingExit();
      TempProgramFolderTest::TearDown();
    }

    ScriptedServices services_;
    ScopedServices scope_{&services_};
    std::vector<std::vector<std::string>> runs_;
    std::vector<std::string> events_;
    // The minimap starts visible. The cancelled-dialog test turns this off.
    bool minimap_visible_ = true;
  };

  // The answer lists three files out of order.
  TEST_F(OpenFilesTest, DialogQueuesChosenFilesInByteOrderAndRemembersTheirFolder) {
    Globals().last_open_folder = "/data/atcf";
    services_.open_answers.push_back({"/picked/b.dat", "/picked/A.dat", "/picked/a.txt"});
    OnMainMenuOpenTrackFile();

    ASSERT_EQ(services_.CountOf("open"), 1u);
    const auto call = services_.CallsOf("open").front();
    EXPECT_EQ(call.text, "打开路径文件");
    ASSERT_EQ(runs_.size(), 1u);
    // The files are sorted by bytes, not by letters: "A" (0x41) comes before "a" (0x61), so A.dat
    // precedes a.txt and b.dat.
    EXPECT_EQ(runs_[0], (std::vector<std::string>{"/picked/A.dat", "/picked/a.txt", "/picked/b.dat"}));
    EXPECT_EQ(Globals().last_open_folder, "/picked");
    // The minimap is away and the item disabled only while the dialog is up; focus comes back last.
    EXPECT_EQ(events_, (std::vector<std::string>{"hide", "disable", "enable", "show", "focus"}));
  }

  // No open answer is scripted, so the dialog returns nothing. One draw still runs with an empty
  // queue.
  TEST_F(OpenFilesTest, CancelledDialogStillStartsAnEmptyRunAndKeepsTheFolder) {
    Globals().last_open_folder = "";
    minimap_visible_ = false;
    OnMainMenuOpenTrackFile();
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_TRUE(runs_[0].empty());
    EXPECT_EQ(Globals().last_open_folder, "");
    // The hidden minimap stays hidden after the dialog closes.
    EXPECT_EQ(events_, (std::vector<std::string>{"hide", "disable", "enable", "keep hidden", "focus"}));
  }

  // An active run blocks both commands before any dialog, draw or modal event.
  TEST_F(OpenFilesTest, OpenCommandsDoNothingWhileARunIsActive) {
    Globals().queue_run_active = true;
    OnMainMenuOpenTrackFile();
    OnMainMenuOpenAllTrackFiles();
    EXPECT_EQ(services_.CountOf("open"), 0u);
    EXPECT_TRUE(runs_.empty());
    EXPECT_TRUE(events_.empty());
  }

  // Whatever the folder window leaves in the queue is what the single draw receives.
  TEST_F(OpenFilesTest, OpenAllRunsWhatTheFolderSearchQueued) {
    OpenHooks().show_open_folder_window = [] { Globals().open_file_queue = {"/x/a.dat", "/x/b.dat"}; };
    OnMainMenuOpenAllTrackFiles();
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_EQ(runs_[0], (std::vector<std::string>{"/x/a.dat", "/x/b.dat"}));
    EXPECT_EQ(events_.back(), "focus");
  }

  // The text form is split on CRLF. Its order is kept, unlike the sorted dialog result, and the
  // empty line stays as an empty path.
  TEST_F(OpenFilesTest, DropsAreDrawnInTheGivenOrderWithEmptyLinesKept) {
    OnMainFilesDropped(std::string_view("/d/z.dat\r\n/d/a.dat\r\n\r\n/d/m.txt"));
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_EQ(runs_[0], (std::vector<std::string>{"/d/z.dat", "/d/a.dat", "", "/d/m.txt"}));
    EXPECT_EQ(services_.CountOf("message"), 0u);
  }

  TEST_F(OpenFilesTest, DropDuringARunGetsTheWaitBoxAndQueuesNothing) {
    // Between two files of a run drawing_in_progress is off, yet the run is still walking its queue.
    for (const bool drawing : {true, false}) {
      // Calls are cleared on each pass so that exactly one wait box is counted per drop.
      SCOPED_TRACE(drawing ? "drawing a file" : "between files");
      services_.ClearCalls();
      Globals().queue_run_active = true;
      Globals().drawing_in_progress = drawing;
      Globals().open_file_queue = {"/run/current.dat", "/run/next.dat"};
      OnMainFilesDropped(std::vector<std::string>{"/d/new.dat"});
      EXPECT_TRUE(runs_.empty());
      // The running queue is left exactly as it was. The dropped file is neither appended nor
      // drawn.
      EXPECT_EQ(Globals().open_file_queue, (std::vector<std::string>{"/run/current.dat", "/run/next.dat"}));
      const auto messages = services_.CallsOf("message");
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].text, "请等待其他路径绘画完之后再次尝试！");
      EXPECT_EQ(messages[0].caption, "请等待");
      EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    }
  }

  // A restart asked for in the middle of a run must not close the window until the run is over.
  TEST_F(OpenFilesTest, ExitAskedForDuringARunClosesOnlyAfterTheRunUnwinds) {
    int closes = 0;
    bool closed_during_run = false;
    CommandHooks().close_main_window = [&] {
      ++closes;
      closed_during_run = Globals().queue_run_active;
    };
    // This draw simulates a run. It turns the run on, asks for a restart, then ends the run and
    // empties the queue.
    OpenHooks().draw_queued_files = [&] {
      Globals().queue_run_active = true;
      // The restart request returns false while the run is active and leaves the exit pending.
      EXPECT_FALSE(OnMainMenuRestart());  // asked for in the middle of the run
      EXPECT_TRUE(ExitPending());         // drawers now return at their next pause
      EXPECT_EQ(closes, 0);
      Globals().queue_run_active = false;
      Globals().open_file_queue.clear();
    };
    OnMainFilesDropped(std::vector<std::string>{"/d/a.dat"});
    // The close happens once, after the drop handler's run has ended. The restart request survives
    // and the pending exit is cleared.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closed_during_run);
    EXPECT_TRUE(Globals().restart_requested);
    EXPECT_FALSE(ExitPending());
    EXPECT_FALSE(PendingExit().has_value());
  }

  // Each description|patterns pair becomes "description (patterns)", each pattern gains an
  // upper-case twin, and entries are joined by ";;".
  TEST_F(OpenFilesTest, DialogFilterKeepsEveryPairAndMatchesEitherCase) {
    EXPECT_EQ(DialogFilterFromPairs("Tracks（*.dat;*.txt）|*.dat;*.txt|Raw|*.fst|"),
              "Tracks（*.dat;*.txt） (*.dat *.DAT *.txt *.TXT);;Raw (*.fst *.FST)");
    // A translation with a lone description or no patterns gives no broken entries.
    EXPECT_EQ(DialogFilterFromPairs("Only a description"), "");
    // "A" has an empty pattern list and is dropped, while "B" is kept.
    EXPECT_EQ(DialogFilterFromPairs("A||B|*.rad"), "B (*.rad *.RAD)");
    EXPECT_EQ(DialogFilterFromPairs("A|*.x)(|B|*.tcl|"), "B (*.tcl *.TCL)");
    // The built-in filter gives six entries.
    const std::string built_in = DialogFilterFromPairs(OpenFileFilterText());
    // The entry count is the number of ";;" separators plus one.
    std::size_t entries = 1;
    for (std::size_t at = built_in.find(";;"); at != std::string::npos; at = built_in.find(";;", at + 2)) ++entries;
    EXPECT_EQ(entries, 6u);
  }

  TEST_F(OpenFilesTest, FolderOfPath) {
    // The folder is everything before the last slash. A path at the root keeps "/", and a bare
    // name has no folder.
    EXPECT_EQ(FolderOfPath("/a/b/c.dat"), "/a/b");
    EXPECT_EQ(FolderOfPath("/c.dat"), "/");
    EXPECT_EQ(FolderOfPath("c.dat"), "");
  }

  TEST_F(OpenFilesTest, ClearTracksRepaintsOnlyOnYes) {
    int repaints = 0;
    OpenHooks().repaint_base_map = [&] { ++repaints; };
    // Both clears ask a question. Only the second, answered Yes, repaints.
    services_.message_answers = {MsgResult::No, MsgResult::Yes};
    OnMainMenuClearTracks();
    EXPECT_EQ(repaints, 0);
    OnMainMenuClearTracks();
    EXPECT_EQ(repaints, 1);
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "确定清除路径数据？");
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
  }

  TEST_F(OpenFilesTest, ClearCacheDeletesExactlyTheListedFilesAndFolders) {
    const std::vector<std::string> deleted = {"Data/bdeck/bwp012024.dat",
                                              "Data/bdeck/sub/x.tcl",
                                              "Data/forecast/wp01.fst",
                                              "Data/radii/r.rad",
                                              "T2.tcl",
                                              "T3.log",
                                              "T4.rad",
                                              "EMCdata.txt"};
    // These names sit next to the cache but differ by case, by suffix or by folder name, so they
    // must survive.
    const std::vector<std::string> kept = {
        "Data/Download/bwp012024.dat", "Map.png",      "Settings.ini", "Data/keep.txt", "T2.tcl.bak", "t2.tcl",
        "Data/bdeck2/a.dat",           "Help/Form.tfm"};
    for (const auto& f : deleted) Put(f, "x");
    for (const auto& f : kept) Put(f, "keep");
    // A link inside the cache pointing outside must go as a link; what it points to stays.
    const std::string outside = Path("outside");
    Put("outside/precious.dat", "mine");
    fs::create_directory_symlink(outside, Path("Data/forecast/link"));

    // Cancel at the confirmation box deletes nothing.
    services_.message_answers = {MsgResult::Cancel};
    OnMainMenuClearCache();
    for (const auto& f : deleted) EXPECT_TRUE(FileExists(Path(f))) << f << " deleted after cancel";

    services_.message_answers = {MsgResult::Ok};
    OnMainMenuClearCache();
    for (const auto& f : deleted) EXPECT_FALSE(fs::exists(Path(f))) << f;
    // The three cache folders go entirely, not only the files listed inside them.
    for (const auto& f : {"Data/bdeck", "Data/forecast", "Data/radii"}) EXPECT_FALSE(fs::exists(Path(f))) << f;
    for (const auto& f : kept) EXPECT_TRUE(FileExists(Path(f))) << f << " should stay";
    EXPECT_TRUE(FileExists(Path("outside/precious.dat")));

    // Twice in a row: nothing left to delete, the done box comes again.
    services_.message_answers = {MsgResult::Ok};
    OnMainMenuClearCache();
    const auto messages = services_.CallsOf("message");
    // There are five boxes in total: the cancelled question, then a question and a done box for
    // each of the two Ok runs. Index 2 is the first done box.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[0].text, "您确定清除所有缓存文件吗？");
    EXPECT_EQ(messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages[2].text, "缓存文件清除完成。");
    EXPECT_EQ(messages[2].icon, MsgIcon::None);
    EXPECT_EQ(messages[4].text, "缓存文件清除完成。");
  }

  // A folder that carries a cache file's name is not removed along with its contents.
  TEST_F(OpenFilesTest, ClearCacheLeavesAFolderNamedLikeACacheFile) {
    Put("T2.tcl/inside.txt", "mine");
    DeleteCacheFiles();
    EXPECT_TRUE(FileExists(Path("T2.tcl/inside.txt")));
  }

  }  // namespace
}  // namespace vantorel
