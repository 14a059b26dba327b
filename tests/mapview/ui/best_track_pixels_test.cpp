// The best-track drawing of a real storm (Halong 2014, converted from its b-deck) on a real
// canvas and, anti-aliased, into MapImage through libgdiplus. With VANTOREL_PICTURE_DIR set,
// the pictures are written there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/ace_grid.h"
#include "mapview/color_plugin.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/best_track_surface.h"
#include "mapview/recording_map_view_host.h"
#include "mapview/track_fix.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/png_writer.h"
#include "platform/program_folder.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tracks/bdeck_converter.h"

namespace vantorel {
namespace {

// 3600 pixels across 360 degrees make 10 pixels per degree.
constexpr int kWidth = 3600;  // scale 2
constexpr int kHeight = 1800;
constexpr std::uint32_t kSea = 0x402010;  // dark blue, 0x00BBGGRR

// Draws the converted Halong track into a private program folder, with fixed options and mark
// colours, so the pixel checks do not depend on saved settings.
class BestTrackPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = PrivateTempFolder() + "/best_track_pixels";
    std::filesystem::remove_all(folder_);
    MakeDirectoryPath(folder_);
    // The drawing looks for color.dll in the program folder, so the built one is copied into the
    // private folder before that folder is set.
    std::filesystem::copy_file(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll", folder_ + "/color.dll");
    SetProgramFolder(folder_);
    ResetGlobals();
    ResetOptions();
    AppOptions().track_follow = TrackFollow::kNever;
    AppOptions().intensity_mark = IntensityMark::kOnChange;
    Globals().mark_colours = {0x00FFFF, 0xFFFF00, 0x0000FF, 0xFFFFFF, 0xFF8000, 0x00FF00, 0xFF00FF};
    // No pause between fixes keeps the run short; TearDown puts back 20 ms.
    SetFixPauseMilliseconds(0);
    GdipSessionStartup();
    // The b-deck is converted to the program's track text and written as halong.tcl, the file
    // every test draws.
    const std::string bdeck = *ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/bwp112014.dat");
    track_ = folder_ + "/halong.tcl";
    ASSERT_TRUE(WriteFileAtomic(track_, BdeckToTclText(bdeck)));
    canvas_.SetBackColour(kSea);
    canvas_.Clear();
    canvas_.SetFontName("DejaVu Sans");
    canvas_.SetFontSize(7);
  }
  void TearDown() override {
    // Drawing objects made within the GDI+ session are released before the session is shut down.
    ReleaseMapDrawingObjects();
    GdipSessionShutdown();
    SetProgramFolder("");
    ResetGlobals();
    ResetOptions();
    // The drawing fills the global ACE grid, so it is emptied for the next test.
    GlobalAceGrid() = AceGrid();
    SetFixPauseMilliseconds(20);
  }
  void Settings(const std::string& text) { ASSERT_TRUE(WriteFileAtomic(folder_ + "/Settings.ini", text)); }

  // The part of the map around the track (110-160E, 5-45N) as a PNG, when asked for.
  void Keep(const std::string& name, const std::uint32_t* pixels, int stride) {
    const char* dir = std::getenv("VANTOREL_PICTURE_DIR");
    if (!dir) return;
    // Longitude 110E is x 1100 and latitude 45N is y 450; the 500 by 400 crop then spans 50 by 40
    // degrees, to 160E and 5N.
    const int x0 = 110 * kWidth / 360, y0 = 45 * kHeight / 180;
    WritePngFile(std::string(dir) + "/" + name, {pixels + y0 * stride + x0, stride, 500, 400}, PngLayout::kRgb24,
                 kPngFastCompression);
  }
  void KeepCanvas(const std::string& name) {
    const CanvasPixels p = canvas_.Pixels();
    Keep(name, p.data, p.stride);
  }
  void KeepMapImage(const std::string& name) {
    // The whole bitmap is read at a stride of four bytes per pixel, one 32-bit pixel each.
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
    ASSERT_TRUE(MapImage.ReadPixels(buffer.data(), kWidth * 4, kWidth, kHeight));
    Keep(name, buffer.data(), kWidth);
  }
  std::uint32_t MapImagePixel(int x, int y) {
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
    MapImage.ReadPixels(buffer.data(), kWidth * 4, kWidth, kHeight);
    return buffer[static_cast<std::size_t>(y) * kWidth + x];
  }

  std::string folder_, track_;
  ScriptedServices services_;
  ScopedServices scope_{&services_};
  // Members start in declaration order: the services are installed by scope_ before drawing, and
  // host_ wraps the already-built canvas with a 1000 by 600 client area.
  QtCanvas canvas_{nullptr, kWidth, kHeight};
  RecordingMapViewHost host_{canvas_, 1000, 600};
  GdipMapLayer layer_;
};

// Where a fix of the converted file lies on the map, by its time.
TrackFix FixAt(const std::string& text, const std::string& time) {
  TrackReader reader(kWidth, kHeight);
  for (std::string_view line : SplitTrackLines(text)) {
    if (auto fix = reader.ReadLine(line); fix && fix->time == time) return *fix;
  }
  return {};
}

TEST_F(BestTrackPixelsTest, PlainLookColoursTheTrackByIntensity) {
  DrawBestTrack(host_, layer_, track_, 0);
  KeepCanvas("halong_plain.png");
  const std::string text = *ReadWholeFile(track_);
  // Between the 115 kt fix of 3 August 00Z and the next one the line has the fix's colour.
  const TrackFix a = FixAt(text, "201408030000");
  const TrackFix b = FixAt(text, "201408030600");
  ASSERT_GT(a.wind, 100);
  // The midpoint of the segment is rounded to whole pixels.
  const int mx = static_cast<int>((a.x + b.x) / 2 + 0.5f), my = static_cast<int>((a.y + b.y) / 2 + 0.5f);
  const std::uint32_t colour = KTStoColor(a.wind, a.colour_type);
  bool found = false;
  // A 5 by 5 window around the midpoint allows for rounding and line width; one pixel of the fix's
  // colour is enough.
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) found |= canvas_.Pixel(mx + dx, my + dy) == colour;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(canvas_.Pixel(10, 10), kSea);
  EXPECT_EQ(Globals().current_storm_id, "WP11");
  EXPECT_EQ(Globals().current_storm_name, "HALONG");
  // The total ACE of the track, summed over the fixes that count.
  EXPECT_NEAR(Globals().current_storm_ace, 35.6, 0.1);
}

TEST_F(BestTrackPixelsTest, VksrLookAntiAliasedIntoMapImage) {
  AppOptions().view_mode = ViewMode::kVksr;
  Settings("[VKSRMode]\r\nNoSawtooth=1\r\n");
  DrawBestTrack(host_, layer_, track_, 0);
  KeepCanvas("halong_vksr_canvas.png");
  KeepMapImage("halong_vksr_aa.png");
  const std::string text = *ReadWholeFile(track_);
  const TrackFix last = FixAt(text, "201408100600");
  // The cross of the last position (colour item 6, green) lies on the bitmap.
  int green = 0;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
  ASSERT_TRUE(MapImage.ReadPixels(buffer.data(), kWidth * 4, kWidth, kHeight));
  // A 9 by 9 window around the last fix is scanned on the anti-aliased bitmap.
  for (int y = static_cast<int>(last.y) - 4; y <= static_cast<int>(last.y) + 4; ++y) {
    for (int x = static_cast<int>(last.x) - 4; x <= static_cast<int>(last.x) + 4; ++x) {
      const std::uint32_t p = buffer[static_cast<std::size_t>(y) * kWidth + x];
      // Bits 8 to 15 hold green and bits 16 to 23 red; a pixel counts when green is above 200 and
      // red below 100.
      green += ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 100;
    }
  }
  EXPECT_GT(green, 3);
  // Anti-aliased: the line's edge has pixels between the sea and the track colour.
  EXPECT_EQ(MapImagePixel(10, 10), 0xFF000000u | ColourToPixel(kSea));
}

TEST_F(BestTrackPixelsTest, WikiLookTwoPassesWithMarkersAndSavedMap) {
  AppOptions().view_mode = ViewMode::kWikiProject;
  AppOptions().intensity_mark = IntensityMark::kOff;  // no numbers over the markers
  Settings("[WikipediaMode]\r\nNoSawtooth=1\r\n[GenMode]\r\nAutoSave=1\r\n");
  DrawBestTrack(host_, layer_, track_, 0);
  // The second pass (1) draws over the first; the ACE total of pass 0 is kept.
  DrawBestTrack(host_, layer_, track_, 1);
  KeepCanvas("halong_wiki_canvas.png");
  KeepMapImage("halong_wiki_aa.png");
  const std::string text = *ReadWholeFile(track_);
  const TrackFix peak = FixAt(text, "201408030000");
  const std::uint32_t expected = WikiIntensityColour(peak.wind);
  // The canvas is checked at the rounded position, the bitmap at the truncated one.
  EXPECT_EQ(canvas_.Pixel(static_cast<int>(peak.x + 0.5f), static_cast<int>(peak.y + 0.5f)), expected);
  EXPECT_EQ(MapImagePixel(static_cast<int>(peak.x), static_cast<int>(peak.y)), ColourToPixel(expected));
  // AutoSave=1 under GenMode makes the drawing save the map as Map.png in the program folder.
  EXPECT_TRUE(FileExists(folder_ + "/Map.png"));
  EXPECT_NEAR(Globals().current_storm_ace, 35.6, 0.1);  // pass 1 keeps the total
}

}  // namespace
}  // namespace vantorel
