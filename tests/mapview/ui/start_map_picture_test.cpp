// The first map decoded while the splash fades in: shown exactly as a change of scale that reads
// the file itself shows it, and only when it was made from that file as it is now.
#include "mapview/ui/start_map_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "mapview/ui/map_area.h"
#include "mapview/ui/qt_canvas.h"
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
  QImage FirstZoom(int scale, int mode, bool auto_mark, const MapStartRequest* fetch) {
    Globals().display_scale = scale;
    Globals().terrain_drawing_mode = mode;
    AppOptions().auto_mark = auto_mark;
    if (fetch != nullptr) BeginStartMapPicture(*fetch);
    MapArea area;
    area.resize(800, 600);
    EXPECT_TRUE(area.ApplyZoom());
    background_ = area.MapCanvasWidget()->HasBackgroundPicture();
    return area.MapCanvasWidget()->Image().copy();
  }
  ScriptedServices services_;
  bool background_ = false;
};

TEST_F(StartMapPictureTest, TheFetchedMapShowsAsTheFileDoes) {
  PutPicture(3, 54, 27, 40);
  struct Case {
    int mode;
    bool auto_mark;
  } cases[] = {{0, false}, {0, true}, {1, false}, {1, true}};
  for (const Case& c : cases) {
    const QImage read = FirstZoom(3, c.mode, c.auto_mark, nullptr);
    const bool read_background = background_;
    const MapStartRequest request{3, c.mode == 1, c.auto_mark};
    const QImage fetched = FirstZoom(3, c.mode, c.auto_mark, &request);
    EXPECT_EQ(fetched, read) << "mode " << c.mode << " auto mark " << c.auto_mark;
    EXPECT_EQ(background_, read_background);
  }
}

TEST_F(StartMapPictureTest, TakenOnceAndOnlyForItsOwnRequestAndFile) {
  PutPicture(3, 54, 27, 40);
  const std::string path = Path("nasa/nasa_3.png");
  const MapStartRequest request{3, false, true};
  BeginStartMapPicture(request);
  const auto taken = TakeStartMapPicture(path, request);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(taken->picture, QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(taken->drawing_copy, taken->picture);
  EXPECT_NE(taken->drawing_copy.constBits(), taken->picture.constBits());  // its own pixels to draw on
  EXPECT_FALSE(TakeStartMapPicture(path, request).has_value());

  const MapStartRequest others[] = {{4, false, true}, {3, true, true}, {3, false, false}};
  for (const MapStartRequest& other : others) {
    BeginStartMapPicture(request);
    EXPECT_FALSE(TakeStartMapPicture(path, other).has_value());
  }
  BeginStartMapPicture(request);
  EXPECT_FALSE(TakeStartMapPicture(Path("nasa/nasa_3.jpg"), request).has_value());
}

TEST_F(StartMapPictureTest, AFileChangedAfterTheFetchIsReadAgain) {
  PutPicture(3, 54, 27, 40);
  const MapStartRequest request{3, false, false};
  BeginStartMapPicture(request);
  FinishStartMapPicture();
  PutPicture(3, 54, 27, 200);  // same size, other pixels
  const QImage shown = FirstZoom(3, 0, false, nullptr);
  EXPECT_EQ(shown, QImage(QString::fromStdString(Path("nasa/nasa_3.png"))).convertToFormat(QImage::Format_RGB32));
}

TEST_F(StartMapPictureTest, ADamagedPictureIsLeftToTheChangeOfScale) {
  PutPicture(3, 54, 27, 40);
  const std::string whole = ReadWholeFile(Path("nasa/nasa_3.png")).value_or("");
  Put("nasa/nasa_3.png", whole.substr(0, whole.size() / 2));  // the header whole, the rows cut
  BeginStartMapPicture({3, false, false});
  Globals().display_scale = 3;
  MapArea area;
  EXPECT_FALSE(area.ApplyZoom());
  EXPECT_EQ(services_.CallsOf("message").size(), 1u);  // reported as without a fetch
}

}  // namespace
}  // namespace vantorel
