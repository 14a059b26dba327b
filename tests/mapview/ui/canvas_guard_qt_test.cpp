// The real canvas with damaged coordinates: saturated values from a damaged file draw nothing
// when wholly off, lines that reach the canvas keep their slope, and no arithmetic on the way
// overflows (the sanitizer build aborts on that).
#include <gtest/gtest.h>

#include <QImage>
#include <climits>

#include "mapview/draw/forecast_drawer.h"
#include "mapview/draw/line_set.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/run_guard.h"
#include "platform/scripted_services.h"
#include "state/globals.h"
#include "state/options.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

bool AllWhite(const QtCanvas& canvas) {
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.Pixel(x, y) != kWhite) return false;
    }
  }
  return true;
}

TEST(QtCanvasGuardTest, CommandsWhollyOffTheCanvasDrawNothingWhateverTheirValues) {
  QtCanvas canvas(nullptr, 200, 100);
  canvas.SetPenColour(0);
  canvas.SetBrushColour(0x0000FF);
  canvas.SetTextColour(0);
  canvas.SetPenWidth(5);
  QtCanvas source(nullptr, 20, 20);
  source.SetBackColour(0);
  source.Clear();
  const int handle = canvas.LoadPictureBytes(source.Snapshot());
  ASSERT_NE(handle, 0);
  for (const int far : {INT_MAX, INT_MIN, INT_MAX - 3, INT_MIN + 3, 1 << 30, -(1 << 30)}) {
    SCOPED_TRACE(far);
    const int near = far > 0 ? far - 20 : far + 20;  // the box's other side, just as far off
    canvas.Line(far, far, far, 0);
    canvas.Line(far, 10, near, 90);
    canvas.Ellipse(far, 10, near, 30);
    canvas.Ellipse(10, far, 30, near);
    canvas.Rectangle(far, far, near, near);
    canvas.Arc(far, 10, near, 30, far, 10, near, 30);
    const CanvasPoint polygon[] = {{far, 10}, {near, 20}, {far, 30}};
    canvas.Polygon(polygon);
    canvas.WriteText(far, 10, "TYPHOON");
    canvas.WriteText(10, far, "TYPHOON");
    canvas.SetTextPosition(far, far);
    canvas.WriteLine("one");
    canvas.WriteLine("two");
    canvas.DrawPicture(handle, far, far, 20, 20);
    canvas.DrawPicture(handle, 10, far, 20, 20);
    canvas.CopyArea(source, 0, 0, 20, 20, far, far);
    canvas.CopyArea(source, far, far, 20, 20, 0, 0);
    if (far > 0) {  // sizes that reach past the int range
      canvas.DrawPicture(handle, far, 10, INT_MAX, INT_MAX);
      canvas.CopyArea(source, 0, 0, INT_MAX, INT_MAX, far, far);
    }
    EXPECT_TRUE(AllWhite(canvas));
  }
}

TEST(QtCanvasGuardTest, ALineReachingFarOffKeepsItsSlopeAndShapesFarBeyondStillShowTheirVisiblePart) {
  QtCanvas cut(nullptr, 200, 100), reference(nullptr, 200, 100);
  for (QtCanvas* canvas : {&cut, &reference}) canvas->SetPenColour(0x0000FF);
  // Slope 1/2 from (50, 50): leaves the canvas's reach at (350, 200).
  cut.Line(50, 50, 2000000050, 1000000050);
  reference.Line(50, 50, 350, 200);
  EXPECT_EQ(cut.Image(), reference.Image());
  EXPECT_EQ(cut.Pixel(100, 75), 0x0000FFu);

  // A rectangle from far left to far right fills its rows across the whole canvas.
  QtCanvas wide(nullptr, 200, 100);
  wide.SetBrushColour(0x00FF00);
  wide.SetPenColour(0x00FF00);
  wide.Rectangle(INT_MIN, 40, INT_MAX, 60);
  EXPECT_EQ(wide.Pixel(0, 50), 0x00FF00u);
  EXPECT_EQ(wide.Pixel(199, 50), 0x00FF00u);
  EXPECT_EQ(wide.Pixel(100, 70), kWhite);
  // A triangle with a corner far to the right keeps its part on the canvas.
  QtCanvas triangle(nullptr, 200, 100);
  triangle.SetBrushColour(0x00FF00);
  triangle.SetPenColour(0x00FF00);
  const CanvasPoint corners[] = {{0, 0}, {INT_MAX, 0}, {0, 99}};
  triangle.Polygon(corners);
  EXPECT_EQ(triangle.Pixel(150, 10), 0x00FF00u);
  EXPECT_EQ(triangle.Pixel(5, 90), 0x00FF00u);
}

// The damaged files that reached the canvas with saturated values: a "Line.set" end and a
// forecast longitude (43000000000E reads as 4.3e9 degrees) with its hour and intensity labels.
class QtCanvasGuardFileTest : public TempProgramFolderTest {};

TEST_F(QtCanvasGuardFileTest, DamagedLineSetAndForecastCoordinatesDrawOnlyWhatIsOnTheCanvas) {
  // The forecast colours its fixes through the program's colour plug-in.
  const auto plugin = ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll");
  ASSERT_TRUE(plugin) << "the program folder has no color.dll";
  Put("color.dll", *plugin);
  ScriptedServices services;
  ScopedServices scope(&services);
  SetExitPending(false);
  QtCanvas canvas(nullptr, 3600, 1800);
  EXPECT_EQ(DrawLineSetText(canvas, "far|255/0/0/1/1|0/1e30/10/20\r\nnear|255/0/0/1/1|0/1e30/0/1e30\r\n"), 2);
  canvas.SetFontName("Consolas");
  canvas.SetFontSize(12);
  DrawForecastText(canvas,
                   "WP09 2014071600 P+0 10.0 4300000000.0 30 998 TD\r\n"
                   "WP09 2014071600 P+12 1e30 1e30 40 990 TS\r\n"
                   "WP09 2014071600 P+24 -1e30 -1e30 40 990 TS\r\n",
                   ForecastLook{true, false, ForecastMark::kHoursAndWinds, false}, nullptr);
  // The first Line.set line comes in from far east to (200, 800), its end left out; the
  // rest is off the map or crosses it in a few thin lines.
  EXPECT_EQ(canvas.Pixel(201, 800), 0x0000FFu);
  int drawn = 0;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) drawn += canvas.Pixel(x, y) != kWhite;
  }
  EXPECT_LT(drawn, 30000);
}

}  // namespace
}  // namespace vantorel
