/*
 * Tests the command-line batch run: how the batch dialog's radio and track-area choice map to a
 * mode and an image kind, the file-count prompt, and RunCommandLineBatch itself. The fixture
 * replaces each run step with one that appends its name to log_ and scripts the message-box
 * services, so a test checks both the step order and the dialogs raised. Hooks and any pending
 * exit are cleared in SetUp and TearDown because both live in program-wide state.
 */
#include "app/command_line_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_commands.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

class CommandLineBatchTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    ClearPendingExit();
    // Builds a step that only records `name`; the inner lambda copies the pointer to the string
    // literal, so it stays valid after SetUp returns.
    const auto step = [this](const char* name) { return [this, name] { log_.push_back(name); }; };
    steps_.show_main_window = step("show");
    steps_.process_events = step("events");
    // Records the mode in force when drawing starts, then empties the queue so nothing is left
    // queued after the run.
    steps_.draw_queued_files = [this] {
      log_.push_back("draw mode " + std::to_string(static_cast<int>(Globals().batch_mode)));
      Globals().open_file_queue.clear();
    };
    steps_.close_main_window = step("close");
    // A close reached through the command hooks, as for an exit left pending during the drawing,
    // is logged under the same name as the close step.
    CommandHooks().close_main_window = step("close");
  }
  void TearDown() override {
    CommandHooks() = MainCommandHooks{};
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const auto& call : services_.Calls()) kinds.push_back(call.kind);
    return kinds;
  }

  ScriptedServices services_;
  ScopedServices scoped_{&services_};
  BatchRunSteps steps_;
  std::vector<std::string> log_;
};

// Radios 1 to 3 give the mode of the same number and any other radio gives mode 0; a ticked track
// area gives kind 0 and an unticked one kind 1.
TEST(CommandLineBatchChoice, RadiosAndKindGiveBatchOptions) {
  const struct {
    int radio;
    bool track_area;
    int mode, kind;
  } cases[] = {{1, true, 1, 0}, {1, false, 1, 1}, {2, true, 2, 0},  {3, false, 3, 1},
               {0, true, 0, 0}, {4, true, 0, 0},  {-1, false, 0, 1}};
  for (const auto& c : cases) {
    const BatchChoice choice = BatchChoiceFor(c.radio, c.track_area);
    EXPECT_EQ(static_cast<int>(choice.mode), c.mode) << c.radio;
    EXPECT_EQ(static_cast<int>(choice.kind), c.kind) << c.radio;
  }
}

TEST_F(CommandLineBatchTest, CountLineNamesTheQueuedFiles) {
  // Without a language file the built-in text is used; with one, its console.multiple_file entry
  // is used with %d replaced by the count.
  EXPECT_EQ(CommandLineCountText(2), "您正在将 2 个文件用此程序打开。请选择处理方式：");
  Put("Language/English.lang", "[language]\nconsole.multiple_file=Opening %d file(s): how?\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  EXPECT_EQ(CommandLineCountText(5), "Opening 5 file(s): how?");
}

TEST_F(CommandLineBatchTest, ModeZeroDoesNothing) {
  Globals().open_file_queue = {"a.dat"};
  // Mode 0 runs no step and raises no dialog, and the queued file stays queued.
  EXPECT_EQ(RunCommandLineBatch(steps_), BatchRunOutcome::kNoBatch);
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(services_.Calls().empty());
  EXPECT_EQ(Globals().open_file_queue.size(), 1u);
}

TEST_F(CommandLineBatchTest, EachModeDrawsReportsUnderTheAlertAndResetsTheMode) {
  const struct {
    int mode;
    MsgButtons buttons;
    const char* text;
    const char* caption;
  } cases[] = {
      {1, MsgButtons::YesNo, "路径绘画完成。所有图片被各自保存为文件名＋“.png”的文件中。\r\n是否继续运行程序？",
       "文件操作"},
      {2, MsgButtons::YesNo, "路径绘画完成。地图被保存为您刚刚所选择的文件。\r\n是否继续运行程序？", "文件操作"},
      {3, MsgButtons::Ok, "路径绘画完成。", "文件操作"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    log_.clear();
    services_.ClearCalls();
    Globals().batch_mode = static_cast<BatchMode>(c.mode);
    Globals().batch_image_kind = BatchImageKind::kLatestPosition;
    // One scripted answer that matches the buttons, so Yes or OK lets the program go on.
    services_.message_answers = {c.buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Yes};
    EXPECT_EQ(RunCommandLineBatch(steps_), BatchRunOutcome::kContinue);
    const std::vector<std::string> steps = {"show", "events", "draw mode " + std::to_string(c.mode), "events"};
    EXPECT_EQ(log_, steps);
    // The report is shown between turning the alert on and turning it off.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"alert", "message", "alert_off"}));
    const auto report = services_.CallsOf("message").at(0);
    EXPECT_EQ(report.text, c.text);
    EXPECT_EQ(report.caption, c.caption);
    EXPECT_EQ(report.buttons, c.buttons);
    EXPECT_EQ(report.icon, MsgIcon::Information);
    EXPECT_EQ(Globals().batch_mode, BatchMode::kNone);
    EXPECT_EQ(Globals().batch_image_kind, BatchImageKind::kLatestPosition);  // the kind keeps its value
  }
}

TEST_F(CommandLineBatchTest, TheEnglishFileGivesEveryReportItsTextAndCaption) {
  MakeDirectoryPath(Path("Language"));
  std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang",
                             Path("Language/English.lang"));
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    services_.ClearCalls();
    Globals().batch_mode = static_cast<BatchMode>(mode);
    services_.message_answers = {mode == 3 ? MsgResult::Ok : MsgResult::Yes};
    EXPECT_EQ(RunCommandLineBatch(steps_), BatchRunOutcome::kContinue);
    const auto report = services_.CallsOf("message").at(0);
    // rfind at position 0 only tests that the text starts with this sentence.
    EXPECT_EQ(report.text.rfind("All tracks are drawn.", 0), 0u) << report.text;
    EXPECT_EQ(report.caption, "File operation");
  }
}

TEST_F(CommandLineBatchTest, NoInTheReportOfModesOneAndTwoClosesTheMainWindow) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    log_.clear();
    Globals().batch_mode = static_cast<BatchMode>(mode);
    // Answering No ends the run: the last step is the close, and the mode is reset just as after
    // Yes.
    services_.message_answers = {MsgResult::No};
    EXPECT_EQ(RunCommandLineBatch(steps_), BatchRunOutcome::kEnding);
    EXPECT_EQ(log_.back(), "close");
    EXPECT_EQ(Globals().batch_mode, BatchMode::kNone);
  }
}

TEST_F(CommandLineBatchTest, AnExitAskedForDuringTheDrawingGoesAheadWithoutAReport) {
  Globals().batch_mode = BatchMode::kSaveEach;
  steps_.draw_queued_files = [this] {
    log_.push_back("draw");
    Globals().queue_run_active = true;
    OnMainMenuExit();  // from the drawing-time menu: only pending while the run is active
    Globals().queue_run_active = false;
  };
  EXPECT_EQ(RunCommandLineBatch(steps_), BatchRunOutcome::kEnding);
  // The exit left pending during the drawing is carried out after the events step, in place of the
  // report.
  EXPECT_EQ(log_, (std::vector<std::string>{"show", "events", "draw", "events", "close"}));
  EXPECT_EQ(services_.CountOf("message"), 0u);
  EXPECT_EQ(services_.CountOf("alert"), 0u);
  EXPECT_EQ(Globals().batch_mode, BatchMode::kNone);
  EXPECT_FALSE(PendingExit());
}

}  // namespace
}  // namespace vantorel
