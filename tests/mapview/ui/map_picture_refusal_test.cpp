// Map pictures are the user's files: a header that claims far more than its scale's map, or none
// at all, takes the scale change's failure path (the scale kept, a box saying the file cannot be
// read) without reserving the claimed size; a picture damaged part-way applies its scale without map, with one box saying it cannot
// be read; the repaint and the map switch treat a refused picture as missing, and the minimap
// stays blank.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>

#include "mapview/map_picture.h"
#include "mapview/map_scale.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/minimap_window.h"
#include "mapview/ui/qt_canvas.h"
#include "state/options.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

std::string Encode(int width, int height, const char* format, int quality = -1) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, quality));
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void PutBe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// The damaged headers that once made the program reserve gigabytes for a few hundred bytes.
std::string HugeJpeg() {
  std::string jpeg =
      ReadWholeFile(std::string(VANTOREL_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_map_picture/progressive.jpg").value();
  for (std::size_t i = 2; i + 9 <= jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    if (marker == 0xC2 || marker == 0xC0) {
      for (std::size_t k = 5; k < 9; ++k) jpeg[i + k] = k % 2 ? '\x7F' : '\xFF';
      break;
    }
    i += 2 + ((static_cast<std::size_t>(static_cast<unsigned char>(jpeg[i + 2])) << 8) |
              static_cast<unsigned char>(jpeg[i + 3]));
  }
  return jpeg;
}
std::string HugePng() {
  std::string png = Encode(40, 20, "PNG");
  PutBe32(png, 16, kMaxPictureSide);
  PutBe32(png, 20, kMaxPictureSide);
  const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17));
  PutBe32(png, 29, crc);  // a well-formed header whose data is far too short
  return png;
}
std::string HugeBmp() {
  std::string bmp = Encode(8, 4, "BMP");
  for (const std::size_t at : {std::size_t{18}, std::size_t{22}}) {
    bmp[at] = static_cast<char>(kMaxPictureSide & 0xFF);
    bmp[at + 1] = static_cast<char>(kMaxPictureSide >> 8);
    bmp[at + 2] = bmp[at + 3] = 0;
  }
  return bmp;
}

// What the process holds from the heap (0 under AddressSanitizer, whose heap mallinfo does not see).
std::size_t HeapHeld() {
  const struct mallinfo2 m = mallinfo2();
  return m.arena + m.hblkhd;
}

long PeakResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class MapPictureRefusalTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
    area_ = std::make_unique<MapArea>();
    area_->resize(800, 600);
    // The main window's step, less its beep while drawing: the buttons go where the program's go.
    area_->on_zoom_step = [this](int step) {
      if (const auto target = ZoomStepTarget(AppOptions().display_scale, step)) Zoom(*target);
    };
  }
  void TearDown() override {
    area_.reset();
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  void PutMap(int scale, const std::string& bytes) { Put("nasa/nasa_" + std::to_string(scale) + ".jpg", bytes); }
  bool Zoom(int scale) {
    Globals().display_scale = scale;
    return area_->ApplyZoom();
  }
  // The scale change failed with its message, and scale 2 (90 x 45) is still shown. The file at
  // `path` is there, so the box says it cannot be read, never that it does not exist.
  void ExpectRefusedAndScaleTwoKept(int scale, const std::string& path) {
    EXPECT_EQ(Globals().display_scale, 2);
    EXPECT_EQ(Globals().applied_display_scale, 2);
    EXPECT_EQ(AppOptions().display_scale, 2);
    EXPECT_EQ(area_->MapCanvasWidget()->Width(), 90);
    EXPECT_EQ(area_->MapCanvasWidget()->Height(), 45);
    const auto messages = services_.CallsOf("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, ZoomUnreadableText(scale, path));
    EXPECT_NE(messages[0].text, ZoomMissingText(scale, MapPicturePattern(scale)));
    EXPECT_EQ(messages[0].caption, ZoomMissingCaption());
    services_.ClearCalls();
  }

  ScriptedServices services_;
  std::unique_ptr<MapArea> area_;
};

TEST_F(MapPictureRefusalTest, HeadersFarBeyondTheScaleAreRefusedBeforeAnythingIsReserved) {
  PutMap(2, Encode(90, 45, "JPG"));
  struct Case {
    const char* name;
    std::string bytes;
    int header_width;
  } cases[] = {{"837-byte JPEG", HugeJpeg(), kMaxPictureSide},
               {"PNG", HugePng(), kMaxPictureSide},
               {"BMP", HugeBmp(), kMaxPictureSide},
               // Just over twice the scale-3 size (10800 x 5400) on one side.
               {"wide JPEG",
                [] {
                  std::string j = Encode(16, 8, "JPG");
                  const std::size_t sof = j.find("\xFF\xC0");
                  j[sof + 7] = static_cast<char>(10801 >> 8);
                  j[sof + 8] = static_cast<char>(10801 & 0xFF);
                  return j;
                }(),
                10801},
               // What an interrupted copy or download leaves: no size at all.
               {"empty file", "", 0},
               {"JPEG cut before its frame header",
                [] {
                  const std::string j = Encode(16, 8, "JPG");
                  return j.substr(0, j.find("\xFF\xC0"));
                }(),
                0}};
  const std::string path = ProgramPath("nasa/nasa_3.jpg");
  for (const TerrainDrawing mode : {TerrainDrawing::kBackgroundPicture, TerrainDrawing::kPaintedIn}) {
    Globals().terrain_drawing_mode = mode;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(static_cast<int>(mode)));
      ASSERT_TRUE(Zoom(2));
      services_.ClearCalls();
      EXPECT_EQ(ReadPictureSize(c.bytes).width, c.header_width);
      PutMap(3, c.bytes);
      const std::size_t before = HeapHeld();
      EXPECT_FALSE(Zoom(3));
      EXPECT_LT(HeapHeld() - std::min(HeapHeld(), before), std::size_t{8} << 20);
      ExpectRefusedAndScaleTwoKept(3, path);
    }
  }
}

TEST_F(MapPictureRefusalTest, SizesUpToTwiceTheScalesOwnSizeAreStillAccepted) {
  EXPECT_TRUE(MapPictureSizeAccepted({3600, 1800}, 1));
  EXPECT_TRUE(MapPictureSizeAccepted({3600, 1800}, 0));  // the minimap's picture, as scale 1
  EXPECT_FALSE(MapPictureSizeAccepted({3601, 1800}, 1));
  EXPECT_FALSE(MapPictureSizeAccepted({3600, 1801}, 0));
  EXPECT_TRUE(MapPictureSizeAccepted({kMaxPictureSide, 18000}, 10));
  EXPECT_TRUE(MapPictureSizeAccepted({18, 9}, 10));  // small pictures are the user's choice
  EXPECT_FALSE(MapPictureSizeAccepted({18, 9}, 11));
  EXPECT_FALSE(MapPictureSizeAccepted({0, 9}, 1));
  PutMap(1, Encode(3600, 1800, "JPG", 40));
  EXPECT_TRUE(Zoom(1));
  EXPECT_EQ(area_->MapCanvasWidget()->Width(), 3600);
}

TEST_F(MapPictureRefusalTest, APictureDamagedPartWayAppliesItsScaleWithoutMapAndOneBox) {
  PutMap(2, Encode(90, 45, "JPG"));
  const std::string good = Encode(270, 135, "JPG");
  const std::string png = Encode(270, 135, "PNG");
  const std::string path = ProgramPath("nasa/nasa_3.jpg");
  enum class Step { kApplyZoom, kZoomInButton };
  for (const TerrainDrawing mode : {TerrainDrawing::kBackgroundPicture, TerrainDrawing::kPaintedIn}) {
    Globals().terrain_drawing_mode = mode;
    for (const std::string& damaged : {good.substr(0, good.size() / 3), png.substr(0, png.size() * 6 / 10)}) {
      for (const Step step : {Step::kApplyZoom, Step::kZoomInButton}) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", " + std::to_string(damaged.size()) + " bytes, step " +
                     std::to_string(static_cast<int>(step)));
        PutMap(3, Encode(270, 135, "JPG"));
        ASSERT_TRUE(Zoom(3));  // shown once whole, then damaged, as a user's file may be
        ASSERT_TRUE(Zoom(2));
        services_.ClearCalls();
        PutMap(3, damaged);
        if (step == Step::kApplyZoom) {
          EXPECT_TRUE(Zoom(3));
        } else {
          area_->ZoomInButton()->click();
        }
        // The file is there: one box, saying it cannot be read, never that it does not exist.
        const auto messages = services_.CallsOf("message");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, ZoomUnreadableText(3, path));
        EXPECT_NE(messages[0].text, ZoomMissingText(3, MapPicturePattern(3)));
        // The scale applies: the canvas has the header's size and no map, not half a grey one.
        EXPECT_EQ(Globals().display_scale, 3);
        EXPECT_EQ(Globals().applied_display_scale, 3);
        EXPECT_EQ(AppOptions().display_scale, 3);
        const QtCanvas& canvas = *area_->MapCanvasWidget();
        EXPECT_EQ(canvas.Width(), 270);
        EXPECT_EQ(canvas.Height(), 135);
        EXPECT_FALSE(canvas.HasBackgroundPicture());
        for (const auto& [x, y] : {std::pair{30, 20}, std::pair{135, 67}, std::pair{260, 130}}) {
          EXPECT_EQ(canvas.Pixel(x, y), 0xFFFFFFu) << x << "," << y;
        }
        // From the damaged scale to a missing one: that one's box alone, the damaged scale kept.
        services_.ClearCalls();
        EXPECT_FALSE(Zoom(4));
        const auto missing = services_.CallsOf("message");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0].text, ZoomMissingText(4, MapPicturePattern(4)));
        EXPECT_EQ(Globals().applied_display_scale, 3);
        EXPECT_EQ(canvas.Width(), 270);
      }
    }
  }
}

TEST_F(MapPictureRefusalTest, RepaintAndMapSwitchTreatARefusedPictureAsMissing) {
  PutMap(2, Encode(90, 45, "JPG"));
  Globals().terrain_drawing_mode = TerrainDrawing::kPaintedIn;
  ASSERT_TRUE(Zoom(2));
  PutMap(2, HugeJpeg());
  const long peak_before = PeakResidentKb();
  area_->RepaintBaseMap();
  EXPECT_EQ(area_->MapCanvasWidget()->Width(), 90);
  EXPECT_EQ(area_->MapCanvasWidget()->Pixel(30, 20), 0xFFFFFFu);  // no map painted in
  Globals().terrain_drawing_mode = TerrainDrawing::kBackgroundPicture;
  area_->ApplyShowMap();
  EXPECT_FALSE(area_->MapCanvasWidget()->HasBackgroundPicture());
  EXPECT_TRUE(services_.CallsOf("message").empty());
  EXPECT_LT(PeakResidentKb() - peak_before, 64 * 1024);  // nothing of the claimed 4 GB was touched
}

TEST_F(MapPictureRefusalTest, TheMinimapStaysBlankWithAnOversizedWorldPicture) {
  for (const std::string& world : {HugeJpeg(), Encode(3601, 10, "JPG")}) {
    PutMap(0, world);
    MapArea area;
    const QImage& picture = area.Minimap()->WorldCanvas()->Image();
    EXPECT_EQ(picture.pixel(100, 50), qRgb(255, 255, 255));
  }
  PutMap(0, Encode(360, 180, "JPG"));
  MapArea area;
  EXPECT_NE(area.Minimap()->WorldCanvas()->Image().pixel(100, 50), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace vantorel
