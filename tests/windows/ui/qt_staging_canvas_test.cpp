// Area captures assembled on the off-screen Qt staging canvas: the template's text lines are
// drawn as pixels in the capture's text colour, each on its own line.
#include "windows/ui/qt_staging_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "mapview/map_view_host.h"
#include "mapview/recording_canvas.h"
#include "mapview/recording_map_view_host.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/settings.h"
#include "tests/support/png_probe.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kCyan = 0x00FFFF;  // the staging text colour RGB(0, 255, 255)

class QtStagingCanvasTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    const CanvasPixels p = host_.MapCanvas().Pixels();
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) p.data[y * p.stride + x] = 0xFF303030u;
    }
    host_.MapCanvas().PixelsChanged();
    SetMapViewHost(&host_);
    Globals().track_extent = {400, 200, 450, 250};
    WriteSetting("images", "DrawTextA", "1");
    WriteSetting("images", "TextA", "HALONG 1411\\nACE 40.1");
  }
  void TearDown() override {
    SetStagingCanvasFactory(nullptr);
    SetMapViewHost(nullptr);
    TempProgramFolderTest::TearDown();
  }
  // Cyan pixels in rows [top, bottom) of the capture.
  static int CyanIn(const testing::PngProbe& png, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < png.width; ++x) count += png.Rgb(x, y) == kCyan ? 1 : 0;
    }
    return count;
  }
  std::optional<testing::PngProbe> Capture(const std::string& name) {
    const std::string out = Path(name);
    services_.save_answers.push_back(out);
    CaptureTrackArea();
    return testing::ProbePngFile(out);
  }

  RecordingMapViewHost host_{1000, 500};
  ScriptedServices services_;
  ScopedServices scoped_{&services_};
};

TEST_F(QtStagingCanvasTest, TemplateLinesAppearAsPixels) {
  InstallQtStagingCanvas();
  const auto png = Capture("track.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 640);
  ASSERT_EQ(png->height, 480);
  // Two lines of 20-pixel characters from the top-left corner, nothing below them.
  EXPECT_GT(CyanIn(*png, 0, 22), 40);
  EXPECT_GT(CyanIn(*png, 22, 44), 20);
  EXPECT_EQ(CyanIn(*png, 60, 480), 0);
  // The map is still there beside the text.
  EXPECT_EQ(png->Rgb(600, 300), 0x303030u);
  // The staging canvas was never put on the screen.
  for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible());
}

TEST_F(QtStagingCanvasTest, WithoutTheQtCanvasNoTextIsDrawn) {
  const auto png = Capture("plain.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(CyanIn(*png, 0, 44), 0);
}

}  // namespace
}  // namespace vantorel
