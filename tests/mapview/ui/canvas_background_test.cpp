// Each state the canvas's surface and background can be in: what it holds, what it shows, and
// where the first drawing and the next clear take it.
#include "mapview/ui/canvas_background.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "mapview/canvas.h"
#include "mapview/drawn_pixels.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "tests/support/test_folder.h"
#include "tests/support/ui/picture_bytes.h"

namespace vantorel {
namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kNavy = 0x800000;
constexpr std::size_t kSurfaceBytes = std::size_t{kWidth} * kHeight * 4;

// A map-like picture: every pixel differs from its neighbours and from white.
QImage Gradient() {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgb((x * 7) % 200, (y * 5) % 200, 90));
  }
  return picture;
}

// The map as a PNG and as a JPEG file, stamped before it is read.
struct Map {
  std::string png;
  std::string jpeg;
  std::string path;
  FileStamp stamp;
};

QImage Solid(std::uint32_t colour) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  return image;
}

const char* Name(CanvasBackground::State state) {
  switch (state) {
    case CanvasBackground::State::kBlank:
      return "blank";
    case CanvasBackground::State::kNoPicture:
      return "no picture";
    case CanvasBackground::State::kSharedPicture:
      return "shared picture";
    case CanvasBackground::State::kPictureBeside:
      return "picture beside";
    case CanvasBackground::State::kJpeg:
      return "JPEG";
  }
  return "?";
}

TEST(CanvasBackgroundTest, EachStateHoldsShowsDrawsAndClearsAsItShould) {
  using State = CanvasBackground::State;
  TestFolder folder("canvas-background-");
  Map map{PictureBytes(Gradient(), "PNG"), PictureBytes(Gradient(), "JPG", 95), folder.Path() + "/nasa_1.jpg", {}};
  ASSERT_TRUE(WriteFileAtomic(map.path, map.jpeg));
  const std::optional<FileStamp> stamp = CurrentFileStamp(map.path);
  ASSERT_TRUE(stamp);
  map.stamp = *stamp;
  const QImage png_map = Gradient();
  const QImage jpeg_map = DecodeToQImage(map.jpeg);
  ASSERT_FALSE(jpeg_map.isNull());

  struct Row {
    const char* name;
    std::function<void(CanvasBackground&)> make;
    State state;
    bool names_file;
    std::size_t held;    // bytes of pictures held
    QImage shows;        // what the surface shows
    State drawn;         // after the first drawing takes the surface (ToDraw)
    bool draw_reads;     // that drawing reads the map's file
    State cleared;       // after a clear
    bool cleared_names;  // the clear names the file again
    QImage clear_shows;  // what the surface shows after the clear (white back colour)
  };
  const std::vector<Row> rows = {
      {"blank after a resize",
       [](CanvasBackground& b) {
         b.Clear(kNavy);
         ASSERT_TRUE(b.Resize(kWidth, kHeight + 1, kNavy));
         ASSERT_TRUE(b.Resize(kWidth, kHeight, kNavy));
       },
       State::kBlank, false, kSurfaceBytes, Solid(kNavy), State::kNoPicture, false, State::kNoPicture, false,
       Solid(kWhite)},
      {"no picture", [](CanvasBackground& b) { b.Clear(kNavy); }, State::kNoPicture, false, kSurfaceBytes, Solid(kNavy),
       State::kNoPicture, false, State::kNoPicture, false, Solid(kWhite)},
      {"a picture shared, from no file", [&](CanvasBackground& b) { ASSERT_TRUE(b.ShowPicture(map.png, kWhite)); },
       State::kSharedPicture, false, kSurfaceBytes, png_map, State::kPictureBeside, false, State::kSharedPicture, false,
       png_map},
      {"a picture shared, from its JPEG file",
       [&](CanvasBackground& b) {
         ASSERT_TRUE(b.ShowPicture(map.jpeg, kWhite));
         b.NameSource(map.path, map.stamp);
       },
       State::kSharedPicture, true, kSurfaceBytes, jpeg_map, State::kJpeg, true, State::kSharedPicture, true, jpeg_map},
      {"a picture beside a surface drawn on",
       [&](CanvasBackground& b) {
         ASSERT_TRUE(b.ShowPicture(map.png, kWhite));
         b.ToDraw();
       },
       State::kPictureBeside, false, 2 * kSurfaceBytes, png_map, State::kPictureBeside, false, State::kSharedPicture,
       false, png_map},
      {"a JPEG kept as its bytes under a drawing over every pixel",
       [&](CanvasBackground& b) {
         DrawnPixels all;
         all.Reset(kWidth, kHeight);
         all.MarkAll();
         ASSERT_TRUE(b.ReplaceUnderDrawing(map.jpeg, all, kWhite));
       },
       State::kJpeg, false, kSurfaceBytes + map.jpeg.size(), Solid(kWhite), State::kJpeg, false, State::kSharedPicture,
       false, jpeg_map},
      {"a JPEG file's bytes kept for a map adopted with lines on it",
       [&](CanvasBackground& b) {
         ASSERT_TRUE(b.Adopt(jpeg_map.copy(), QImage(), true, true, MapPictureFile{map.path, map.stamp, map.jpeg}));
       },
       State::kJpeg, true, kSurfaceBytes + map.jpeg.size(), jpeg_map, State::kJpeg, false, State::kSharedPicture, true,
       jpeg_map},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CanvasBackground background(kWidth, kHeight, kWhite);
    row.make(background);
    EXPECT_EQ(Name(background.CurrentState()), Name(row.state));
    EXPECT_EQ(background.NamesFile(), row.names_file);
    EXPECT_EQ(background.HeldBytes(), row.held);
    EXPECT_EQ(background.HasPicture(), row.state != State::kBlank && row.state != State::kNoPicture);
    if (row.state == State::kBlank) {
      EXPECT_EQ(background.BlankColour(), kNavy);
    }
    EXPECT_EQ(background.Filled(), row.shows);

    const std::size_t reads = background.SourceReads();
    const uchar* pixels = background.Surface().constBits();
    const bool was_shared = background.CurrentState() == State::kSharedPicture;
    QImage& surface = background.ToDraw();
    EXPECT_EQ(Name(background.CurrentState()), Name(row.drawn));
    EXPECT_EQ(background.SourceReads() > reads, row.draw_reads);
    EXPECT_TRUE(surface.isDetached());
    // Shared pixels are taken only from a JPEG file still as it was; otherwise copied.
    if (was_shared) {
      EXPECT_EQ(surface.constBits() == pixels, row.draw_reads);
    }
    EXPECT_EQ(surface, row.shows);
    // At most one full-size picture beside the surface.
    EXPECT_LE(background.HeldBytes(), 2 * kSurfaceBytes + map.jpeg.size());

    background.Clear(kWhite);
    EXPECT_EQ(Name(background.CurrentState()), Name(row.cleared));
    EXPECT_EQ(background.NamesFile(), row.cleared_names);
    EXPECT_EQ(background.Filled(), row.clear_shows);
    EXPECT_TRUE(background.Untouched());
  }
}

}  // namespace
}  // namespace vantorel
