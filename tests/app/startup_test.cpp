/*
 * Exercises the start-up helpers one at a time on plain inputs: version normalising, the splash
 * fade steps, command-line paths, the required-file check and the decision that follows it, window
 * sizing and centring, restart and the runtime-error alert, the fault notice, the about text and
 * the release of the globals. The required-file and alert fixtures run in a temporary program
 * folder. RequiredFilesTest clears the process-wide important-file flag around each test, because
 * that flag persists between checks. AlertTest routes program start-ups and message boxes to
 * scripted services, so answers and results come from the test.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/about_text.h"
#include "app/restart.h"
#include "app/runtime_error_alert.h"
#include "build_info.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/settings.h"
#include "state/window_sizing.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// ---- Version and fade -----------------------------------------------------------------

TEST(ProgramVersionTest, AlwaysFourDottedNumbers) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {{"1.0.0.0", "1.0.0.0"}, {"1.2", "1.2.0.0"}, {"2.3.4.5.6", "2.3.4.5"},
               {"", "0.0.0.0"},        {"a.7", "0.7.0.0"}, {"10.20.30.40", "10.20.30.40"}};
  for (const auto& c : cases) EXPECT_EQ(FourPartVersion(c.text), c.expected) << c.text;
  EXPECT_EQ(BuiltProgramVersion(), FourPartVersion(VANTOREL_VERSION_TEXT));
}

TEST(SplashFadeTest, ThreeStepsThenTheTranslucentEnd) {
  int alpha = 0;
  // The first three ticks raise the opacity by 68 each (68, 136, 204). The fourth tick reports 237
  // instead of 272 and is the only tick marked finished.
  const int opacities[] = {68, 136, 204, 237};
  for (int tick = 0; tick < 4; ++tick) {
    // The alpha passed back is fed into the next tick, so each step builds on the one before.
    // After four steps of 68 it stands at 272.
    const SplashFadeTick next = NextSplashFadeTick(alpha);
    alpha = next.splash_alpha;
    EXPECT_EQ(next.opacity, opacities[tick]) << "tick " << tick + 1;
    EXPECT_EQ(next.finished, tick == 3) << "tick " << tick + 1;
  }
  EXPECT_EQ(alpha, 272);
}

// ---- Command line -----------------------------------------------------------------------

TEST(CommandLineTest, EveryArgumentIsAPathEvenToolkitOptions) {
  // The count 5 leaves out the trailing null. Only argv[0] is skipped, so "-style" and "--help"
  // come back as paths, and the path containing a space stays whole.
  const char* argv[] = {"Vantorel", "-style", "fusion", "--help", "/data/bwp 01.dat", nullptr};
  EXPECT_EQ(CommandLinePathsFrom(5, argv),
            (std::vector<std::string>{"-style", "fusion", "--help", "/data/bwp 01.dat"}));
  EXPECT_TRUE(CommandLinePathsFrom(1, argv).empty());
  // With a count of 0, the null argv is never read and the result is empty.
  EXPECT_TRUE(CommandLinePathsFrom(0, nullptr).empty());
}

// ---- Required files ---------------------------------------------------------------------

class RequiredFilesTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    // The important-file flag persists across checks, so a finding from an earlier test would
    // otherwise change this one's decision.
    ResetImportantFileMissingForTests();
  }
  void TearDown() override {
    ResetImportantFileMissingForTests();
    TempProgramFolderTest::TearDown();
  }
  // Checks with the rows in `missing` (0-based) absent.
  FileCheckResult Check(const std::set<int>& missing) {
    // The toolkit library's name is passed in and becomes row 1 of the list.
    const auto files = RequiredFiles("libQt6Widgets.so.6");
    return CheckRequiredFiles(files, [&](const RequiredFile& file) {
      // The checked file is matched back to its row by relative path, so `missing` names positions
      // in the list. A file not found in the list counts as present.
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].relative_path == file.relative_path) return missing.count(static_cast<int>(i)) == 0;
      }
      return true;
    });
  }
};

TEST_F(RequiredFilesTest, SixFilesInOrderThreeImportant) {
  const auto files = RequiredFiles("libQt6Widgets.so.6");
  ASSERT_EQ(files.size(), 6u);
  const char* names[] = {"color.dll", "libQt6Widgets.so.6",   "nasa\\nasa_0.jpg",
                         "Line.set",  "Remarks\\Example.ini", "Remarks\\Present.ini"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].display_name, names[i]);
    EXPECT_EQ(files[i].important, i < 3);
  }
  EXPECT_TRUE(files[1].toolkit_library);
  // Display names use backslashes, while the relative path uses forward slashes.
  EXPECT_EQ(files[2].relative_path, "nasa/nasa_0.jpg");
  EXPECT_EQ(files[5].key, "lost.remarks_presest_ini");
  EXPECT_EQ(files[5].default_description, files[4].default_description);
}

TEST_F(RequiredFilesTest, ItemsCarryTheMarkOnlyForImportantFiles) {
  // Rows 0 and 3 are missing. Only color.dll falls in the first three rows, so only its item gets
  // the mark, and important_missing is set.
  const FileCheckResult result = Check({0, 3});
  ASSERT_EQ(result.items.size(), 2u);
  EXPECT_EQ(result.items[0].rfind("！color.dll - 路径颜色配置DLL", 0), 0u) << result.items[0];
  EXPECT_EQ(result.items[1], "Line.set - 经纬度绘画数据文件，如果没有此文件则会导致无法使用经纬度标记功能。");
  EXPECT_TRUE(result.important_missing);
  EXPECT_EQ(MissingFilesCountText(2), "共遇到了 2 个问题。\r\n双击查看详细信息。");
}

TEST_F(RequiredFilesTest, TranslatedMarkAndDescriptions) {
  Put("Language/English.lang",
      "[type]\r\ncharset=UTF-8\r\n[language]\r\nlost.important=!\r\nlost.line_set=Grid lines.\r\n"
      "lost.total=%d problem(s).\\nDouble-click.\r\n");
  ASSERT_TRUE(SetLanguage("English", "UTF-8"));
  const FileCheckResult result = Check({2, 3});
  ASSERT_EQ(result.items.size(), 2u);
  // Row 2's description is not given in the file, so only the translated mark and the name prefix
  // are checked.
  EXPECT_EQ(result.items[0].rfind("!nasa\\nasa_0.jpg - ", 0), 0u) << result.items[0];
  EXPECT_EQ(result.items[1], "Line.set - Grid lines.");
  EXPECT_EQ(MissingFilesCountText(0), "0 problem(s).\r\nDouble-click.");
}

// Which files are missing x command-line files x start-up or menu.
TEST_F(RequiredFilesTest, DecisionMatrix) {
  const struct {
    std::set<int> missing;
    std::size_t paths;
    bool from_menu;
    std::size_t items;
    FileCheckOutcome outcome;
    ContinueTarget target;
  } cases[] = {
      {{}, 0, false, 0, FileCheckOutcome::kContinueAtOnce, ContinueTarget::kMainWindow},
      {{}, 2, false, 0, FileCheckOutcome::kContinueAtOnce, ContinueTarget::kCommandLineWindow},
      {{3, 4, 5}, 0, false, 3, FileCheckOutcome::kContinueAtOnce, ContinueTarget::kMainWindow},
      {{3, 4, 5}, 1, false, 3, FileCheckOutcome::kContinueAtOnce, ContinueTarget::kCommandLineWindow},
      {{0}, 0, false, 1, FileCheckOutcome::kShowAndWait, ContinueTarget::kMainWindow},
      {{2, 5}, 2, false, 2, FileCheckOutcome::kShowAndWait, ContinueTarget::kCommandLineWindow},
      {{}, 0, true, 0, FileCheckOutcome::kShowWithExitDisabled, ContinueTarget::kNothing},
      {{4}, 3, true, 1, FileCheckOutcome::kShowWithExitDisabled, ContinueTarget::kNothing},
      {{0, 1, 2}, 0, true, 3, FileCheckOutcome::kShowAndWait, ContinueTarget::kNothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "missing " << c.missing.size() << " paths " << c.paths << " menu "
                                    << c.from_menu);
    // The flag is cleared for every case; otherwise an earlier case's important file would carry
    // over into later rows of the table.
    ResetImportantFileMissingForTests();
    const FileCheckResult result = Check(c.missing);
    EXPECT_EQ(result.items.size(), c.items);
    // The decision reads the run-wide flag, not this result. Only missing files from rows 3 to 5
    // still continue at once. From the menu with nothing important missing, the list is shown with
    // exit disabled.
    EXPECT_EQ(DecideFileCheck(ImportantFileMissing(), c.from_menu), c.outcome);
    // From the menu there is never anything to continue to. At start-up, any command-line path
    // leads to the command-line window.
    EXPECT_EQ(ContinueTargetFor(c.from_menu, c.paths), c.target);
  }
}

TEST_F(RequiredFilesTest, ImportantFindingIsStickyForTheRun) {
  Check({1});
  EXPECT_TRUE(ImportantFileMissing());
  // The file has been restored before the menu check: the list is empty, both buttons still work.
  const FileCheckResult later = Check({});
  EXPECT_TRUE(later.items.empty());
  EXPECT_FALSE(later.important_missing);
  EXPECT_TRUE(ImportantFileMissing());
  EXPECT_EQ(DecideFileCheck(ImportantFileMissing(), true), FileCheckOutcome::kShowAndWait);
}

// ---- Window sizing ------------------------------------------------------------------------

TEST(WindowSizingTest, ClientSizeAndCentring) {
  const WindowRect screen{0, 0, 1024, 768};
  const struct {
    const char* name;
    SizingRequest request;
    WindowRect expected;
  } cases[] = {
      // A frame of 8 px each side and a 30 px title bar around a 100 x 100 client area.
      {"screen", {116, 138, 100, 100, 300, 160, std::nullopt, screen}, {(1024 - 316) / 2, (768 - 198) / 2, 316, 198}},
      {"odd halves truncate", {101, 101, 101, 101, 0, 0, std::nullopt, {0, 0, 1024, 767}}, {461, 333, 101, 101}},
      {"width only", {116, 138, 100, 100, 400, 0, std::nullopt, screen}, {(1024 - 416) / 2, (768 - 138) / 2, 416, 138}},
      {"height only",
       {116, 138, 100, 100, -5, 300, std::nullopt, screen},
       {(1024 - 116) / 2, (768 - 338) / 2, 116, 338}},
      {"over a parent",
       {400, 300, 400, 300, 0, 0, WindowRect{100, 50, 801, 601}, screen},
       {100 + 200, 50 + 150, 400, 300}},
      // A parent smaller than the child: negative offsets, truncated toward zero (-101 / 2 = -50).
      {"small parent", {301, 161, 301, 161, 0, 0, WindowRect{10, 20, 100, 50}, screen}, {10 - 100, 20 - 55, 301, 161}},
      {"parent off the left edge",
       {300, 200, 300, 200, 0, 0, WindowRect{-500, -10, 99, 99}, screen},
       {-500 - 100, -10 - 50, 300, 200}},
      {"second screen", {200, 100, 200, 100, 0, 0, std::nullopt, {1024, 0, 1280, 1024}}, {1024 + 540, 462, 200, 100}},
  };
  for (const auto& c : cases) {
    const WindowRect got = SizeAndCentre(c.request);
    EXPECT_EQ(got.left, c.expected.left) << c.name;
    EXPECT_EQ(got.top, c.expected.top) << c.name;
    EXPECT_EQ(got.width, c.expected.width) << c.name;
    EXPECT_EQ(got.height, c.expected.height) << c.name;
  }
}

// ---- Restart, runtime-error alert, fault notice --------------------------------------------

class AlertTest : public TempProgramFolderTest {
 protected:
  ScriptedServices services_;
  // Members are built in order and destroyed in reverse, so scoped_ exists only while services_
  // does.
  ScopedServices scoped_{&services_};
};

TEST_F(AlertTest, RestartStartsOwnExecutableWithoutArguments) {
  EXPECT_TRUE(RestartProgram());
  // The first start succeeds by default. After this line the scripted start fails, and
  // RestartProgram reports that failure.
  services_.start_result = false;
  EXPECT_FALSE(RestartProgram());
  const auto starts = services_.CallsOf("start");
  ASSERT_EQ(starts.size(), 2u);
  // The program restarts as its own executable from the program folder, with no arguments.
  EXPECT_EQ(starts[0].text, folder_ + "/" + OwnExecutableName());
  EXPECT_TRUE(starts[0].args.empty());
  EXPECT_EQ(OwnExecutableName(), "app_tests");
}

TEST_F(AlertTest, AlertTextRetryRestartsCancelDoesNot) {
  EXPECT_EQ(RuntimeAlertText(1, "Index out of range"), "1 - Index out of range");
  // The answers are used in order: Cancel first, so no start, then Retry, which starts the
  // program. Both calls return 1.
  services_.message_answers = {MsgResult::Cancel, MsgResult::Retry};
  EXPECT_EQ(ShowRuntimeErrorAlert(9, "a"), 1);
  EXPECT_EQ(services_.CountOf("start"), 0u);
  services_.start_result = false;  // a failed restart is not reported
  EXPECT_EQ(ShowRuntimeErrorAlert(9, "b"), 1);
  EXPECT_EQ(services_.CountOf("start"), 1u);
  const auto boxes = services_.CallsOf("message");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "9 - a");
  EXPECT_EQ(boxes[0].caption, "Vantorel运行时出现问题");
  EXPECT_EQ(boxes[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(boxes[0].icon, MsgIcon::Error);
}

TEST_F(AlertTest, TranslatedAlertNeverUsedAsFormat) {
  // The translated body holds format directives, yet the body keeps the fixed "code - message"
  // form. Only the title is taken from the translation.
  Put("Language/X.lang", "[language]\r\nexception.alert=%s %s %n\r\nexception.alert.title=Oops\r\n");
  ASSERT_TRUE(SetLanguage("X", "UTF-8"));
  EXPECT_EQ(RuntimeAlertText(453, "KTStoColor"), "453 - KTStoColor");
  EXPECT_EQ(RuntimeAlertTitle(), "Oops");
}

TEST_F(AlertTest, OnlyTheFirstErrorIsClaimed) {
  // The claim is process-wide, so it is cleared before and after the test to keep other tests
  // unaffected.
  ResetRuntimeErrorClaimForTests();
  EXPECT_TRUE(ClaimRuntimeErrorReport());
  EXPECT_FALSE(ClaimRuntimeErrorReport());
  ResetRuntimeErrorClaimForTests();
}

TEST_F(AlertTest, FaultNoticeOnlyAfterAnUncleanEndAndUntilSwitchedOff) {
  const struct {
    const char* settings;
    bool shown;
  } cases[] = {
      {nullptr, false},
      {"[ZENTHA]\r\nNormalExit=1\r\n", false},
      {"[ZENTHA]\r\nNormalExit=0\r\n", true},
      {"[ZENTHA]\r\nNormalExit=0\r\n[NotShow]\r\nBugAlert=0\r\n", true},
      {"[ZENTHA]\r\nNormalExit=0\r\n[NotShow]\r\nBugAlert=1\r\n", false},
  };
  for (const auto& c : cases) {
    // The file is removed before every case so the no-file case does not read the previous case's
    // settings.
    RemoveFile(Path("Settings.ini"));
    if (c.settings != nullptr) Put("Settings.ini", c.settings);
    // The notice appears only when NormalExit is 0 and [NotShow] BugAlert is not 1. A missing file
    // shows nothing.
    EXPECT_EQ(ShouldShowFaultNotice(), c.shown) << (c.settings ? c.settings : "no file");
  }
}

TEST(FaultNoticeTextTest, LinesAndContactAddress) {
  const std::string text = FaultNoticeText();
  EXPECT_EQ(text.rfind("系统判断上一次可能未正常关闭此程序\r\n\r\n", 0), 0u);
  const std::string last = std::string("\r\n如有问题，请联系软件作者。\r\nE-mail：") + VANTOREL_CONTACT_ADDRESS;
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  std::size_t breaks = 0;
  // The search resumes two characters past each CRLF, so each pair is counted exactly once.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++breaks;
  EXPECT_EQ(breaks, 9u);
}

TEST(AboutTextTest, VersionReplacedEverywhere) {
  const auto with = AboutParagraphs("1.2.3.4");
  // Paragraph 3 carries the version, right-aligned. An empty version leaves "Ver " with its
  // trailing space.
  ASSERT_EQ(with.size(), 10u);
  EXPECT_EQ(with[3].text, "Ver 1.2.3.4");
  EXPECT_EQ(with[3].align, ParagraphAlign::kRight);
  EXPECT_EQ(with[0].point_size, 36);
  EXPECT_TRUE(with[0].bold);
  EXPECT_EQ(with[6].colour, 0x4BACC6u);
  EXPECT_EQ(with[9].text, std::string("E-mail: ") + VANTOREL_CONTACT_ADDRESS);
  EXPECT_EQ(AboutParagraphs("")[3].text, "Ver ");
  // Replacement runs left to right without overlap and is case-sensitive. "XXXXXX" becomes "V"
  // plus the leftover "X", and "xxxxx" is left untouched.
  EXPECT_EQ(ReplaceAll("XXXXX xxxxx XXXXXX", "XXXXX", "V"), "V xxxxx VX");
}

// ---- Globals ------------------------------------------------------------------------------

TEST(GlobalsLifeTest, FreeReleasesDrawingObjectsThroughTheHookAndClearsLists) {
  InitGlobals();
  Globals().open_file_queue = {"a.dat"};
  int released = 0;
  // The hook counts the calls FreeGlobals makes through it.
  SetDrawingObjectsRelease([&] { ++released; });
  FreeGlobals();
  // The hook is cleared so no later release calls a lambda that refers to this test's local
  // counter.
  SetDrawingObjectsRelease({});
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(Globals().open_file_queue.empty());
  // Freeing the globals also clears the important-file flag.
  EXPECT_FALSE(ImportantFileMissing());
}

}  // namespace
}  // namespace vantorel
