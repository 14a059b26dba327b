/*
 * Covers loading the program settings form, applying it, and its small helpers. The fixture's
 * options_changed hook compares the five option groups with seen_ after each command and records
 * the index of each group that changed. changes_ therefore shows the order in which
 * ApplyProgramSettings applies groups. apply_zoom stands in for reloading the map and accepts only
 * scales 1 to 4, and apply_show_map is only counted. The applied scale starts at 3, which is the
 * default display scale.
 */
#include "app/program_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

class ProgramSettingsTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    CommandHooks() = MainCommandHooks{};
    // Records which option changed at each command, in order.
    CommandHooks().options_changed = [this] {
      const Options& o = AppOptions();
      const int now[] = {static_cast<int>(o.view_mode), static_cast<int>(o.intensity_mark),
                         static_cast<int>(o.forecast_mark), static_cast<int>(o.radii),
                         static_cast<int>(o.track_follow)};
      for (int g = 0; g < 5; ++g) {
        if (now[g] != seen_[g]) changes_.push_back(g);
        seen_[g] = now[g];
      }
    };
    CommandHooks().apply_zoom = [this] {
      ++zooms_;
      // Only scales 1 to 4 have a map picture.
      if (Globals().display_scale > 4) {
        // A scale with no picture is rolled back to the scale in force, which is what the "a scale
        // without a picture" case relies on.
        Globals().display_scale = Globals().applied_display_scale;
        return;
      }
      Globals().applied_display_scale = Globals().display_scale;
      AppOptions().display_scale = Globals().display_scale;
    };
    CommandHooks().apply_show_map = [this] { ++show_maps_; };
    Globals().applied_display_scale = 3;
    const Options& o = AppOptions();
    // The snapshot is taken after the hooks are set, so the first command reports only real
    // changes.
    seen_ = {static_cast<int>(o.view_mode), static_cast<int>(o.intensity_mark), static_cast<int>(o.forecast_mark),
             static_cast<int>(o.radii), static_cast<int>(o.track_follow)};
  }
  void TearDown() override {
    CommandHooks() = MainCommandHooks{};
    TempProgramFolderTest::TearDown();
  }
  std::array<int, 5> seen_{};
  std::vector<int> changes_;
  int zooms_ = 0;
  int show_maps_ = 0;
  ScriptedServices services_;
  ScopedServices scope_{&services_};
};

TEST_F(ProgramSettingsTest, ApplyRunsTheCommandsInGroupOrder) {
  ProgramSettingsForm form = LoadProgramSettingsForm();
  // zoom_position 2 is scale 3 minus one.
  EXPECT_EQ(form.groups, (std::array<int, 5>{0, 2, 0, 3, 0}));
  EXPECT_EQ(form.zoom_position, 2);
  // Changed from last to first: still applied view mode first, tracking last.
  form.groups = {2, 1, 3, 0, 1};
  form.auto_mark = true;
  int styled = 0;
  form.menu_style[0] = 0x123456;
  ApplyProgramSettings(form, [&] { ++styled; });
  // Every group was changed, and they are reported in group order 0 to 4 whatever order the form
  // lists them in.
  EXPECT_EQ(changes_, (std::vector<int>{0, 1, 2, 3, 4}));
  const Options& o = AppOptions();
  EXPECT_EQ(o.view_mode, ViewMode::kWikiProject);
  EXPECT_EQ(o.intensity_mark, IntensityMark::kOnChange);
  EXPECT_EQ(o.forecast_mark, ForecastMark::kOff);
  EXPECT_EQ(o.radii, RadiiDrawing::kAll);
  EXPECT_EQ(o.track_follow, TrackFollow::kOnceDrawn);
  EXPECT_TRUE(o.auto_mark);
  EXPECT_EQ(Globals().menu_style[0], 0x123456);
  EXPECT_EQ(styled, 1);
  // Only radio buttons changed: the map is not touched.
  EXPECT_EQ(zooms_, 0);
  EXPECT_EQ(show_maps_, 0);

  // A group with no item checked leaves its options as they are.
  form.groups = {-1, 0, -1, -1, -1};
  changes_.clear();
  ApplyProgramSettings(form, nullptr);
  EXPECT_EQ(changes_, (std::vector<int>{1}));
  EXPECT_EQ(o.view_mode, ViewMode::kWikiProject);
}

TEST_F(ProgramSettingsTest, TheMapReloadsOnlyWhenTheScaleOrTheShowMapSwitchChanged) {
  struct Case {
    const char* name;
    bool scale_changed;
    int position;
    bool show_map;
    int zooms;
    int show_maps;
    int scale_after;
  };
  // The slider position is the scale minus one. Position 3 gives scale 4, position 0 gives scale
  // 1, and position 6 gives scale 7, which has no picture and falls back to 3.
  const Case cases[] = {
      {"nothing changed", false, 2, true, 0, 0, 3},
      {"slider moved back to the scale in force", true, 2, true, 0, 0, 3},
      {"a new scale", true, 3, true, 1, 0, 4},
      {"the map hidden", true, 2, false, 0, 1, 3},
      {"both", true, 0, false, 1, 1, 1},
      {"a scale without a picture", true, 6, true, 1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Options and both scales are reset on each pass so that no case inherits the previous one's
    // scale.
    ResetOptions();
    Globals().display_scale = 3;
    Globals().applied_display_scale = 3;
    zooms_ = show_maps_ = 0;
    ProgramSettingsForm form = LoadProgramSettingsForm();
    form.scale_changed = c.scale_changed;
    form.zoom_position = c.position;
    form.show_map = c.show_map;
    ApplyProgramSettings(form, nullptr);
    EXPECT_EQ(zooms_, c.zooms);
    EXPECT_EQ(show_maps_, c.show_maps);
    EXPECT_EQ(AppOptions().display_scale, c.scale_after);
    EXPECT_EQ(AppOptions().show_map, c.show_map);
    // Applying clears scale_changed, so the same form applied again does not reload.
    EXPECT_FALSE(form.scale_changed);
    // The slider follows the scale in force, also after a scale that could not be applied.
    EXPECT_EQ(form.zoom_position, c.scale_after - 1);
  }
}

TEST_F(ProgramSettingsTest, ZoomTextSaysWhenAScaleHasNoMap) {
  Put("nasa/nasa_3.jpg", "x");
  Put("nasa/NASA_10.png", "x");
  // The text is ten times the position plus one. Position 2 is scale 3, which nasa_3.jpg covers.
  EXPECT_EQ(ZoomSliderText(2), "30 %");
  // Position 9 is scale 10, and NASA_10.png counts despite its different case and type.
  EXPECT_EQ(ZoomSliderText(9), "100 %");
  EXPECT_EQ(ZoomSliderText(3), "40 % (此显示比例无效)");
  AppOptions().display_scale = 0;  // none checked
  // A scale of 0 maps to position 0, and scale 10 maps to position 9.
  EXPECT_EQ(ZoomSliderPosition(), 0);
  AppOptions().display_scale = 10;
  EXPECT_EQ(ZoomSliderPosition(), 9);
}

TEST_F(ProgramSettingsTest, ColoursAndHexDigits) {
  EXPECT_EQ(FormatHexDigits(0xA, 2), "0A");
  EXPECT_EQ(FormatHexDigits(0, 2), "00");
  // The width is a minimum. A value needing more digits keeps them all.
  EXPECT_EQ(FormatHexDigits(0x1F3, 2), "1F3");
  EXPECT_EQ(SchemeColourHex(0x00FBF9F8), "#F8F9FB");  // 0x00BBGGRR to #RRGGBB
  EXPECT_EQ(ColourFromSliders(0xF8, 0xF9, 0xFB), 0x00FBF9F8u);
  // Each slider is clamped to 0..255. 300 becomes 0xFF and -1 becomes 0, giving 0x000000FF.
  EXPECT_EQ(ColourFromSliders(300, -1, 0), 0xFFu);
}

TEST_F(ProgramSettingsTest, DiscardingAsksOnlyWithUnappliedChanges) {
  // With no unapplied changes, discarding is allowed without a question.
  EXPECT_TRUE(ConfirmDiscardSettings(false));
  EXPECT_EQ(services_.CountOf("message"), 0u);
  services_.message_answers = {MsgResult::No, MsgResult::Yes};
  // No keeps the dialog open and Yes discards.
  EXPECT_FALSE(ConfirmDiscardSettings(true));
  EXPECT_TRUE(ConfirmDiscardSettings(true));
  const auto calls = services_.CallsOf("message");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "您的修改未保存。\r\n确定放弃修改吗？");
  EXPECT_EQ(calls[0].caption, "放弃修改");
  EXPECT_EQ(calls[0].buttons, MsgButtons::YesNo);
}

}  // namespace
}  // namespace vantorel
