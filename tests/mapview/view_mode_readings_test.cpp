// Every place that asks a view-mode key, over the same stored values: whether a drawing is
// anti-aliased ("NoSawtooth"), the two save switches ("AutoDraw", "AutoSave") and the
// width threshold ("When"). The readings differ on purpose (the automatic cycle takes any
// integer above 0, the forecast draws anti-aliased only in the VKSR look); the table pins
// each answer so a reader that drifts from the others is caught.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "drawing_test_support.h"
#include "mapview/draw/anti_aliased_layer.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/forecast_drawer.h"
#include "mapview/map_scale.h"
#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/view_mode_settings.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/mapview/recording_aa_layer.h"
#include "windows/auto_update_routines.h"

namespace vantorel {
namespace {

using testing_support::DrawingProgramFolder;
using testing_support::RecordingLayer;
using testing_support::ScopedLayer;

// The stored values every reading is asked about; nullopt leaves the key out.
const std::optional<std::string> kValues[] = {"1", "2", "1.0", "01", "1x", "", std::nullopt};

std::string Line(const char* key, const std::optional<std::string>& value) {
  return value ? std::string(key) + "=" + *value + "\r\n" : std::string();
}

std::string Name(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "absent"; }

class ViewModeReadingsTest : public ::testing::Test {
 protected:
  void Settings(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(folder_.path() + "/Settings.ini", text)); }

  // Whether the forecast drawing prepares the anti-aliased map, and with which switches.
  std::string ForecastPrepare() {
    RecordingLayer layer;
    ScopedLayer scoped(&layer);
    RecordingCanvas canvas(3600, 1800);
    DrawForecastTrack(canvas, folder_.path() + "/none.log");
    const auto prepared = layer.Of("prepare");
    return prepared.empty() ? "-" : prepared.front();
  }
  // Whether the best-track drawing prepares the anti-aliased map, and with which switches.
  std::string BestTrackPrepare() {
    RecordingMapViewHost host(3600, 1800);
    RecordingAaLayer layer;
    DrawBestTrack(host, layer, folder_.path() + "/none.tcl", 0);
    const auto prepared = layer.OpsOf("prepare");
    return prepared.empty() ? "-" : prepared.front();
  }
  // Each "is this drawing anti-aliased?" in the chosen look, as "drawing repaint cycle best
  // forecast": the drawers' and the driver's test, the repaint's backup (with "AutoDraw" off
  // and a batch running), the automatic cycle's, the best track's and the forecast's.
  std::string AntiAliasedAnswers(ViewMode look) {
    AppOptions().view_mode = look;
    Globals().batch_mode = BatchMode::kSaveEach;
    const auto bit = [](bool on) { return on ? "1" : "0"; };
    std::string answers = bit(IsAntiAliasedLook(look, ReadAntiAliasedSwitches()));
    answers += std::string(" ") + bit(RepaintBacksUpMap());
    answers += std::string(" ") + bit(AutoCycleAntiAliased());
    answers += std::string(" ") + bit(BestTrackPrepare() != "-");
    answers += std::string(" ") + bit(ForecastPrepare() != "-");
    Globals().batch_mode = BatchMode::kNone;
    return answers;
  }

  DrawingProgramFolder folder_{"view_mode_readings"};
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(ViewModeReadingsTest, NoSawtoothThroughEveryReading) {
  struct Case {
    std::optional<std::string> value;
    const char* vksr;  // the value in "VKSRMode", the VKSR look chosen
    const char* wiki;  // the value in "WikipediaMode", the WikiProject look chosen
  };
  // Only an exact "1" counts, except for the automatic cycle, which reads an integer above 0,
  // and the forecast, which is never anti-aliased in the WikiProject look.
  const Case cases[] = {
      {"1", "1 1 1 1 1", "1 1 1 1 0"},          {"2", "0 0 1 0 0", "0 0 1 0 0"},  {"1.0", "0 0 1 0 0", "0 0 1 0 0"},
      {"01", "0 0 1 0 0", "0 0 1 0 0"},         {"1x", "0 0 1 0 0", "0 0 1 0 0"}, {"", "0 0 0 0 0", "0 0 0 0 0"},
      {std::nullopt, "0 0 0 0 0", "0 0 0 0 0"},
  };
  ASSERT_EQ(std::size(cases), std::size(kValues));
  for (const Case& c : cases) {
    const std::string key = Line("NoSawtooth", c.value);
    Settings("[VKSRMode]\r\n" + key + "[GenMode]\r\nAutoDraw=0\r\n");
    EXPECT_EQ(AntiAliasedAnswers(ViewMode::kVksr), c.vksr) << Name(c.value);
    Settings("[WikipediaMode]\r\n" + key + "[GenMode]\r\nAutoDraw=0\r\n");
    EXPECT_EQ(AntiAliasedAnswers(ViewMode::kWikiProject), c.wiki) << Name(c.value);
    // The plain look is never anti-aliased, whatever either switch holds.
    Settings("[VKSRMode]\r\n" + key + "[WikipediaMode]\r\n" + key + "[GenMode]\r\nAutoDraw=0\r\n");
    EXPECT_EQ(AntiAliasedAnswers(ViewMode::kPlain), "0 0 0 0 0") << Name(c.value);
  }
}

TEST_F(ViewModeReadingsTest, SaveSwitchesThroughEveryReading) {
  // A switch is on only when it is exactly "1"; absent, "AutoDraw" is on and "AutoSave" off.
  for (const std::optional<std::string>& value : kValues) {
    const bool exact_one = value && *value == "1";
    const bool draw = value ? exact_one : true;
    const bool save = exact_one;
    AppOptions().view_mode = ViewMode::kVksr;

    Settings("[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\n" + Line("AutoDraw", value));
    EXPECT_EQ(ReadAntiAliasedSwitches().auto_draw, draw) << Name(value);
    EXPECT_EQ(ReadViewModeSettings(folder_.path() + "/Settings.ini").auto_draw, draw) << Name(value);
    EXPECT_EQ(RepaintBacksUpMap(), draw) << Name(value);  // no batch running: only "AutoDraw" counts
    EXPECT_EQ(ForecastPrepare(), std::string("prepare ") + (draw ? "1" : "0") + " 0") << Name(value);

    Settings("[VKSRMode]\r\nNoSawtooth=1\r\n[GenMode]\r\n" + Line("AutoSave", value));
    EXPECT_EQ(ReadAntiAliasedSwitches().auto_save, save) << Name(value);
    EXPECT_EQ(ReadViewModeSettings(folder_.path() + "/Settings.ini").auto_save, save) << Name(value);
    EXPECT_EQ(ForecastPrepare(), std::string("prepare 1 ") + (save ? "1" : "0")) << Name(value);
    EXPECT_EQ(BestTrackPrepare(), std::string("prepare 0 ") + (save ? "1" : "0")) << Name(value);
  }
}

TEST_F(ViewModeReadingsTest, WidthThresholdThroughEveryReading) {
  // "When" is read as a number from the start of the text and truncated; absent it is 3000.
  struct Case {
    std::optional<std::string> value;
    int threshold;
  };
  const Case cases[] = {{"1", 1}, {"2", 2}, {"1.0", 1}, {"01", 1}, {"1x", 1}, {"", 0}, {std::nullopt, 3000}};
  ASSERT_EQ(std::size(cases), std::size(kValues));
  for (const Case& c : cases) {
    // Wide marks on, narrow marks off: the forecast's labels show where the threshold lies.
    Settings("[VKSRMode]\r\n" + Line("When", c.value) + "Result=1,1,1,1,1,1,1,1,1,1,1,0,1,1,1,0\r\n");
    EXPECT_EQ(ReadViewModeSettings(folder_.path() + "/Settings.ini").width_threshold, c.threshold) << Name(c.value);
    ForecastLook look;
    ReadForecastFlags(c.threshold, &look);
    EXPECT_TRUE(look.marks) << Name(c.value);
    ReadForecastFlags(c.threshold - 1, &look);
    EXPECT_FALSE(look.marks) << Name(c.value);
  }
}

}  // namespace
}  // namespace vantorel
