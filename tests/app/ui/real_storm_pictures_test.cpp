// Real storms through the wired drawing run on the scale-3 map (5400 x 2700): Halong and Ian
// with their forecasts and wind radii in the plain and the anti-aliased VKSR looks, then the
// track area and latest position captured. With VANTOREL_SAVE_PICTURES set the pictures are
// also written under /tmp for a look; the full map of all thirteen decks only then.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/drawing_wiring.h"
#include "gdiplus/gdip_globals.h"
#include "gdiplus/gdip_session.h"
#include "mapview/draw/best_track_drawer.h"
#include "mapview/draw/drawing_driver.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "state/settings.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"
#include "windows/draw/image_captures.h"

namespace vantorel {
namespace {

// Only whether the variable is set counts, not its value, so setting it to anything turns saving
// on.
bool SavePictures() { return std::getenv("VANTOREL_SAVE_PICTURES") != nullptr; }

// Both helpers build paths under a test data root fixed at build time: b-decks sit under atcf and
// forecasts under forecasts.
std::string Deck(const std::string& name) { return std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name; }
std::string Forecast(const std::string& name) { return std::string(VANTOREL_TESTDATA_DIR) + "/forecasts/" + name; }

// One storm for the first test: its name is used to build the picture file names, and its deck and
// forecast file names are resolved through Deck and Forecast.
struct Storm {
  const char* name;
  const char* deck;
  const char* forecast;
};
constexpr Storm kHalong{"halong", "bwp112014.dat", "wp112014_2014080400.fst"};
constexpr Storm kIan{"ian", "bal092022.dat", "al092022_2022092600.fst"};

// The parameter is 0 for the plain look and 1 for the VKSR look. SetUp casts it straight to
// ViewMode, and Look and the instantiation name turn it into text.
class RealStormPicturesTest : public TempProgramFolderTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    GdipSessionStartup();
    SetServices(&services_);
    // TearDown puts this back to 20, so the zero lasts only for the drawing done in this test.
    SetFixPauseMilliseconds(0);
    const std::string built = VANTOREL_BUILT_PROGRAM_DIR;
    // The drawing run needs these files from the built program folder inside the temporary program
    // folder, next to the scale-3 base map copied below.
    for (const char* file : {"color.dll", "Line.set"}) std::filesystem::copy_file(built + "/" + file, Path(file));
    MakeDirectoryPath(Path("nasa"));
    std::filesystem::copy_file(built + "/nasa/nasa_3.jpg", Path("nasa/nasa_3.jpg"));
    for (const char* folder : {"Data/bdeck", "Data/radii", "Data/forecast"}) MakeDirectoryPath(Path(folder));
    WriteSetting("VKSRMode", "NoSawtooth", "1");
    WriteSetting("GenMode", "AutoDraw", "1");
    WriteSetting("images", "DrawTextA", "1");
    WriteSetting("images", "DrawTextB", "1");
    area_ = std::make_unique<MapArea>(&window_);
    area_->resize(1280, 800);
    // The scale has to be set before ApplyZoom, which reads it. The wiring is installed only once
    // the zoom has succeeded.
    Globals().display_scale = 3;
    ASSERT_TRUE(area_->ApplyZoom());
    InstallDrawingWiring(
        *area_, window_, [](bool) {}, nullptr);
    // The options are set after the wiring, so every storm drawn in the test uses this look with
    // every wind radius.
    AppOptions().view_mode = static_cast<ViewMode>(GetParam());
    AppOptions().radii = RadiiDrawing::kAll;
  }
  void TearDown() override {
    // The map area is released before the map drawing objects and before the services are removed,
    // which reverses the order of SetUp.
    area_.reset();
    ReleaseMapDrawingObjects();
    SetFixPauseMilliseconds(20);
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  std::string Look() const { return GetParam() == 1 ? "vksr" : "plain"; }

  // Draws the files, then the captures; returns the two capture paths.
  std::vector<std::string> DrawAndCapture(const std::vector<std::string>& files, const std::string& name) {
    Globals().open_file_queue = files;
    DrawQueuedFiles();
    std::vector<std::string> out = {Path(name + "_track.png"), Path(name + "_latest.png")};
    // Each capture asks the scripted services where to save. Each answer is queued just before its
    // own capture, so the track picture takes out[0] and the latest position takes out[1];
    // swapping these steps would swap the files.
    services_.save_answers.push_back(out[0]);
    CaptureTrackArea();
    services_.save_answers.push_back(out[1]);
    CaptureLatestPosition();
    return out;
  }
  void Keep(const std::string& path, const std::string& name) const {
    // Copies only when saving is switched on, and overwrites a copy left in /tmp by an earlier
    // run.
    if (SavePictures())
      std::filesystem::copy_file(path, "/tmp/" + name, std::filesystem::copy_options::overwrite_existing);
  }

  QWidget window_;
  std::unique_ptr<MapArea> area_;
  ScriptedServices services_;
};

TEST_P(RealStormPicturesTest, HalongAndIanWithForecastsAndRadii) {
  for (const Storm& storm : {kHalong, kIan}) {
    // Both storms share one map, so the base map is repainted first and Ian's pictures do not
    // carry Halong's track.
    area_->RepaintBaseMap();
    // For example "halong" in the VKSR look gives halong_vksr_track.png and halong_vksr_latest.png
    // in the temporary folder.
    const std::string name = std::string(storm.name) + "_" + Look();
    const auto captures = DrawAndCapture({Deck(storm.deck), Forecast(storm.forecast)}, name);
    // No message box may have been asked for while the deck and forecast were drawn and captured.
    EXPECT_EQ(services_.CountOf("message"), 0u) << name;
    const auto track = testing::ProbePngFile(captures[0]);
    const auto latest = testing::ProbePngFile(captures[1]);
    ASSERT_TRUE(track) << name;
    ASSERT_TRUE(latest) << name;
    // Only the track capture's size and channel count are checked; 3 channels means the PNG has no
    // alpha.
    EXPECT_GE(track->width, 640);
    EXPECT_GE(track->height, 480);
    EXPECT_EQ(track->channels, 3);
    // The template text is drawn in cyan at the top-left of both pictures.
    int cyan = 0;
    // Counts exact 0x00FFFF pixels in the 300 x 40 corner of the track picture; more than 50 is
    // taken as the text being there.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 300; ++x) cyan += track->Rgb(x, y) == 0x00FFFFu ? 1 : 0;
    }
    EXPECT_GT(cyan, 50) << name;
    Keep(captures[0], "vantorel_" + name + "_track.png");
    Keep(captures[1], "vantorel_" + name + "_latest.png");
  }
}

TEST_P(RealStormPicturesTest, AllThirteenDecksOnOneMap) {
  // This test checks nothing and only writes pictures to /tmp, so without the variable it is
  // skipped.
  if (!SavePictures()) GTEST_SKIP() << "pictures for the eye only";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/atcf")) {
    if (entry.path().extension() == ".dat") files.push_back(entry.path().string());
  }
  // Only the decks are sorted by name. The forecasts are appended after them in whatever order the
  // directory gives.
  std::sort(files.begin(), files.end());
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/forecasts")) {
    if (entry.path().extension() == ".fst") files.push_back(entry.path().string());
  }
  Globals().open_file_queue = files;
  DrawQueuedFiles();
  const QImage& map = area_->MapCanvasWidget()->Image();
  // The western Pacific and the Atlantic, where the decks are.
  map.copy(1800, 150, 1500, 900).save(QString::fromStdString("/tmp/vantorel_all_" + Look() + "_wpac.png"));
  map.copy(4200, 300, 1200, 900).save(QString::fromStdString("/tmp/vantorel_all_" + Look() + "_atl.png"));
}

// Each test runs once per look, with names ending in /Plain for 0 and /Vksr for 1.
INSTANTIATE_TEST_SUITE_P(Looks, RealStormPicturesTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("Vksr") : std::string("Plain");
                         });

}  // namespace
}  // namespace vantorel
