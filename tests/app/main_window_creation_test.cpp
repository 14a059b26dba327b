/*
 * Checks RunMainWindowCreation by swapping each step it calls for a lambda that appends a label to
 * log_, and by sending each settings write through the write observer into the same log. One
 * vector therefore records how steps and settings writes interleave. Each test lays out files in
 * the temporary program folder with Put and scripts message-box answers on services_. It then runs
 * creation and compares the outcome, the log, the messages shown, and the globals, options and
 * files left behind. Cases cover a normal start, the first-run welcome and import, settings paths
 * that are not regular files or are too large, and clearing the temporaries of an ended process.
 */
#include "app/main_window_creation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "mapview/form_theme.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/scripted_services.h"
#include "platform/temp_leftovers.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/ended_process.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_folder.h"

namespace vantorel {
namespace {

class CreationTest : public TempProgramFolderTest {
 protected:
  // The base SetUp runs first so that the temporary program folder exists before any step or write
  // is logged.
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetSettingsWriteObserver(
        [this](std::string_view section, std::string_view key, const std::optional<std::string>& value) {
          log_.push_back("write " + std::string(section) + "." + std::string(key) + "=" + value.value_or("<none>"));
        });
    // This factory builds the plain steps that only log their label. Capturing the const char* is
    // enough because every name passed here is a string literal.
    const auto step = [this](const char* name) { return [this, name] { log_.push_back(name); }; };
    steps_.register_runtime_error = step("runtime error handler");
    steps_.status_line = [this](const std::string& text) { log_.push_back("status " + text); };
    // Returning true is the success that creation sees. In the import test the log then shows
    // "restart" followed by "end 0".
    steps_.restart_program = [this] {
      log_.push_back("restart");
      return true;
    };
    steps_.end_program = [this](int code) { log_.push_back("end " + std::to_string(code)); };
    steps_.register_drop_target = step("drop target");
    steps_.gdip_startup = step("gdip startup");
    steps_.show_options = step("check marks");
    steps_.load_form_theme = step("form theme");
    steps_.load_minimap = step("minimap loaded");
    // The returned flag tells creation whether the scale showed. When it is false, creation draws
    // the reference lines itself.
    steps_.apply_zoom = [this] {
      log_.push_back("apply zoom");
      return zoom_shows_;
    };
    steps_.show_minimap = step("show minimap");
    steps_.draw_line_set = step("line set");
    // The first test saves StartLeft=120 and StartTop=40 and expects "canvas -120,-40", so the
    // saved start position reaches this step negated.
    steps_.restore_canvas = [this](const CanvasPosition& p) {
      log_.push_back("canvas " + std::to_string(p.left) + "," + std::to_string(p.top));
    };
    steps_.capture_menu_style = step("menu style");
    steps_.show_fault_notice = step("fault notice");
    steps_.process_events = step("events");
    steps_.close_start_window = step("start window closed");
    steps_.run_batch = step("batch");
  }
  void TearDown() override {
    SetSettingsWriteObserver({});
    TempProgramFolderTest::TearDown();
  }

  // A missing entry is reported as a test failure, and the result is then log_.size(). Any
  // ordering check built on it still fails visibly.
  std::size_t IndexOf(const std::string& entry) const {
    const auto it = std::find(log_.begin(), log_.end(), entry);
    EXPECT_NE(it, log_.end()) << entry;
    return static_cast<std::size_t>(it - log_.begin());
  }

  // services_ is declared before scope_, so it is already built when scope_ takes its address and
  // is destroyed only after scope_.
  ScriptedServices services_;
  ScopedServices scope_{&services_};
  CreationSteps steps_;
  std::vector<std::string> log_;
  bool zoom_shows_ = false;  // the scale's map was missing
};

// NormalExit=0 marks the previous run as not cleanly ended, so the fault notice appears. The run
// marker is written again right after that decision and before events are processed.
TEST_F(CreationTest, StepsRunInOrderAndTheRunMarkerFollowsTheFaultNoticeDecision) {
  Put("Settings.ini",
      "[ZENTHA]\r\nNormalExit=0\r\nLineset=1\r\n[Lineset]\r\nDrawing=1\r\n[TempMemory]\r\nStartLeft=120\r\nStartTop="
      "40\r\n"
      "StormID=WP012024\r\n");
  // A batch mode other than the default adds the final "batch" step to the log.
  Globals().batch_mode = BatchMode::kMergeSave;
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "me@example.invalid"), CreationOutcome::kRunning);

  const std::vector<std::string> expected = {"runtime error handler",
                                             "status 正在读取已保存的配置数据 ..",
                                             "drop target",
                                             "gdip startup",
                                             "check marks",
                                             "form theme",
                                             "minimap loaded",
                                             "status 正在载入地图数据 ..",
                                             "apply zoom",
                                             "show minimap",
                                             "line set",
                                             "canvas -120,-40",
                                             "status 正在调整菜单颜色 ..",
                                             "menu style",
                                             "fault notice",
                                             "write ZENTHA.NormalExit=0",
                                             "events",
                                             "status 载入完成。",
                                             "start window closed",
                                             "batch"};
  // Status lines and settings writes are compared in the same sequence as the steps, so any
  // reordering of them fails here.
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(services_.CountOf("message"), 0u);
  // The storm id comes from the TempMemory section of the settings file.
  EXPECT_EQ(Globals().current_storm_id, "WP012024");
  EXPECT_EQ(Globals().current_track_file, Path("T2.tcl"));
  EXPECT_EQ(Globals().settings_start_page, -1);
  EXPECT_FALSE(Globals().gdip_temp_file.empty());
  // The marker written during this run is 0, so it reads as not clean.
  EXPECT_FALSE(LastExitWasClean());
}

// Put rewrites the settings and log_ is cleared on each pass, so the two cases do not see each
// other's entries.
TEST_F(CreationTest, TheReferenceLinesAreDrawnOnceWhetherOrNotTheScaleShows) {
  // A scale that shows draws them itself; one that failed leaves them to creation.
  for (const bool shows : {true, false}) {
    SCOPED_TRACE(shows);
    Put("Settings.ini", "[ZENTHA]\r\nLineset=1\r\n[Lineset]\r\nDrawing=1\r\n");
    log_.clear();
    zoom_shows_ = shows;
    EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "me@example.invalid"), CreationOutcome::kRunning);
    // When the scale shows, creation logs no "line set" of its own. When it fails, creation draws
    // the lines exactly once.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "line set"), shows ? 0 : 1);
    // The zoom is applied before the minimap is shown in both cases.
    EXPECT_LT(IndexOf("apply zoom"), IndexOf("show minimap"));
  }
}

// BugAlert=1 under NotShow suppresses the notice even with NormalExit=0. The marker is still
// written before the start window closes.
TEST_F(CreationTest, SuppressedNoticeIsNotShownAndTheMarkerIsWrittenAgain) {
  Put("Settings.ini", "[ZENTHA]\r\nNormalExit=0\r\n[NotShow]\r\nBugAlert=1\r\n");
  RunMainWindowCreation(steps_, "1.0.0.0", "c");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "fault notice"), 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "line set"), 0);  // automatic marks off by default
  EXPECT_LT(IndexOf("write ZENTHA.NormalExit=0"), IndexOf("start window closed"));
}

// No Settings.ini means a first run, so the welcome box is the first message. Answering No ends
// the program before any other step runs and before any file is created.
TEST_F(CreationTest, FirstRunDeclinedEndsWithoutWritingAnything) {
  services_.message_answers = {MsgResult::No};
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "me@example.invalid"), CreationOutcome::kEndedAtWelcome);
  EXPECT_EQ(log_, (std::vector<std::string>{"runtime error handler", "end 0"}));
  EXPECT_FALSE(FileExists(Path("Settings.ini")));
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  // The welcome text carries the version and the contact passed to creation.
  EXPECT_NE(messages[0].text.find("1.2.3.4"), std::string::npos);
  EXPECT_NE(messages[0].text.find("me@example.invalid"), std::string::npos);
  EXPECT_EQ(messages[0].caption, "使用须知");
  EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
}

// The first Yes accepts the welcome and the No declines the import. The program then goes on with
// a fresh settings file and no restart.
TEST_F(CreationTest, FirstRunWithoutImportStartsWithEveryDefault) {
  services_.message_answers = {MsgResult::Yes, MsgResult::No};
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRunning);
  EXPECT_TRUE(FileExists(Path("Settings.ini")));
  const Options& o = AppOptions();
  EXPECT_EQ(o.view_mode, ViewMode::kPlain);
  EXPECT_EQ(o.intensity_mark, IntensityMark::kOff);
  EXPECT_EQ(o.forecast_mark, ForecastMark::kHours);
  EXPECT_EQ(o.radii, RadiiDrawing::kOff);
  EXPECT_EQ(o.track_follow, TrackFollow::kAlways);
  EXPECT_TRUE(o.show_map);
  // A display scale of 3 is the default. Other tests treat it as the value that stands when
  // settings cannot be used.
  EXPECT_EQ(Globals().display_scale, 3);
  EXPECT_EQ(Globals().ace_block_size, 5);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "restart"), 0);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "fault notice"), 0);
  // Only the welcome and the import question are shown. There is no fault notice, because a fresh
  // file carries no unclean marker.
  ASSERT_EQ(services_.CountOf("message"), 2u);
  EXPECT_EQ(services_.CallsOf("message")[1].icon, MsgIcon::Question);
}

// Answering Yes twice imports the Help copies into the program folder. The log then ends right
// after the restart, so no further creation step runs.
TEST_F(CreationTest, FirstRunWithImportCopiesTheSuggestedFilesAndRestarts) {
  Put("Help/Settings.ini", "[ZENTHA]\r\nMode=2\r\n");
  Put("Help/Form.tfm", "theme");
  services_.message_answers = {MsgResult::Yes, MsgResult::Yes};
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRestarting);
  EXPECT_EQ(ReadWholeFile(Path("Settings.ini")).value_or(""), "[ZENTHA]\r\nMode=2\r\n");
  EXPECT_EQ(ReadWholeFile(Path("Form.tfm")).value_or(""), "theme");
  EXPECT_EQ(log_, (std::vector<std::string>{"runtime error handler", "restart", "end 0"}));
}

// With no Help files the import still restarts. value_or("?") tells an empty Settings.ini apart
// from a missing one.
TEST_F(CreationTest, ImportWithMissingHelpFilesStillRestartsOnAnEmptyFile) {
  services_.message_answers = {MsgResult::Yes, MsgResult::Yes};
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRestarting);
  EXPECT_EQ(ReadWholeFile(Path("Settings.ini")).value_or("?"), "");
  EXPECT_FALSE(FileExists(Path("Form.tfm")));
}

// A FIFO or folder under the settings file's name is not a missing file: no welcome, a warning
// that names it, the built-in defaults, and the FIFO or folder still there afterwards.
TEST_F(CreationTest, SettingsFilesThatAreNotRegularFilesAreNeitherMissingNorReplaced) {
  // Each case picks a FIFO or a folder for each of the two names independently.
  struct Case {
    const char* what;
    bool settings_fifo;  // else a folder
    bool theme_fifo;
  } cases[] = {{"FIFO and FIFO", true, true}, {"folder and folder", false, false}, {"FIFO and folder", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string settings = Path("Settings.ini"), theme = Path("Form.tfm");
    const auto make = [](const std::string& path, bool fifo) {
      ASSERT_EQ(fifo ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0) << path;
    };
    make(settings, c.settings_fifo);
    make(theme, c.theme_fifo);
    // Calls, log and options are reset on each pass so that the defaults checked below come from
    // this run alone.
    services_.ClearCalls();
    log_.clear();
    AppOptions() = Options{};

    EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRunning);
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 2u);  // no welcome: one warning for each file
    EXPECT_NE(messages[0].text.find(settings), std::string::npos);
    EXPECT_NE(messages[1].text.find(theme), std::string::npos);
    EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
    // kOff radii and scale 3 are the built-in defaults, since nothing could be read from either
    // path.
    EXPECT_EQ(AppOptions().radii, RadiiDrawing::kOff);
    EXPECT_EQ(Globals().display_scale, 3);
    // The program's own writes leave both in place.
    EXPECT_FALSE(WriteSetting("ZENTHA", "Mode", "2"));
    EXPECT_FALSE(WriteFormThemeFile({}, DefaultMenuStyle()));
    EXPECT_EQ(KindOfPath(settings), PathKind::kOther);
    EXPECT_EQ(KindOfPath(theme), PathKind::kOther);
    // stat follows the name and confirms that its type is unchanged: still a FIFO, or still a
    // folder.
    struct stat st {};
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    EXPECT_EQ(S_ISFIFO(st.st_mode), c.settings_fifo);
    ASSERT_EQ(::stat(theme.c_str(), &st), 0);
    EXPECT_EQ(S_ISFIFO(st.st_mode), c.theme_fifo);
    ::unlink(settings.c_str()), ::rmdir(settings.c_str());
    ::unlink(theme.c_str()), ::rmdir(theme.c_str());
  }
}

// A settings file over the reading cap reads as defaults and is never rewritten; the user
// hears so at the start, as for a file that is not a regular file. Sparse: no 200 MB written.
TEST_F(CreationTest, ASettingsFileOverTheReadingCapIsReportedAndLeftAlone) {
  const std::string settings = Path("Settings.ini");
  const std::string text = "[ZENTHA]\r\nRadii=0\r\nView=7\r\n";
  Put("Settings.ini", text);
  // 200 << 20 is 209,715,200 bytes. truncate extends the file sparsely, which leaves it well above
  // the 64 MB figure the warning names.
  const off_t size = off_t{200} << 20;
  ASSERT_EQ(::truncate(settings.c_str(), size), 0);

  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRunning);
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(settings), std::string::npos);
  EXPECT_NE(messages[0].text.find("64 MB"), std::string::npos);
  EXPECT_EQ(messages[0].caption, "无法使用配置文件");
  EXPECT_EQ(messages[0].icon, MsgIcon::Warning);
  EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
  // The file's Radii=0 and View=7 are ignored, and the defaults stand.
  EXPECT_EQ(AppOptions().radii, RadiiDrawing::kOff);
  EXPECT_EQ(Globals().display_scale, 3);
  EXPECT_FALSE(WriteSetting("ZENTHA", "Mode", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(settings.c_str(), &st), 0);
  // The size is unchanged, so creation did not rewrite the file.
  EXPECT_EQ(st.st_size, size);

  // Cut back to its settings, it is read again without a word.
  ASSERT_EQ(::truncate(settings.c_str(), static_cast<off_t>(text.size())), 0);
  // The calls are cleared so that the silent second start can be counted on its own.
  services_.ClearCalls();
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRunning);
  EXPECT_EQ(services_.CountOf("message"), 0u);
  // The same text is now read: Radii=0 gives kAll, and View=7 gives display_scale 7.
  EXPECT_EQ(AppOptions().radii, RadiiDrawing::kAll);
  EXPECT_EQ(Globals().display_scale, 7);
}

// The import's atomic rename would put a file in place of a FIFO (though not of a folder):
// whatever else holds the look file's name is the user's and stays.
TEST_F(CreationTest, FirstRunImportLeavesAFolderOrFifoNamedLikeTheLookFile) {
  // The Help files stay in place across both passes, so each pass imports them again.
  Put("Help/Settings.ini", "[ZENTHA]\r\nMode=2\r\n");
  Put("Help/Form.tfm", "theme");
  const std::string theme = Path("Form.tfm");
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    // The look file's name is taken before the import runs. The folder case comes first, then the
    // FIFO case.
    ASSERT_EQ(fifo ? ::mkfifo(theme.c_str(), 0600) : ::mkdir(theme.c_str(), 0700), 0);
    ::unlink(Path("Settings.ini").c_str());
    services_.ClearCalls();
    // Each pass needs its own two Yes answers, because the previous pass consumed them.
    services_.message_answers = {MsgResult::Yes, MsgResult::Yes};
    EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRestarting);
    struct stat st {};
    // lstat checks the name itself, so a replacement of that name would show here.
    ASSERT_EQ(::lstat(theme.c_str(), &st), 0);
    EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
    // The settings import still succeeds next to the untouched look name.
    EXPECT_EQ(ReadWholeFile(Path("Settings.ini")).value_or(""), "[ZENTHA]\r\nMode=2\r\n");
    // Cleanup matches the kind of path made, so the next pass can create its own.
    if (S_ISDIR(st.st_mode)) {
      ::rmdir(theme.c_str());
    } else {
      ::unlink(theme.c_str());
    }
  }
}

// Writes killed half-way outside the program folder: the start removes their temporaries from
// the export folder the settings remember and from a folder the killed run noted in its record.
TEST_F(CreationTest, TheStartRemovesKilledWritesTemporariesFromTheExportFolderAndTheNotedFolders) {
  // Both folders lie outside the program folder, so only the saved export link or the record can
  // lead creation to them.
  const TestFolder exports("exports"), noted("noted");
  ASSERT_FALSE(exports.Path().empty() || noted.Path().empty());
  // The id comes from a process that has already ended, which makes its leftovers eligible for
  // removal at this start.
  const pid_t ended = testing_support::EndedProcess();
  const std::string temporary = std::string(kAtomicTempPrefix) + std::to_string(ended) + "-abcDEF";
  // The record is named by the same id and holds the noted folder's path ended by a NUL byte.
  const std::string record = std::string(kWriteRecordPrefix) + std::to_string(ended);
  const std::string in_exports = exports.Path() + "/" + temporary, in_noted = noted.Path() + "/" + temporary;
  ASSERT_TRUE(WriteFileAtomic(in_exports, "half a picture"));
  ASSERT_TRUE(WriteFileAtomic(in_noted, "half a picture"));
  // The export folder is saved quoted under images.ExportLink.
  Put("Settings.ini", "[images]\r\nExportLink=\"" + exports.Path() + "\"\r\n");
  Put(record, noted.Path() + std::string(1, '\0'));

  // A single start removes both temporaries and the record itself, and it also remembers the
  // export folder.
  EXPECT_EQ(RunMainWindowCreation(steps_, "1.2.3.4", "c"), CreationOutcome::kRunning);
  EXPECT_EQ(Globals().last_export_folder, exports.Path());
  EXPECT_FALSE(FileExists(in_exports));
  EXPECT_FALSE(FileExists(in_noted));
  EXPECT_FALSE(FileExists(Path(record)));
}

// The translated welcome uses %d where text is expected, so the built-in text is used instead and
// carries the version.
TEST_F(CreationTest, WelcomeTranslationWithWrongPlaceholdersFallsBackToTheBuiltInText) {
  Put("Language/x.lang", "[type]\r\ncharset=UTF-8\r\n[language]\r\nmain.welcome_start=Hi %d %s %s\r\n");
  ASSERT_TRUE(SetLanguage("x", "UTF-8"));
  const std::string text = WelcomeText("9.9.9.9", "who@where");
  EXPECT_NE(text.find("9.9.9.9"), std::string::npos);
  EXPECT_EQ(text.find("Hi"), std::string::npos);
}

}  // namespace
}  // namespace vantorel
