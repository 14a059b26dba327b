/*
 * Tests the main window's menu and button commands against program-wide options and globals, with
 * message boxes, beeps and document opening scripted and the window hooks replaced by counters. It
 * covers the option radio groups (each command, each item, their language keys and their
 * persistence), the switches and zoom buttons, label hiding, the help documents, and the exit,
 * restart, force-exit and stop paths. These include how an exit asked for during a run waits for
 * that run to end. SetUp clears the hooks before installing its own, so no closure left by an
 * earlier test can fire.
 */
#include "app/main_commands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "mapview/map_scale.h"
#include "platform/ini_profile.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

class MainCommandsTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    CommandHooks() = MainCommandHooks{};
    ClearPendingExit();
    // Close and immediate-end requests are only counted here, so a test sees whether and how the
    // program would end without ending it.
    CommandHooks().close_main_window = [this] { ++closes_; };
    CommandHooks().end_at_once = [this](int code) { end_codes_.push_back(code); };
  }
  void TearDown() override {
    CommandHooks() = MainCommandHooks{};
    ClearPendingExit();
    TempProgramFolderTest::TearDown();
  }
  ScriptedServices services_;
  ScopedServices scope_{&services_};
  int closes_ = 0;
  std::vector<int> end_codes_;
};

// One menu command, the radio group it belongs to and the item index it must leave checked.
struct OptionCommandCase {
  const char* name;
  void (*command)();
  OptionGroup group;
  int item;
};

const OptionCommandCase kOptionCommands[] = {
    {"view plain", OnMainMenuViewPlain, OptionGroup::kViewMode, 0},
    {"view VKSR", OnMainMenuViewVksr, OptionGroup::kViewMode, 1},
    {"view WikiProject", OnMainMenuViewWikiProject, OptionGroup::kViewMode, 2},
    {"intensity every fix", OnMainMenuIntensityEveryFix, OptionGroup::kIntensity, 0},
    {"intensity on change", OnMainMenuIntensityOnChange, OptionGroup::kIntensity, 1},
    {"intensity none", OnMainMenuIntensityNone, OptionGroup::kIntensity, 2},
    {"forecast hours", OnMainMenuForecastHours, OptionGroup::kForecast, 0},
    {"forecast intensity", OnMainMenuForecastIntensity, OptionGroup::kForecast, 1},
    {"forecast both", OnMainMenuForecastHoursAndIntensity, OptionGroup::kForecast, 2},
    {"forecast none", OnMainMenuForecastNone, OptionGroup::kForecast, 3},
    {"radii all", OnMainMenuRadiiAll, OptionGroup::kRadii, 0},
    {"radii last", OnMainMenuRadiiLast, OptionGroup::kRadii, 1},
    {"radii tropical part", OnMainMenuRadiiTropicalPart, OptionGroup::kRadii, 2},
    {"radii none", OnMainMenuRadiiNone, OptionGroup::kRadii, 3},
    {"tracking always", OnMainMenuTrackingAlways, OptionGroup::kTracking, 0},
    {"tracking finished", OnMainMenuTrackingFinished, OptionGroup::kTracking, 1},
    {"tracking none", OnMainMenuTrackingNone, OptionGroup::kTracking, 2},
};

TEST_F(MainCommandsTest, EveryOptionCommandChecksItsItemAndLeavesOtherGroupsAlone) {
  int notified = 0;
  CommandHooks().options_changed = [&] { ++notified; };
  for (const auto& c : kOptionCommands) {
    SCOPED_TRACE(c.name);
    // Start from "no item marked" in every group: the command alone must mark exactly its item.
    Options& o = AppOptions();
    o = Options{};
    o.view_mode = ViewMode::kUnmarked;
    o.intensity_mark = IntensityMark::kUnmarked;
    o.forecast_mark = ForecastMark::kUnmarked;
    o.radii = RadiiDrawing::kUnmarked;
    o.track_follow = TrackFollow::kUnmarked;
    const int before = notified;
    c.command();
    // Each command notifies option listeners exactly once.
    EXPECT_EQ(notified, before + 1);
    for (const OptionGroup group : kAllOptionGroups) {
      // CheckedOption gives -1 for a group with nothing marked, so every group other than the
      // command's must still read -1.
      EXPECT_EQ(CheckedOption(group), group == c.group ? c.item : -1);
    }
  }
}

// Each command sets its own option by name, whichever item or stored number stands for it.
TEST_F(MainCommandsTest, EachOptionCommandSetsItsOptionByName) {
  const struct {
    void (*command)();
    bool (*holds)(const Options&);
  } cases[] = {
      {OnMainMenuViewPlain, [](const Options& o) { return o.view_mode == ViewMode::kPlain; }},
      {OnMainMenuViewVksr, [](const Options& o) { return o.view_mode == ViewMode::kVksr; }},
      {OnMainMenuViewWikiProject, [](const Options& o) { return o.view_mode == ViewMode::kWikiProject; }},
      {OnMainMenuIntensityEveryFix, [](const Options& o) { return o.intensity_mark == IntensityMark::kEveryFix; }},
      {OnMainMenuIntensityOnChange, [](const Options& o) { return o.intensity_mark == IntensityMark::kOnChange; }},
      {OnMainMenuIntensityNone, [](const Options& o) { return o.intensity_mark == IntensityMark::kOff; }},
      {OnMainMenuForecastHours, [](const Options& o) { return o.forecast_mark == ForecastMark::kHours; }},
      {OnMainMenuForecastIntensity, [](const Options& o) { return o.forecast_mark == ForecastMark::kWinds; }},
      {OnMainMenuForecastHoursAndIntensity,
       [](const Options& o) { return o.forecast_mark == ForecastMark::kHoursAndWinds; }},
      {OnMainMenuForecastNone, [](const Options& o) { return o.forecast_mark == ForecastMark::kOff; }},
      {OnMainMenuRadiiAll, [](const Options& o) { return o.radii == RadiiDrawing::kAll; }},
      {OnMainMenuRadiiLast, [](const Options& o) { return o.radii == RadiiDrawing::kLast; }},
      {OnMainMenuRadiiTropicalPart, [](const Options& o) { return o.radii == RadiiDrawing::kTropicalPart; }},
      {OnMainMenuRadiiNone, [](const Options& o) { return o.radii == RadiiDrawing::kOff; }},
      {OnMainMenuTrackingAlways, [](const Options& o) { return o.track_follow == TrackFollow::kAlways; }},
      {OnMainMenuTrackingFinished, [](const Options& o) { return o.track_follow == TrackFollow::kOnceDrawn; }},
      {OnMainMenuTrackingNone, [](const Options& o) { return o.track_follow == TrackFollow::kNever; }},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("command " + std::to_string(i));
    // From "nothing marked", so no default can pass for the command's work.
    Options& o = AppOptions();
    o = Options{};
    o.view_mode = ViewMode::kUnmarked;
    o.intensity_mark = IntensityMark::kUnmarked;
    o.forecast_mark = ForecastMark::kUnmarked;
    o.radii = RadiiDrawing::kUnmarked;
    o.track_follow = TrackFollow::kUnmarked;
    cases[i].command();
    // Unlike the previous test, this checks the stored enumerator itself, not only which item
    // reads as checked.
    EXPECT_TRUE(cases[i].holds(AppOptions()));
  }
}

// Item i of `group` sets `member` to items[i], and that option shows item i as checked.
template <typename Option, std::size_t N>
void ExpectItems(OptionGroup group, Option Options::*member, const Option (&items)[N]) {
  SCOPED_TRACE("group " + std::to_string(static_cast<int>(group)));
  // Checks first that the group has exactly N items, so an item added to a group without an entry
  // here fails.
  ASSERT_EQ(OptionGroupSize(group), static_cast<int>(N));
  for (std::size_t i = 0; i < N; ++i) {
    const int item = static_cast<int>(i);
    // Options are reset before each direction, so the value SelectOption stored cannot leak into
    // the check of CheckedOption.
    AppOptions() = Options{};
    SelectOption(group, item);
    EXPECT_EQ(AppOptions().*member, items[i]) << "item " << item;
    AppOptions() = Options{};
    AppOptions().*member = items[i];
    EXPECT_EQ(CheckedOption(group), item) << "item " << item;
  }
}

// The items follow the menu's order and stand for their options by name, whatever number the
// settings file stores for an option.
TEST_F(MainCommandsTest, EachItemStandsForItsOwnOption) {
  ExpectItems(OptionGroup::kViewMode, &Options::view_mode, {ViewMode::kPlain, ViewMode::kVksr, ViewMode::kWikiProject});
  ExpectItems(OptionGroup::kIntensity, &Options::intensity_mark,
              {IntensityMark::kEveryFix, IntensityMark::kOnChange, IntensityMark::kOff});
  ExpectItems(OptionGroup::kForecast, &Options::forecast_mark,
              {ForecastMark::kHours, ForecastMark::kWinds, ForecastMark::kHoursAndWinds, ForecastMark::kOff});
  ExpectItems(OptionGroup::kRadii, &Options::radii,
              {RadiiDrawing::kAll, RadiiDrawing::kLast, RadiiDrawing::kTropicalPart, RadiiDrawing::kOff});
  ExpectItems(OptionGroup::kTracking, &Options::track_follow,
              {TrackFollow::kAlways, TrackFollow::kOnceDrawn, TrackFollow::kNever});
}

// The menu's option items and the settings window's radio buttons take their keys from
// OptionGroupItemKeys: every key is a text of the shipped English language file, none stands twice, and each
// group has a key for every item its commands check.
TEST(OptionGroupItemKeys, AreLanguageTextsOnceEachAndOneAnItem) {
  const std::string file = std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang";
  // IniSectionKeys yields the key names of the [language] section; an empty list means the file
  // could not be read, so the test stops instead of reporting every key as missing.
  const std::vector<std::string> texts = IniSectionKeys(file, "language");
  ASSERT_FALSE(texts.empty()) << "cannot read " << file << " (build the program folder first)";
  const std::set<std::string> known(texts.begin(), texts.end());
  std::set<std::string> seen;
  for (const OptionGroup group : kAllOptionGroups) {
    for (const char* key : OptionGroupItemKeys(group)) {
      EXPECT_EQ(known.count(key), 1u) << "not in the language file: " << key;
      // seen spans all groups, so a key reused by two groups also fails.
      EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
    }
  }
  for (const auto& c : kOptionCommands) {
    // Each item a command checks must have a key, so its menu item and radio button have a
    // caption.
    EXPECT_LT(c.item, static_cast<int>(OptionGroupItemKeys(c.group).size())) << c.name;
  }
}

// Sets one item in each group, both switches, the capture source and the zoom, then checks they
// survive a save and a reload.
TEST_F(MainCommandsTest, OptionsPersistAcrossARestart) {
  OnMainMenuViewWikiProject();
  OnMainMenuIntensityOnChange();
  OnMainMenuForecastNone();
  OnMainMenuRadiiTropicalPart();
  OnMainMenuTrackingFinished();
  // One toggle each; the expectations below need show_map to start on and auto_mark to start off.
  OnMainMenuShowMap();   // off
  OnMainMenuAutoMark();  // on
  OnMainMenuCaptureFromGdip();
  OnMainMenuZoom(7);
  const Options saved = AppOptions();
  // Only the save done at exit is exercised, with a default canvas position.
  SaveSettingsForExit(CanvasPosition{}, {});

  // Resetting options and globals before loading means every value checked below came back from
  // the settings file.
  ResetOptions();
  ResetGlobals();
  LoadMainSettings();
  const Options& o = AppOptions();
  EXPECT_EQ(o.view_mode, ViewMode::kWikiProject);
  EXPECT_EQ(o.intensity_mark, IntensityMark::kOnChange);
  EXPECT_EQ(o.forecast_mark, ForecastMark::kOff);
  EXPECT_EQ(o.radii, RadiiDrawing::kTropicalPart);
  EXPECT_EQ(o.track_follow, TrackFollow::kOnceDrawn);
  EXPECT_EQ(o.show_map, saved.show_map);
  EXPECT_FALSE(o.show_map);
  EXPECT_TRUE(o.auto_mark);
  EXPECT_TRUE(o.capture_from_gdip);
  EXPECT_EQ(o.display_scale, 7);
  // The zoom is restored into the globals as well as into the options.
  EXPECT_EQ(Globals().display_scale, 7);
}

TEST_F(MainCommandsTest, SwitchesInvertAndShowMapAppliesTheMap) {
  int applied = 0;
  CommandHooks().apply_show_map = [&] { ++applied; };
  const bool map = AppOptions().show_map;
  OnMainMenuShowMap();
  EXPECT_EQ(AppOptions().show_map, !map);
  // apply_show_map runs for the map switch only; the later switches leave the count at 1.
  EXPECT_EQ(applied, 1);
  OnMainMenuAutoMark();
  // After two toggles auto_mark must read false again.
  OnMainMenuAutoMark();
  EXPECT_FALSE(AppOptions().auto_mark);
  OnMainMenuCaptureFromGdip();
  EXPECT_TRUE(AppOptions().capture_from_gdip);
  EXPECT_EQ(applied, 1);
}

TEST_F(MainCommandsTest, ZoomButtonsStepWithinTheRangeAndOnlyBeepWhileDrawing) {
  struct Case {
    int checked, step;
    std::optional<int> target;
  };
  // The zoom range is 1 to 10: a step past either end, or from 0 (no zoom checked), gives no
  // target; 9+1 gives 10 and 2−1 gives 1.
  for (const Case& c : {Case{10, 1, std::nullopt}, Case{1, -1, std::nullopt}, Case{9, 1, 10}, Case{2, -1, 1},
                        Case{5, 1, 6}, Case{0, 1, std::nullopt}}) {
    EXPECT_EQ(ZoomStepTarget(c.checked, c.step), c.target) << c.checked << " " << c.step;
  }
  std::vector<int> zooms;
  CommandHooks().apply_zoom = [&] {
    zooms.push_back(Globals().display_scale);
    AppOptions().display_scale = Globals().display_scale;
  };
  AppOptions().display_scale = 10;
  // Already at 10, zoom in does nothing: no zoom is applied and, going by the beep count below, no
  // beep either.
  OnZoomInClicked();
  EXPECT_TRUE(zooms.empty());
  OnZoomOutClicked();
  EXPECT_EQ(zooms, (std::vector<int>{9}));

  Globals().drawing_in_progress = true;
  OnZoomOutClicked();
  OnZoomInClicked();
  EXPECT_FALSE(ZoomTextMayOpenSettings());
  EXPECT_EQ(zooms.size(), 1u);
  // While drawing, zoom out, zoom in and the zoom text each beep and change nothing, which gives 3
  // beeps.
  EXPECT_EQ(services_.CountOf("beep"), 3u);

  Globals().drawing_in_progress = false;
  EXPECT_TRUE(ZoomTextMayOpenSettings());
  // Once drawing ends the zoom text may open the settings, starting on page 6.
  EXPECT_EQ(Globals().settings_start_page, 6);
}

TEST_F(MainCommandsTest, HidingTheStormOrAceLabelHidesBoth) {
  // Hiding item 2 hides both the storm-name and ACE labels and keeps the position label; hiding
  // item 0 hides only the position label.
  OnLabelMenuHide(2);
  EXPECT_TRUE(Globals().position_label_shown);
  EXPECT_FALSE(Globals().storm_name_label_shown);
  EXPECT_FALSE(Globals().ace_label_shown);
  // ResetGlobals shows every label again before the second case.
  ResetGlobals();
  OnLabelMenuHide(0);
  EXPECT_FALSE(Globals().position_label_shown);
  EXPECT_TRUE(Globals().storm_name_label_shown);
  EXPECT_TRUE(Globals().ace_label_shown);
}

TEST_F(MainCommandsTest, DocumentsOpenFromTheProgramFolder) {
  OnMainMenuGuidance();
  OnMainMenuUpdateHistory();
  const auto calls = services_.CallsOf("document");
  ASSERT_EQ(calls.size(), 2u);
  // Both documents are opened by their full path in the program folder.
  EXPECT_EQ(calls[0].text, Path("XWR_Help.docx"));
  EXPECT_EQ(calls[1].text, Path("ReadMe.txt"));
  EXPECT_EQ(services_.CountOf("message"), 0u);
}

// A document that is there but that no program opens is named in a message; a missing one, or
// one that opened, is not.
TEST_F(MainCommandsTest, ADocumentNothingOpensIsNamed) {
  struct Case {
    bool present, opened;
    std::size_t messages;
  } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "present " << c.present << " opened " << c.opened);
    if (c.present) {
      Put("XWR_Help.docx", "doc");
      Put("ReadMe.txt", "log");
    } else {
      RemoveFile(Path("XWR_Help.docx"));
      RemoveFile(Path("ReadMe.txt"));
    }
    // document_result scripts whether the open call reports success.
    services_.document_result = c.opened;
    for (const auto& [command, name] : {std::pair{&OnMainMenuGuidance, "XWR_Help.docx"},
                                        std::pair{&OnMainMenuUpdateHistory, "ReadMe.txt"}}) {
      services_.ClearCalls();
      command();
      ASSERT_EQ(services_.CountOf("document"), 1u);
      const auto messages = services_.CallsOf("message");
      ASSERT_EQ(messages.size(), c.messages);
      if (c.messages == 1) {
        // The message must contain the document's full path and carry the built-in caption.
        EXPECT_NE(messages[0].text.find(Path(name)), std::string::npos);
        EXPECT_EQ(messages[0].caption, "无法打开文件");
      }
    }
  }
}

TEST_F(MainCommandsTest, ExitAndRestartCloseAtOnceOutsideARun) {
  // Outside a run each command closes at once and returns true; only restart sets
  // restart_requested.
  EXPECT_TRUE(OnMainMenuExit());
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(Globals().restart_requested);
  EXPECT_TRUE(OnMainMenuRestart());
  EXPECT_EQ(closes_, 2);
  EXPECT_TRUE(Globals().restart_requested);
  EXPECT_FALSE(ExitPending());
}

TEST_F(MainCommandsTest, ExitDuringARunIsPendingUntilTheRunEnds) {
  Globals().queue_run_active = true;
  // During a run the exit returns false, closes nothing and is stored as pending.
  EXPECT_FALSE(OnMainMenuExit());
  EXPECT_EQ(closes_, 0);
  EXPECT_TRUE(ExitPending());
  ASSERT_TRUE(PendingExit().has_value());
  // Still running: finishing does nothing yet.
  EXPECT_FALSE(FinishPendingExit());
  Globals().queue_run_active = false;
  // Once the run flag is off, FinishPendingExit performs the stored exit and clears it.
  EXPECT_TRUE(FinishPendingExit());
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(Globals().restart_requested);
  EXPECT_FALSE(ExitPending());
  // Nothing pending any more.
  EXPECT_FALSE(FinishPendingExit());
  EXPECT_EQ(closes_, 1);
}

TEST_F(MainCommandsTest, ForceExitEndsAtOnceEvenDuringARunAndSavesNothing) {
  // MarkRunStarted marks the run as not yet ended cleanly; a force exit ends with code 0 straight
  // away, without the close hook, so nothing marks it clean.
  MarkRunStarted();
  Globals().queue_run_active = true;
  OnMainMenuForceExit();
  EXPECT_EQ(end_codes_, (std::vector<int>{0}));
  EXPECT_EQ(closes_, 0);
  EXPECT_FALSE(LastExitWasClean());
}

TEST_F(MainCommandsTest, StopArmsOnlyDuringARun) {
  // Outside a run the stop is ignored; it sets the request only while queue_run_active is on.
  OnMainDrawingMenuStop();
  EXPECT_FALSE(Globals().stop_drawing_request);
  Globals().queue_run_active = true;
  OnMainDrawingMenuStop();
  EXPECT_TRUE(Globals().stop_drawing_request);
}

TEST_F(MainCommandsTest, GuardedDrawingLocksTheMenusAndAnExitWaitsForIt) {
  std::vector<bool> locks;
  CommandHooks().set_top_menus_enabled = [&](bool enabled) { locks.push_back(enabled); };
  bool ran = false;
  // Inside the callback the run flag is set, so the restart is only left pending; it is carried
  // out, with one close, once the guarded run ends.
  EXPECT_TRUE(RunGuardedDrawing([&] {
    ran = true;
    EXPECT_TRUE(Globals().queue_run_active);
    EXPECT_FALSE(OnMainMenuRestart());  // asked for while painting
    EXPECT_EQ(closes_, 0);
  }));
  EXPECT_TRUE(ran);
  // The top menus are disabled for the run and enabled again after it.
  EXPECT_EQ(locks, (std::vector<bool>{false, true}));
  EXPECT_FALSE(Globals().queue_run_active);
  EXPECT_EQ(closes_, 1);
  EXPECT_TRUE(Globals().restart_requested);

  // Refused while a file run is active.
  Globals().queue_run_active = true;
  ran = false;
  // An active run refuses a nested guarded drawing: the callback never runs and the flag is left
  // as it was.
  EXPECT_FALSE(RunGuardedDrawing([&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(Globals().queue_run_active);
}

TEST_F(MainCommandsTest, AStopChosenDuringAGuardedRunEndsWithIt) {
  // The drawing-time menu shows its stop during any guarded run; a request the run did not take
  // up must not stop the next run of queued files before its first file.
  EXPECT_TRUE(RunGuardedDrawing([] {
    OnMainDrawingMenuStop();
    EXPECT_TRUE(Globals().stop_drawing_request);
  }));
  // The guarded run clears a stop request it did not take up when it ends.
  EXPECT_FALSE(Globals().stop_drawing_request);
}

}  // namespace
}  // namespace vantorel
