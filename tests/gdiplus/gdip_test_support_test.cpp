// The session environment and helpers shared by the drawing-layer tests (no tests of its own).
#include <cstdlib>
#include <fstream>

#include "gdip_test_support.h"
#include "platform/file_io.h"

namespace vantorel::testing_gdip {

namespace {

// Registered as a global gtest environment, so SetUp runs once before the first test of the
// process and TearDown once after the last; every drawing test therefore shares one library
// session.
class SessionEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Fontconfig reads FONTCONFIG_FILE once, when the library first looks for fonts.
    std::string config = ScratchFolder() + "/fonts.conf";
    // The written config first pulls in the system configuration (skipped if absent). It then adds
    // two aliases: one maps a family name to a preferred installed family, and the other points a
    // family name at a family named as not installed.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                             "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                             "  <alias binding=\"same\"><family>Microsoft YaHei</family>"
                             "<prefer><family>WenQuanYi Micro Hei</family></prefer></alias>\n"
                             "  <alias><family>Vantorel Lost Face</family>"
                             "<prefer><family>Font That Is Not Installed</family></prefer></alias>\n"
                             "</fontconfig>\n";
    // Overwrite flag 1 replaces any value inherited from the calling shell. The variable has to be
    // in place before GdipSessionStartup below, not after it.
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    GdipSessionStartup();
  }
  // Pairs with the single GdipSessionStartup in SetUp.
  void TearDown() override { GdipSessionShutdown(); }
};

::testing::Environment* const kSession = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

}  // namespace

const std::string& ScratchFolder() {
  // A function-local static, so the folder path is built and created only on the first call; later
  // calls return the same reference.
  static const std::string folder = [] {
    std::string path = PrivateTempFolder() + "/gdiplus_tests";
    MakeDirectoryPath(path);
    return path;
  }();
  return folder;
}

// Counts pixels whose red, green and blue are all below 128, ignoring alpha. The scanned box is
// half-open, [x0,x1) by [y0,y1), and is clipped to the bitmap. For example, (-5,-5,5,5) on a
// 100x100 bitmap scans only x and y 0..4.
int Pixels::CountDark(int x0, int y0, int x1, int y1) const {
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
      if (Red(x, y) < 128 && Green(x, y) < 128 && Blue(x, y) < 128) ++count;
  return count;
}

// Reads one uint32 ARGB value per pixel, so the row stride passed is width * 4 bytes. A negative
// height is clamped to an empty buffer, and a zero-sized image skips the read.
Pixels ReadAll(GdipImage& image) {
  Pixels pixels;
  pixels.width = image.GetWidth();
  pixels.height = image.GetHeight();
  pixels.argb.assign(static_cast<std::size_t>(pixels.width) * std::max(pixels.height, 0), 0);
  if (pixels.width > 0 && pixels.height > 0) {
    // EXPECT rather than ASSERT: a failed read is recorded, but the zero-filled pixels are still
    // returned.
    EXPECT_TRUE(image.ReadPixels(pixels.argb.data(), pixels.width * 4, pixels.width, pixels.height));
  }
  return pixels;
}

// ASSERT in a void helper returns only from this helper, not from the calling test. The steps run
// in order: bitmap, graphics bound to it, smoothing, then a clear to opaque white.
void MakeCanvas(GdipImage& image, GdipGraphics& graphics, int width, int height, int smoothing) {
  ASSERT_TRUE(image.CreateBitmap(width, height)) << GdipStatusText();
  ASSERT_TRUE(graphics.FromImage(image)) << GdipStatusText();
  ASSERT_TRUE(graphics.SetSmoothingMode(smoothing));
  ASSERT_TRUE(graphics.Clear(0xFFFFFFFF));
}

}  // namespace vantorel::testing_gdip
