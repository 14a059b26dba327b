// The first map decoded while the splash fades in: shown exactly as a change of scale that reads
// the file itself shows it, and only when it was made from that file as it is now.
#include "mapview/ui/start_map_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "mapview/map_scale.h"
#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/scripted_services.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

class StartMapPictureTest : public TempProgramFolderTest {
 protected:
  void SetUp() override {
    TempProgramFolderTest::SetUp();
    SetServices(&services_);
  }
  void TearDown() override {
    // Nothing of one test's fetch may reach the next.
    (void)TakeStartMapPicture("", {});
    SetServices(nullptr);
    TempProgramFolderTest::TearDown();
  }
  // A picture whose every pixel tells where it is, so a shifted or partial decode shows.
  void PutPicture(int scale, int width, int height, int shade) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, shade));
    }
    MakeDirectoryPath(Path("nasa"));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("nasa/nasa_" + std::to_string(scale) + ".png"))));
  }
  // The canvas after the first change of scale of a new map area, with or without a fetch.
  QImage FirstZoom(int scale, TerrainDrawing mode, bool auto_mark, const MapStartRequest* fetch) {
    Globals().display_scale = scale;
    Globals().terrain_drawing_mode = mode;
    AppOptions().auto_mark = auto_mark;
    if (fetch != nullptr) BeginStartMapPicture(*fetch);
    MapArea area;
    area.resize(800, 600);
    EXPECT_TRUE(area.ApplyZoom());
    QtCanvas& canvas = *area.MapCanvasWidget();
    background_ = canvas.HasBackgroundPicture();
    pen_ = {canvas.PenColour(), canvas.PenWidth(), canvas.PenStyle()};
    drawn_ = QImage(canvas.Width(), canvas.Height(), QImage::Format_Grayscale8);
    for (int y = 0; y < canvas.Height(); ++y) {
      for (int x = 0; x < canvas.Width(); ++x) drawn_.scanLine(y)[x] = canvas.IsDrawn(x, y) ? 255 : 0;
    }
    const QImage shown = canvas.Image().copy();
    // What was drawn keeps its colour under another map; what was not takes the new one.
    canvas.SetBackgroundPicture(ReadWholeFile(Path("other.png")).value_or(""));
    under_other_map_ = canvas.Image().copy();
    return shown;
  }
  ScriptedServices services_;
  bool background_ = false;
  QImage drawn_, under_other_map_;
  struct Pen {
    std::uint32_t colour;
    int width, style;
    bool operator==(const Pen&) const = default;
  } pen_{};
};

TEST_F(StartMapPictureTest, TheFetchedMapShowsAsTheFileDoes) {
  PutPicture(3, 54, 27, 40);
  ASSERT_TRUE(QImage(54, 27, QImage::Format_RGB32).save(QString::fromStdString(Path("other.png"))));
  // Dashed, dotted, wide and pen-less lines, one partly and one wholly off the map, a line
  // without ends that still sets the pen, and one line with no pen at all.
  const std::string line_sets[] = {
      "",
      "A|190/190/190/1/3|80/0/80/360\r\nB|255/0/0/1/1|0/100/-60/100\r\nC|0/0/255/3/2|10/-20/-10/20\r\n"
      "D|0/255/0/1/2|0/0/0/360\r\nE|9/9/9/1/0|20/0/20/360\r\nF|1/2/3/1/4|95/0/-95/720\r\n"
      "G|10/20/30/1/5|1/1/1/1\r\nH|7/8/9/2/1|5/0\r\nbroken line\r\n",
      "Off|40/50/60/2/1|120/400/130/500\r\n",
  };
  struct Case {
    TerrainDrawing mode;
    bool auto_mark;
  } cases[] = {{TerrainDrawing::kBackgroundPicture, false}, {TerrainDrawing::kBackgroundPicture, true}, {TerrainDrawing::kPaintedIn, false}, {TerrainDrawing::kPaintedIn, true}};
  for (const std::string& line_set : line_sets) {
    Put("Line.set", line_set);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " auto mark " << c.auto_mark << " lines " << line_set);
      const QImage read = FirstZoom(3, c.mode, c.auto_mark, nullptr);
      const bool read_background = background_;
      const QImage read_drawn = drawn_, read_under_other_map = under_other_map_;
      const Pen read_pen = pen_;
      const MapStartRequest request{3, c.mode, c.auto_mark};
      const QImage fetched = FirstZoom(3, c.mode, c.auto_mark, &request);
      EXPECT_EQ(fetched, read);
      EXPECT_EQ(background_, read_background);
      EXPECT_EQ(drawn_, read_drawn);
      EXPECT_EQ(under_other_map_, read_under_other_map);
      EXPECT_TRUE(pen_ == read_pen);
    }
  }
}

// Over a JPEG map the lines are drawn on the decoded map itself and the canvas keeps the file's
// bytes as the background, as the first drawing after a change of scale leaves it: one picture,
// not the map and a copy. What shows, what counts as drawn and what a clear gives back are as
// without the fetch.
TEST_F(StartMapPictureTest, OverAJpegMapTheCanvasKeepsOnePicture) {
  QImage map(54, 27, QImage::Format_RGB32);
  for (int y = 0; y < 27; ++y) {
    for (int x = 0; x < 54; ++x) map.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, 40));
  }
  MakeDirectoryPath(Path("nasa"));
  ASSERT_TRUE(map.save(QString::fromStdString(Path("nasa/nasa_3.jpg")), "JPG"));
  ASSERT_TRUE(QImage(54, 27, QImage::Format_RGB32).save(QString::fromStdString(Path("other.png"))));
  const std::string jpeg = ReadWholeFile(Path("nasa/nasa_3.jpg")).value_or("");
  QtCanvas bare(nullptr, 54, 27);
  ASSERT_TRUE(bare.SetBackgroundPicture(jpeg));
  const std::size_t one_picture = static_cast<std::size_t>(bare.Image().sizeInBytes());
  for (const bool any_on_the_map : {true, false}) {
    SCOPED_TRACE(any_on_the_map ? "lines on the map" : "no line on the map");
    Put("Line.set", any_on_the_map ? "A|190/190/190/1/3|80/0/80/360\r\nC|0/0/255/3/2|10/-20/-10/20\r\n"
                                     "D|0/255/0/1/2|0/0/0/360\r\nH|7/8/9/2/1|5/0\r\n"
                                   : "Off|40/50/60/2/1|-400/0/-500/10\r\n");
    const QImage read = FirstZoom(3, TerrainDrawing::kBackgroundPicture, true, nullptr);
    const QImage read_drawn = drawn_, read_under_other_map = under_other_map_;
    const Pen read_pen = pen_;
    const MapStartRequest request{3, TerrainDrawing::kBackgroundPicture, true};
    EXPECT_EQ(FirstZoom(3, TerrainDrawing::kBackgroundPicture, true, &request), read);
    EXPECT_TRUE(background_);
    EXPECT_EQ(drawn_, read_drawn);
    EXPECT_EQ(under_other_map_, read_under_other_map);
    EXPECT_TRUE(pen_ == read_pen);

    BeginStartMapPicture(request);
    Globals().display_scale = 3;
    MapArea area;
    ASSERT_TRUE(area.ApplyZoom());
    QtCanvas& canvas = *area.MapCanvasWidget();
    EXPECT_EQ(canvas.Image(), read);
    // With lines: the drawing's picture and the JPEG; without: the map shared as the background.
    EXPECT_EQ(canvas.HeldPictureBytes(), one_picture + (any_on_the_map ? jpeg.size() : 0));
    canvas.Clear();
    EXPECT_EQ(canvas.Image(), bare.Image());
    EXPECT_EQ(canvas.HeldPictureBytes(), one_picture);
    EXPECT_TRUE(canvas.HasBackgroundPicture());
  }
}

// The JPEG kept in place of a picture with lines drawn ahead: only one that still carries the
// stamp it was read with, and only a JPEG; the canvas is left as it was otherwise.
TEST_F(StartMapPictureTest, AMapWithLinesIsAdoptedOnlyOverItsUnchangedJpeg) {
  QImage map(40, 30, QImage::Format_RGB32);
  map.fill(qRgb(10, 90, 160));
  MakeDirectoryPath(Path("nasa"));
  const std::string path = Path("nasa/map.jpg");
  ASSERT_TRUE(map.save(QString::fromStdString(path), "JPG"));
  const std::string jpeg = ReadWholeFile(path).value_or("");
  const std::optional<FileStamp> stamp = CurrentFileStamp(path);
  ASSERT_TRUE(stamp);
  QtCanvas canvas(nullptr, 40, 30);
  ASSERT_TRUE(canvas.SetBackgroundPicture(jpeg));
  const QImage decoded = canvas.Image().copy();
  const auto lined = [&decoded](DrawnPixels& drawn) {
    QImage picture = decoded.copy();
    drawn.Reset(40, 30);
    const CanvasPenLine line{0x0000FF, 1, kPenSolid, true, 2, 5, 30, 5};
    EXPECT_TRUE(DrawLinesAhead(picture, drawn, std::span(&line, 1)));
    return picture;
  };
  const auto adopt = [&](std::optional<MapPictureFile> file) {
    DrawnPixels drawn;
    QImage picture = lined(drawn);
    return canvas.AdoptMapPicture(std::move(picture), {}, true, std::move(drawn), std::move(file));
  };
  // Not a JPEG, and lines on a picture the background would share without the file.
  EXPECT_FALSE(adopt(MapPictureFile{path, *stamp, "not a picture"}));
  EXPECT_FALSE(adopt(std::nullopt));
  QImage other(40, 30, QImage::Format_RGB32);
  other.fill(qRgb(200, 20, 20));
  ASSERT_TRUE(other.save(QString::fromStdString(path), "JPG"));
  EXPECT_FALSE(adopt(MapPictureFile{path, *stamp, jpeg}));
  EXPECT_EQ(canvas.Image(), decoded);
  EXPECT_FALSE(canvas.IsDrawn(10, 5));

  ASSERT_TRUE(WriteFileAtomic(path, jpeg));
  const std::optional<FileStamp> now = CurrentFileStamp(path);
  ASSERT_TRUE(now);
  EXPECT_TRUE(adopt(MapPictureFile{path, *now, jpeg}));
  EXPECT_EQ(canvas.Pixel(10, 5), 0x0000FFu);
  EXPECT_TRUE(canvas.IsDrawn(10, 5));
  EXPECT_EQ(canvas.HeldPictureBytes(), static_cast<std::size_t>(decoded.sizeInBytes()) + jpeg.size());
  canvas.Clear();
  EXPECT_EQ(canvas.Image(), decoded);
}

TEST_F(StartMapPictureTest, ALineSetChangedAfterTheFetchIsReadAgain) {
  PutPicture(3, 54, 27, 40);
  Put("Line.set", "A|255/0/0/1/1|0/0/0/360\r\n");
  const MapStartRequest request{3, TerrainDrawing::kBackgroundPicture, true};
  BeginStartMapPicture(request);
  FinishStartMapPicture();
  Put("Line.set", "B|0/0/255/1/1|0/0/0/360\r\n");  // same size, another colour
  const QImage shown = FirstZoom(3, TerrainDrawing::kBackgroundPicture, true, nullptr);
  EXPECT_EQ(shown, FirstZoom(3, TerrainDrawing::kBackgroundPicture, true, nullptr));
  EXPECT_EQ(shown.pixel(10, 14), qRgb(0, 0, 255));  // latitude 0 is row 13.5, rounded
}

TEST_F(StartMapPictureTest, TakenOnceAndOnlyForItsOwnRequestAndFile) {
  PutPicture(3, 54, 27, 40);
  const std::string path = Path("nasa/nasa_3.png");
  const MapStartRequest request{3, TerrainDrawing::kBackgroundPicture, true};
  BeginStartMapPicture(request);
  const auto taken = TakeStartMapPicture(path, request);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->picture, QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(taken->drawing_copy, taken->picture);
  EXPECT_NE(taken->drawing_copy.constBits(), taken->picture.constBits());  // its own pixels to draw on
  EXPECT_FALSE(TakeStartMapPicture(path, request).has_value());

  const MapStartRequest others[] = {{4, TerrainDrawing::kBackgroundPicture, true},
                                    {3, TerrainDrawing::kPaintedIn, true},
                                    {3, TerrainDrawing::kBackgroundPicture, false}};
  for (const MapStartRequest& other : others) {
    BeginStartMapPicture(request);
    EXPECT_FALSE(TakeStartMapPicture(path, other).has_value());
  }
  BeginStartMapPicture(request);
  EXPECT_FALSE(TakeStartMapPicture(Path("nasa/nasa_3.jpg"), request).has_value());

  // The reference lines are drawn on the worker, on the copy only.
  Put("Line.set", "A|255/0/0/1/1|0/0/0/360\r\n");
  BeginStartMapPicture(request);
  const auto lined = TakeStartMapPicture(path, request);
  ASSERT_TRUE(lined.has_value());
  EXPECT_EQ(lined->drawing_copy.pixel(10, 14), qRgb(255, 0, 0));
  EXPECT_EQ(lined->picture.pixel(10, 14), taken->picture.pixel(10, 14));
  ASSERT_TRUE(lined->lines_drawn.has_value());
  EXPECT_TRUE(lined->lines_drawn->IsDrawn(10, 14));
  EXPECT_FALSE(lined->lines_drawn->IsDrawn(10, 13));
}

TEST_F(StartMapPictureTest, AFileChangedAfterTheFetchIsReadAgain) {
  PutPicture(3, 54, 27, 40);
  const MapStartRequest request{3, TerrainDrawing::kBackgroundPicture, false};
  BeginStartMapPicture(request);
  FinishStartMapPicture();
  PutPicture(3, 54, 27, 200);  // same size, other pixels
  const QImage shown = FirstZoom(3, TerrainDrawing::kBackgroundPicture, false, nullptr);
  EXPECT_EQ(shown, QImage(QString::fromStdString(Path("nasa/nasa_3.png"))).convertToFormat(QImage::Format_RGB32));
}

TEST_F(StartMapPictureTest, ADamagedPictureIsLeftToTheChangeOfScale) {
  PutPicture(3, 54, 27, 40);
  const std::string whole = ReadWholeFile(Path("nasa/nasa_3.png")).value_or("");
  Put("nasa/nasa_3.png", whole.substr(0, whole.size() / 2));  // the header whole, the rows cut
  BeginStartMapPicture({3, TerrainDrawing::kBackgroundPicture, false});
  Globals().display_scale = 3;
  MapArea area;
  // Reported as without a fetch: the scale applies without map, with one box.
  EXPECT_TRUE(area.ApplyZoom());
  const auto messages = services_.CallsOf("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, ZoomUnreadableText(3, Path("nasa/nasa_3.png")));
  EXPECT_EQ(area.MapCanvasWidget()->Width(), 54);
  EXPECT_FALSE(area.MapCanvasWidget()->HasBackgroundPicture());
}

}  // namespace
}  // namespace vantorel
