/*
 * Exercises ScriptedServices installed through ScopedServices. Dialogs answer from per-kind queues
 * in order, then fall back to defaults, and every call is logged with its kind and arguments.
 * Clocks move only through Advance and DrawingPause. Also checks the exit-pending flag, and that a
 * runtime error prints its code and message and exits with 255 even when a handler returns.
 */
#include <gtest/gtest.h>

#include "platform/run_guard.h"
#include "platform/runtime_error.h"
#include "platform/scripted_services.h"

namespace vantorel {
namespace {

// With nothing scripted, ShowMessage answers with the button at default_button's index; for
// example, YesNoCancel with index 2 gives Cancel.
TEST(ScriptedServices, DefaultAnswersFollowTheDefaultButton) {
  ScriptedServices s;
  ScopedServices use(&s);
  const std::tuple<MsgButtons, int, MsgResult> cases[] = {
      {MsgButtons::Ok, 0, MsgResult::Ok},
      {MsgButtons::OkCancel, 1, MsgResult::Cancel},
      {MsgButtons::YesNo, 0, MsgResult::Yes},
      {MsgButtons::YesNo, 1, MsgResult::No},
      {MsgButtons::YesNoCancel, 2, MsgResult::Cancel},
      {MsgButtons::RetryCancel, 0, MsgResult::Retry},
      {MsgButtons::AbortRetryIgnore, 2, MsgResult::Ignore},
  };
  for (const auto& [buttons, default_button, expected] : cases) {
    EXPECT_EQ(ShowMessage("t", "c", buttons, MsgIcon::Question, default_button), expected);
  }
  // Each ShowMessage is logged once under "message", with its icon.
  EXPECT_EQ(s.CountOf("message"), std::size(cases));
  EXPECT_EQ(s.CallsOf("message").front().icon, MsgIcon::Question);
}

TEST(ScriptedServices, ScriptedAnswersComeInOrderThenDefaults) {
  ScriptedServices s;
  ScopedServices use(&s);
  s.message_answers = {MsgResult::No, MsgResult::Cancel};
  s.input_answers = {std::string("WP012023")};
  s.open_answers = {{"/a.dat", "/b.dat"}};
  s.save_answers = {std::string("/out.png")};
  s.colour_answers = {0x00112233u};
  s.start_result = false;
  // The queue gives No, then Cancel. Once it is empty, the third call falls back to the default
  // answer, Yes.
  EXPECT_EQ(ShowMessage("q", "c", MsgButtons::YesNo), MsgResult::No);
  EXPECT_EQ(ShowMessage("q", "c", MsgButtons::YesNoCancel), MsgResult::Cancel);
  EXPECT_EQ(ShowMessage("q", "c", MsgButtons::YesNo), MsgResult::Yes);
  EXPECT_EQ(Svc().InputBox("id?", "t", "init"), "WP012023");
  EXPECT_EQ(Svc().InputBox("id?", "t", "init"), std::nullopt);  // cancelled once the script ends
  EXPECT_EQ(Svc().OpenFileDialog({}), (std::vector<std::string>{"/a.dat", "/b.dat"}));
  EXPECT_TRUE(Svc().OpenFileDialog({}).empty());
  EXPECT_EQ(Svc().SaveFileDialog({}), "/out.png");
  // FolderDialog has no queue set here and answers nullopt, as a cancel.
  EXPECT_EQ(Svc().FolderDialog("t", "/"), std::nullopt);
  EXPECT_EQ(Svc().ColourDialog(0), 0x00112233u);
  // start_result alone decides what StartProgram reports; OpenDocument, unscripted, reports
  // success.
  EXPECT_FALSE(Svc().StartProgram("/prog", {"-restart"}));
  EXPECT_TRUE(Svc().OpenDocument("https://example.invalid/"));
  Svc().Beep();
  Svc().Alert();
  Svc().StopAlert();
  const auto calls = s.Calls();
  // Fifteen calls, in order: messages 0–2, inputs 3–4, opens 5–6, save 7, folder 8, colour 9,
  // start 10, document 11, beep 12, alert 13, alert_off 14.
  ASSERT_EQ(calls.size(), 15u);
  EXPECT_EQ(calls[13].kind, "alert");
  EXPECT_EQ(calls[14].kind, "alert_off");
  EXPECT_EQ(calls[3].kind, "input");
  // The input call logs its initial text as its one argument.
  EXPECT_EQ(calls[3].args, (std::vector<std::string>{"init"}));
  EXPECT_EQ(s.CallsOf("start").front().args, (std::vector<std::string>{"-restart"}));
  EXPECT_EQ(s.CountOf("beep"), 1u);
  s.ClearCalls();
  EXPECT_TRUE(s.Calls().empty());
}

// The monotonic clock starts at 0. Two Advance(500) calls make 1000 ms and move the wall clock by
// one second. Each DrawingPause counts as a pause and adds its ms: 1000 + 20 + 0 = 1020.
TEST(ScriptedServices, ClocksMoveOnlyByAdvanceAndPauses) {
  ScriptedServices s;
  const std::int64_t wall = s.WallClockSeconds();
  EXPECT_EQ(s.MonotonicMs(), 0);
  s.Advance(500);
  s.Advance(500);
  EXPECT_EQ(s.MonotonicMs(), 1000);
  EXPECT_EQ(s.WallClockSeconds(), wall + 1);
  int hooked = 0;
  s.on_pause = [&](int ms) { hooked += ms; };
  s.DrawingPause(20);
  s.DrawingPause(0);
  EXPECT_EQ(s.PauseCount(), 2u);
  EXPECT_EQ(hooked, 20);
  EXPECT_EQ(s.MonotonicMs(), 1020);
}

// Leaving the inner scope reinstalls the outer services, so each object records exactly one beep.
TEST(ScriptedServices, ScopedInstallRestoresThePrevious) {
  ScriptedServices outer, inner;
  ScopedServices a(&outer);
  {
    ScopedServices b(&inner);
    Svc().Beep();
  }
  Svc().Beep();
  EXPECT_EQ(inner.CountOf("beep"), 1u);
  EXPECT_EQ(outer.CountOf("beep"), 1u);
}

// The flag is process-wide, so the test sets it back to false for the tests after it.
TEST(RunGuard, ExitPendingIsAFlag) {
  EXPECT_FALSE(ExitPending());
  SetExitPending(true);
  EXPECT_TRUE(ExitPending());
  SetExitPending(false);
  EXPECT_FALSE(ExitPending());
}

TEST(RuntimeErrorDeathTest, PrintsAndExits255) {
  // The threadsafe style runs the dying code in a freshly started process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Output is "<code> - <message>"; kErrorIndexOutOfRange prints 9.
  EXPECT_EXIT(RaiseRuntimeError(kErrorIndexOutOfRange, "Subscript out of range"), ::testing::ExitedWithCode(255),
              "9 - Subscript out of range");
}

void ReturningHandler(int, const std::string&) {}

// A handler that returns does not stop the end: the process still exits with 255 and prints
// kErrorRoutineNotFound as 453.
TEST(RuntimeErrorDeathTest, AHandlerThatReturnsStillEnds255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetRuntimeErrorHandler(ReturningHandler);
        RaiseRuntimeError(kErrorRoutineNotFound, "GdipCreatePen1");
      },
      ::testing::ExitedWithCode(255), "453 - GdipCreatePen1");
}

}  // namespace
}  // namespace vantorel
