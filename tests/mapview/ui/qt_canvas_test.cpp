#include "mapview/ui/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "mapview/bmp_image.h"
#include "mapview/draw/ace_painter.h"
#include "mapview/draw/line_set.h"
#include "platform/file_io.h"
#include "platform/file_stamp.h"
#include "platform/program_folder.h"
#include "tests/support/test_folder.h"
#include "tests/support/ui/picture_bytes.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

int CountColour(const QtCanvas& canvas, std::uint32_t colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += canvas.Pixel(x, y) == colour;
  }
  return n;
}

std::string PngBytes(const QImage& image) { return PictureBytes(image, "PNG"); }

TEST(QtCanvasTest, LineLeavesOutItsEndPoint) {
  QtCanvas canvas(nullptr, 20, 10);
  canvas.SetPenColour(kRed);
  canvas.Line(2, 5, 10, 5);
  for (int x = 2; x < 10; ++x) EXPECT_EQ(canvas.Pixel(x, 5), kRed) << x;
  EXPECT_EQ(canvas.Pixel(10, 5), kWhite);
  EXPECT_EQ(canvas.Pixel(1, 5), kWhite);
  EXPECT_EQ(CountColour(canvas, kRed, 0, 0, 20, 10), 8);
  canvas.Line(5, 1, 5, 4);  // vertical
  EXPECT_EQ(canvas.Pixel(5, 1), kRed);
  EXPECT_EQ(canvas.Pixel(5, 3), kRed);
  EXPECT_EQ(canvas.Pixel(5, 4), kWhite);
}

TEST(QtCanvasTest, RectangleAndEllipseLeaveOutRightAndBottom) {
  QtCanvas canvas(nullptr, 20, 20);
  canvas.SetPenColour(0);
  canvas.SetBrushColour(kRed);
  canvas.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(canvas.Pixel(2, 2), 0u);
  EXPECT_EQ(canvas.Pixel(7, 5), 0u);
  EXPECT_EQ(canvas.Pixel(4, 4), kRed);
  EXPECT_EQ(canvas.Pixel(8, 4), kWhite);
  EXPECT_EQ(canvas.Pixel(4, 6), kWhite);
  EXPECT_EQ(CountColour(canvas, 0, 0, 0, 20, 20) + CountColour(canvas, kRed, 0, 0, 20, 20), 6 * 4);

  QtCanvas round(nullptr, 20, 20);
  round.SetPenColour(0);
  round.SetBrushColour(kRed);
  round.Ellipse(0, 0, 11, 11);
  EXPECT_EQ(round.Pixel(5, 5), kRed);
  EXPECT_EQ(round.Pixel(5, 0), 0u);   // top of the outline
  EXPECT_EQ(round.Pixel(10, 5), 0u);  // right of the outline, one inside the box
  EXPECT_EQ(CountColour(round, 0, 11, 0, 20, 20) + CountColour(round, kRed, 11, 0, 20, 20), 0);
  EXPECT_EQ(CountColour(round, 0, 0, 11, 20, 20) + CountColour(round, kRed, 0, 11, 20, 20), 0);
}

TEST(QtCanvasTest, ArcRunsCounterClockwiseFromStartToEnd) {
  // Box 0..40: centre (20, 20). From the east point to the north point, counter-clockwise:
  // only the upper-right quarter.
  QtCanvas canvas(nullptr, 41, 41);
  canvas.SetPenColour(kBlue);
  canvas.Arc(0, 0, 40, 40, 40, 20, 20, 0);
  EXPECT_GT(CountColour(canvas, kBlue, 22, 0, 41, 18), 10);
  EXPECT_EQ(CountColour(canvas, kBlue, 0, 0, 18, 41), 0);   // nothing on the left half
  EXPECT_EQ(CountColour(canvas, kBlue, 0, 22, 41, 41), 0);  // nothing on the lower half

  // The other way round: from north to east counter-clockwise is three quarters.
  QtCanvas other(nullptr, 41, 41);
  other.SetPenColour(kBlue);
  other.Arc(0, 0, 40, 40, 20, 0, 40, 20);
  EXPECT_EQ(CountColour(other, kBlue, 22, 0, 41, 18), 0);
  EXPECT_GT(CountColour(other, kBlue, 0, 0, 18, 41), 20);
  EXPECT_GT(CountColour(other, kBlue, 0, 22, 41, 41), 20);
}

TEST(QtCanvasTest, InvertModeTwiceRestoresThePicture) {
  QtCanvas canvas(nullptr, 40, 30);
  canvas.SetBackColour(0x336699);
  canvas.Clear();
  canvas.SetPenColour(kRed);
  canvas.SetPenWidth(3);
  canvas.Line(0, 0, 39, 29);
  canvas.SetBrushColour(kBlue);
  canvas.Ellipse(5, 5, 25, 20);
  const QImage before = canvas.Image().copy();

  const auto draw_inverted = [&] {
    canvas.SetDrawMode(CanvasDrawMode::kInvert);
    canvas.SetPenWidth(1);
    canvas.Line(0, 15, 40, 15);
    canvas.Rectangle(10, 2, 30, 28);
    canvas.SetDrawMode(CanvasDrawMode::kPen);
  };
  draw_inverted();
  EXPECT_EQ(canvas.Pixel(0, 15), 0xFFFFFF - 0x336699u);  // inverted, whatever the pen colour
  EXPECT_NE(canvas.Image(), before);
  draw_inverted();
  EXPECT_EQ(canvas.Image(), before);
}

TEST(QtCanvasTest, DashedPensOnlyAtWidthOne) {
  QtCanvas canvas(nullptr, 60, 10);
  canvas.SetPenColour(0);
  canvas.SetPenStyle(kPenDot);
  canvas.Line(0, 2, 60, 2);
  const int dotted = CountColour(canvas, 0, 0, 2, 60, 3);
  EXPECT_GT(dotted, 20);
  EXPECT_LT(dotted, 40);
  canvas.SetPenWidth(2);
  canvas.Line(5, 7, 55, 7);
  for (int x = 6; x < 54; ++x) EXPECT_EQ(canvas.Pixel(x, 7), 0u) << x;
  canvas.SetPenStyle(kPenNone);
  canvas.SetPenWidth(1);
  canvas.Line(0, 9, 60, 9);
  EXPECT_EQ(CountColour(canvas, 0, 0, 9, 60, 10), 0);
}

TEST(QtCanvasTest, ClearKeepsTheBackgroundPicture) {
  QImage picture(10, 10, QImage::Format_RGB32);
  picture.fill(QColor(0, 128, 0));
  QtCanvas canvas(nullptr, 20, 20);
  canvas.SetBackColour(kWhite);
  EXPECT_TRUE(canvas.SetBackgroundPicture(PngBytes(picture)));
  EXPECT_TRUE(canvas.HasBackgroundPicture());
  EXPECT_EQ(canvas.Pixel(5, 5), 0x008000u);
  EXPECT_EQ(canvas.Pixel(15, 15), kWhite);
  canvas.SetPenColour(kRed);
  canvas.SetPenWidth(4);
  canvas.Line(0, 5, 20, 5);
  EXPECT_EQ(canvas.Pixel(5, 5), kRed);
  canvas.Clear();
  EXPECT_EQ(canvas.Pixel(5, 5), 0x008000u);
  // The snapshot holds background picture and drawing.
  canvas.SetPixel(15, 15, kBlue);
  const auto snapshot = DecodeBmp(canvas.Snapshot());
  ASSERT_TRUE(snapshot.has_value());
  EXPECT_EQ(snapshot->At(5, 5), 0x008000u);
  EXPECT_EQ(snapshot->At(15, 15), kBlue);
  EXPECT_FALSE(canvas.SetBackgroundPicture("not a picture"));
  EXPECT_TRUE(canvas.SetBackgroundPicture(""));
  EXPECT_FALSE(canvas.HasBackgroundPicture());
  EXPECT_EQ(canvas.Pixel(5, 5), kWhite);
}

// A map-like picture: every pixel differs from its neighbours and from white.
QImage GradientPicture(int width, int height, int shift) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb((x * 7 + shift) % 200, (y * 5) % 200, 90 + shift));
  }
  return picture;
}

std::string JpegBytes(const QImage& image);

// A map of the canvas's size is shared with the kept background until something is drawn:
// with every kind of drawing the drawing lands only on the canvas, and a clear shows the map
// (`map`, as `bytes` decode) as it was.
void DrawOnASharedMap(const std::string& bytes, const QImage& map) {
  const std::vector<std::pair<const char*, std::function<void(QtCanvas&)>>> drawings = {
      {"line", [](QtCanvas& c) { c.Line(2, 2, 8, 2); }},
      {"pixel", [](QtCanvas& c) { c.SetPixel(4, 2, kRed); }},
      {"arc", [](QtCanvas& c) { c.Arc(1, 1, 9, 5, 9, 3, 5, 1); }},
      {"text", [](QtCanvas& c) { c.WriteText(1, 0, "x"); }},
      {"own copy", [](QtCanvas& c) { c.CopyArea(c, 30, 20, 4, 4, 2, 1); }},
      {"pixels", [](QtCanvas& c) {
         CanvasPixels p = c.Pixels();
         p.data[p.stride * 2 + 4] = 0xFFFF0000u;
         c.PixelsChanged(4, 2, 1, 1);
       }},
  };
  for (const auto& [name, draw] : drawings) {
    QtCanvas canvas(nullptr, 40, 30);
    canvas.SetPenColour(kRed);
    ASSERT_TRUE(canvas.SetBackgroundPicture(bytes)) << name;
    draw(canvas);
    const QImage drawn = canvas.Image();
    int changed = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (drawn.pixel(x, y) == map.pixel(x, y)) continue;
        ++changed;
        EXPECT_TRUE(x < 12 && y < 12) << name << " drew at " << x << "," << y;
      }
    }
    EXPECT_GT(changed, 0) << name;
    canvas.Clear();
    EXPECT_EQ(canvas.Image(), map) << name;
  }
}

TEST(QtCanvasTest, DrawingOnASharedMapKeepsTheMapAndTheBackground) {
  for (const bool jpeg : {false, true}) {
    SCOPED_TRACE(jpeg ? "JPEG map" : "PNG map");
    const std::string bytes = jpeg ? JpegBytes(GradientPicture(40, 30, 0)) : PngBytes(GradientPicture(40, 30, 0));
    QtCanvas decoded(nullptr, 40, 30);
    ASSERT_TRUE(decoded.SetBackgroundPicture(bytes));
    DrawOnASharedMap(bytes, decoded.Image().copy());
  }
}

// On a map decoded from a JPEG file that is still as it was read, the first drawing command
// takes the map's pixels instead of copying them (no second full-size picture); the map comes
// back from the file's bytes at the next clear, and the drawing after that takes it again.
// Another kind of picture, a file changed since, or no file given: the pixels are copied.
TEST(QtCanvasTest, TheFirstDrawingOnAJpegMapTakesItsPixels) {
  TestFolder folder("canvas-map-");
  const std::string jpeg = JpegBytes(GradientPicture(40, 30, 0));
  const std::string png = PngBytes(GradientPicture(40, 30, 0));
  const std::string bmp = PictureBytes(GradientPicture(40, 30, 0), "BMP");
  enum class Source { kJpegFile, kPngFile, kBmpFile, kChangedFile, kNoFile };
  for (const Source source : {Source::kJpegFile, Source::kPngFile, Source::kBmpFile, Source::kChangedFile,
                              Source::kNoFile}) {
    SCOPED_TRACE(static_cast<int>(source));
    const bool other_kind = source == Source::kPngFile || source == Source::kBmpFile;
    const std::string& bytes = source == Source::kPngFile ? png : source == Source::kBmpFile ? bmp : jpeg;
    const std::string path = folder.Path() + "/map_" + std::to_string(static_cast<int>(source));
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    const std::optional<FileStamp> stamp = CurrentFileStamp(path);
    ASSERT_TRUE(stamp);
    QtCanvas canvas(nullptr, 40, 30);
    canvas.SetPenColour(kRed);
    ASSERT_TRUE(canvas.SetBackgroundPicture(bytes));
    if (source != Source::kNoFile) canvas.SetBackgroundSource(path, *stamp);
    if (source == Source::kChangedFile) {
      ASSERT_TRUE(WriteFileAtomic(path, JpegBytes(GradientPicture(40, 30, 9))));
    }
    const std::size_t reads_after_show = canvas.BackgroundSourceReads();
    const QImage map = canvas.Image().copy();
    for (int round = 0; round < 3; ++round) {
      const uchar* shown = canvas.Image().constBits();
      canvas.Line(2, 2, 30, 2);
      EXPECT_EQ(canvas.Image().constBits() == shown, source == Source::kJpegFile) << round;
      EXPECT_TRUE(canvas.HasBackgroundPicture());
      EXPECT_EQ(canvas.Pixel(10, 2), kRed);
      EXPECT_EQ(canvas.Image().pixel(10, 20), map.pixel(10, 20));
      canvas.Clear();
      EXPECT_EQ(canvas.Image(), map);
    }
    // A PNG or BMP map is never taken from its file: no drawing or clear after the show opens
    // it (a map of 18000 x 9000 px took seconds a read). The JPEG's are taken from it.
    if (other_kind) {
      EXPECT_EQ(canvas.BackgroundSourceReads(), reads_after_show);
    } else if (source == Source::kJpegFile) {
      EXPECT_GE(canvas.BackgroundSourceReads(), reads_after_show + 3);
    }
    // Under a drawing the picture changes as before: drawn pixels stay, the rest goes.
    canvas.Line(2, 2, 30, 2);
    ASSERT_TRUE(canvas.SetBackgroundPicture(""));
    EXPECT_EQ(canvas.Pixel(10, 2), kRed);
    EXPECT_EQ(canvas.Pixel(10, 20), kWhite);
    canvas.Clear();
    EXPECT_EQ(CountColour(canvas, kWhite, 0, 0, 40, 30), 40 * 30);
  }
}

// A run of lines drawn at once gives every pixel, the record of what was drawn and the pen that
// the lines drawn one by one give: short and long lines in every direction, all pen styles and
// widths from 0 to 6, lines crossing the edges, wholly off the canvas, of one point, and lines
// without ends that only set the pen; on a map and in invert mode.
TEST(QtCanvasTest, ARunOfLinesDrawsAsTheLinesOneByOne) {
  constexpr int kWidth = 300, kHeight = 160;
  std::vector<CanvasPenLine> lines;
  unsigned seed = 12345;
  const auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
  };
  for (int i = 0; i < 3000; ++i) {
    CanvasPenLine line;
    line.pen_colour = Rgb(next(256), next(256), next(256));
    line.pen_width = next(7);
    line.pen_style = next(8);
    line.has_ends = next(20) != 0;
    const int reach = i % 3 == 0 ? 400 : 20;  // long lines, some off the canvas, and short ones
    line.x1 = next(kWidth + 40) - 20;
    line.y1 = next(kHeight + 40) - 20;
    line.x2 = line.x1 + next(2 * reach + 1) - reach;
    line.y2 = line.y1 + (i % 7 == 0 ? 0 : next(2 * reach + 1) - reach);
    if (i % 11 == 0) line.x2 = line.x1;
    lines.push_back(line);
  }
  lines.push_back({kBlue, 2, kPenDash, true, -500, -500, -400, -400});  // off: sets the pen only
  const std::string map = PngBytes(GradientPicture(kWidth, kHeight, 30));
  for (const CanvasDrawMode mode : {CanvasDrawMode::kPen, CanvasDrawMode::kInvert}) {
    SCOPED_TRACE(mode == CanvasDrawMode::kPen ? "pen" : "invert");
    QtCanvas one_by_one(nullptr, kWidth, kHeight), at_once(nullptr, kWidth, kHeight);
    for (QtCanvas* canvas : {&one_by_one, &at_once}) {
      ASSERT_TRUE(canvas->SetBackgroundPicture(map));
      canvas->SetDrawMode(mode);
    }
    for (const CanvasPenLine& line : lines) {
      one_by_one.SetPenColour(line.pen_colour);
      one_by_one.SetPenWidth(line.pen_width);
      one_by_one.SetPenStyle(line.pen_style);
      if (line.has_ends) one_by_one.Line(line.x1, line.y1, line.x2, line.y2);
    }
    at_once.PenLines(lines);
    EXPECT_EQ(at_once.Image(), one_by_one.Image());
    int differing = 0, drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        differing += at_once.IsDrawn(x, y) != one_by_one.IsDrawn(x, y);
        drawn += one_by_one.IsDrawn(x, y);
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, kWidth * kHeight / 4);
    EXPECT_EQ(at_once.PenColour(), one_by_one.PenColour());
    EXPECT_EQ(at_once.PenWidth(), one_by_one.PenWidth());
    EXPECT_EQ(at_once.PenStyle(), one_by_one.PenStyle());
    // The same lines drawn ahead on a bare picture, as the start's worker draws them.
    if (mode == CanvasDrawMode::kPen) {
      QtCanvas bare(nullptr, kWidth, kHeight);
      ASSERT_TRUE(bare.SetBackgroundPicture(map));
      QImage ahead = bare.Image().copy();
      DrawnPixels record;
      record.Reset(kWidth, kHeight);
      EXPECT_TRUE(DrawLinesAhead(ahead, record, lines));
      EXPECT_EQ(ahead, one_by_one.Image());
      int ahead_differing = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) ahead_differing += record.IsDrawn(x, y) != one_by_one.IsDrawn(x, y);
      }
      EXPECT_EQ(ahead_differing, 0);
    }
  }
}

TEST(QtCanvasTest, SwappingTheBackgroundPictureKeepsTheDrawing) {
  const std::string map = PngBytes(GradientPicture(40, 30, 0));
  const std::string other = PngBytes(GradientPicture(40, 30, 60));
  const std::string small = PngBytes(GradientPicture(10, 10, 30));
  QImage half(40, 30, QImage::Format_ARGB32);
  half.fill(QColor(0, 0, 255, 128));  // translucent: laid on the back colour
  const std::string translucent = PngBytes(half);
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  const std::string red_picture = PngBytes(red);

  // Every way a drawer puts pixels on the canvas, each right after a clear (nothing drawn yet).
  struct Way {
    const char* name;
    std::function<void(QtCanvas&)> draw;
  };
  QtCanvas source(nullptr, 40, 30);
  source.SetPixel(20, 10, kRed);
  const std::vector<Way> ways = {
      {"line", [](QtCanvas& c) { c.Line(5, 10, 35, 10); }},
      {"pixel", [](QtCanvas& c) { c.SetPixel(20, 10, kRed); }},
      {"pixels",
       [](QtCanvas& c) {
         const CanvasPixels px = c.Pixels();
         px.data[10 * px.stride + 20] = ColourToPixel(kRed);
         c.PixelsChanged(20, 10, 1, 1);  // says what it wrote
       }},
      {"copy", [&source](QtCanvas& c) { c.CopyArea(source, 20, 10, 1, 1, 20, 10); }},
      {"picture",
       [&red_picture](QtCanvas& c) {
         const int handle = c.LoadPictureBytes(red_picture);
         c.DrawPicture(handle, 18, 8, 4, 4);
         c.FreePicture(handle);
       }},
  };
  for (const std::string* first : {&map, &small, &translucent}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + ", first picture of " + std::to_string(first->size()) + " bytes");
      QtCanvas canvas(nullptr, 40, 30);
      canvas.SetPenColour(kRed);
      canvas.SetPenWidth(3);
      ASSERT_TRUE(canvas.SetBackgroundPicture(*first));
      canvas.Clear();
      const QImage bare = canvas.Image().copy();
      way.draw(canvas);
      const QImage drawn = canvas.Image().copy();
      ASSERT_EQ(canvas.Pixel(20, 10), kRed);

      // Removed: the drawing stays on the back colour; the rest was picture and goes.
      ASSERT_TRUE(canvas.SetBackgroundPicture(""));
      EXPECT_FALSE(canvas.HasBackgroundPicture());
      int kept = 0;
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
          if (drawn.pixel(x, y) != bare.pixel(x, y)) {
            ++kept;
            ASSERT_EQ(canvas.Image().pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
          } else {
            ASSERT_EQ(canvas.Pixel(x, y), kWhite) << x << "," << y;
          }
        }
      }
      EXPECT_GT(kept, 0);
      // Back again: exactly the picture as it was before.
      ASSERT_TRUE(canvas.SetBackgroundPicture(*first));
      EXPECT_EQ(canvas.Image(), drawn);
      // Another picture: the drawing on it, and a clear leaves that picture alone.
      ASSERT_TRUE(canvas.SetBackgroundPicture(other));
      EXPECT_EQ(canvas.Pixel(20, 10), kRed);
      EXPECT_EQ(canvas.Image().pixel(0, 29), GradientPicture(40, 30, 60).pixel(0, 29));
      canvas.Clear();
      EXPECT_EQ(canvas.Image(), GradientPicture(40, 30, 60));
    }
  }

  // No picture before (the map painted into the canvas): the painted map is drawing and stays,
  // and only the bare back colour takes the new picture.
  QtCanvas painted(nullptr, 40, 30);
  const int handle = painted.LoadPictureBytes(small);
  painted.DrawPicture(handle, 0, 0, 10, 10);
  painted.FreePicture(handle);
  const QImage before = painted.Image().copy();
  ASSERT_TRUE(painted.SetBackgroundPicture(""));
  EXPECT_EQ(painted.Image(), before);
  ASSERT_TRUE(painted.SetBackgroundPicture(map));
  EXPECT_EQ(painted.Image().pixel(5, 5), before.pixel(5, 5));
  EXPECT_EQ(painted.Image().pixel(30, 20), GradientPicture(40, 30, 0).pixel(30, 20));
}

std::string JpegBytes(const QImage& image) { return PictureBytes(image, "JPG", 95); }

// After a paint over every pixel (the anti-aliased paint-back) every pixel is drawing: a map
// hidden and shown again under it changes none, a damaged one is refused at once, and the next
// clear shows exactly what a canvas given that picture shows.
TEST(QtCanvasTest, AMapShownUnderAFullPaintShowsAtTheNextClear) {
  const auto build_map = ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_1.jpg");
  ASSERT_TRUE(build_map);
  const std::string own = JpegBytes(GradientPicture(40, 30, 0));
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
    bool decodes;
  };
  const std::size_t middle = build_map->size() / 2;
  const std::vector<Case> cases = {
      {"the build's map, decoded in strips", *build_map, 1800, 900, true},
      {"a damaged map", build_map->substr(0, middle) + build_map->substr(middle + 50), 1800, 900, false},
      {"a JPEG of the canvas's size", own, 40, 30, true},
      {"a smaller JPEG", JpegBytes(GradientPicture(10, 10, 30)), 40, 30, true},
      {"a JPEG cut short", own.substr(0, own.size() / 2), 40, 30, false},
      {"a PNG", PngBytes(GradientPicture(40, 30, 60)), 40, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtCanvas reference(nullptr, c.width, c.height);
    EXPECT_EQ(reference.SetBackgroundPicture(c.bytes), c.decodes);
    for (const bool hidden_again : {false, true}) {
      QtCanvas canvas(nullptr, c.width, c.height);
      ASSERT_TRUE(canvas.SetBackgroundPicture(c.decodes ? c.bytes : std::string()));
      const CanvasPixels p = canvas.PixelsToOverwrite();
      ASSERT_NE(p.data, nullptr);
      for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) p.data[y * p.stride + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 31 + y);
      }
      canvas.PixelsChanged();
      const QImage painted = canvas.Image().copy();
      ASSERT_TRUE(canvas.SetBackgroundPicture(""));
      EXPECT_EQ(canvas.Image(), painted);
      EXPECT_EQ(canvas.SetBackgroundPicture(c.bytes), c.decodes);
      EXPECT_EQ(canvas.HasBackgroundPicture(), c.decodes);
      EXPECT_EQ(canvas.Image(), painted);
      if (hidden_again) {
        ASSERT_TRUE(canvas.SetBackgroundPicture(""));
        EXPECT_FALSE(canvas.HasBackgroundPicture());
        canvas.Clear();
        EXPECT_EQ(CountColour(canvas, kWhite, 0, 0, c.width, c.height), c.width * c.height);
      } else {
        canvas.Clear();
        EXPECT_EQ(canvas.Image(), reference.Image());
        // Drawing after that clear lands on the map, and the next clear gives the map back.
        canvas.SetPixel(3, 3, kRed);
        EXPECT_EQ(canvas.Pixel(3, 3), kRed);
        canvas.Clear();
        EXPECT_EQ(canvas.Image(), reference.Image());
      }
    }
  }
}

TEST(QtCanvasTest, PicturesLoadDrawScaledAndFree) {
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 0, 255));
  QtCanvas canvas(nullptr, 10, 10);
  const int handle = canvas.LoadPictureBytes(PngBytes(picture));
  ASSERT_GT(handle, 0);
  EXPECT_EQ(canvas.PictureWidth(handle), 2);
  EXPECT_EQ(canvas.PictureHeight(handle), 1);
  canvas.DrawPicture(handle, 1, 1, 8, 4);
  EXPECT_EQ(canvas.Pixel(2, 2), kRed);
  EXPECT_EQ(canvas.Pixel(7, 4), kBlue);
  EXPECT_EQ(canvas.Pixel(7, 5), kWhite);
  canvas.FreePicture(handle);
  EXPECT_EQ(canvas.PictureWidth(handle), 0);
  EXPECT_EQ(canvas.LoadPictureBytes("garbage"), 0);
  EXPECT_EQ(canvas.LoadPictureFile("/nonexistent/picture.png"), 0);
}

TEST(QtCanvasTest, PixelsOutsideAreDroppedAndCopyIsClipped) {
  QtCanvas source(nullptr, 10, 10);
  source.SetPixel(0, 0, kRed);
  source.SetPixel(9, 9, kBlue);
  source.SetPixel(10, 3, kBlue);  // dropped
  EXPECT_EQ(source.Pixel(10, 3), kInvalidColour);
  EXPECT_EQ(source.Pixel(-1, 0), kInvalidColour);
  QtCanvas target(nullptr, 6, 6);
  target.CopyArea(source, -2, -2, 20, 20, 1, 1);  // clipped to both surfaces
  EXPECT_EQ(target.Pixel(3, 3), kRed);
  EXPECT_EQ(target.Pixel(0, 0), kWhite);
  source.CopyArea(source, 0, 0, 5, 5, 1, 1);  // overlapping copy within one canvas
  EXPECT_EQ(source.Pixel(1, 1), kRed);
  EXPECT_EQ(source.Pixel(0, 0), kRed);
  // The 32-bit view writes straight into the picture.
  CanvasPixels px = source.Pixels();
  ASSERT_NE(px.data, nullptr);
  px.data[2 * px.stride + 4] = ColourToPixel(kBlue);
  source.PixelsChanged();
  EXPECT_EQ(source.Pixel(4, 2), kBlue);
}

TEST(QtCanvasTest, TextStartsAtItsTopLeftCorner) {
  QtCanvas canvas(nullptr, 100, 40);
  canvas.SetTextColour(0);
  canvas.SetFontName("Verdana");
  canvas.SetFontSize(9);
  canvas.WriteText(10, 10, "WP01 台风");
  const int inside = CountColour(canvas, 0, 10, 10, 100, 30);
  EXPECT_GT(inside, 10);
  EXPECT_EQ(CountColour(canvas, 0, 0, 0, 100, 10), 0);
  EXPECT_EQ(CountColour(canvas, 0, 0, 0, 10, 40), 0);
  canvas.SetTextPosition(0, 0);
  canvas.WriteLine("A");
  canvas.WriteLine("B");  // a line below, not on top
  EXPECT_GT(CountColour(canvas, 0, 0, 0, 10, 10), 0);
}

TEST(QtCanvasTest, PanningMovesAnOffsetWithinTheParent) {
  QWidget parent;
  parent.resize(100, 80);
  parent.show();  // a hidden widget gets its resize events only when shown
  QtCanvas canvas(&parent, 1000, 500);
  EXPECT_EQ(canvas.geometry(), QRect(0, 0, 100, 80));
  canvas.Move(-300, -100);
  EXPECT_EQ(canvas.Left(), -300);
  EXPECT_EQ(canvas.Top(), -100);
  EXPECT_EQ(canvas.geometry(), QRect(0, 0, 100, 80));
  EXPECT_EQ(canvas.ToCanvas(QPoint(0, 0)), QPoint(300, 100));
  canvas.Move(50, 20);
  EXPECT_EQ(canvas.geometry(), QRect(50, 20, 50, 60));
  EXPECT_EQ(canvas.ToCanvas(QPoint(0, 0)), QPoint(0, 0));
  parent.resize(200, 200);
  EXPECT_EQ(canvas.geometry(), QRect(50, 20, 150, 180));
  EXPECT_EQ(canvas.Width(), 1000);
  canvas.Resize(20, 10);
  EXPECT_EQ(canvas.geometry(), QRect(50, 20, 20, 10));
}

}  // namespace
}  // namespace vantorel

namespace vantorel {
namespace {

// A map with the shipped lines and a painted ACE grid, written as a PNG for a look by eye
// when VANTOREL_SAVE_PICTURES names a folder.
TEST(QtCanvasPictureTest, MapWithLinesAndAce) {
  const QByteArray out = qgetenv("VANTOREL_SAVE_PICTURES");
  if (out.isEmpty()) GTEST_SKIP() << "set VANTOREL_SAVE_PICTURES to a folder to write the picture";
  QtCanvas canvas(nullptr, 1800, 900);
  const auto map = ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/nasa/nasa_1.jpg");
  if (map) canvas.SetBackgroundPicture(*map);
  SetProgramFolder(VANTOREL_BUILT_PROGRAM_DIR);
  DrawLineSet(canvas);
  AceGrid grid = AceGrid::ForBlockSize(5);
  for (int i = 0; i < 40; ++i) AddAceToGrid(grid, 5, 120.0f + i, 10.0f + i * 0.5f, 40.0f + 5 * i);
  AddAceToGrid(grid, 5, 0.0f, -30.0f, 150);
  const auto ramp = DecodeBmp(*ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/ACEColor.bmp"));
  PaintAceGrid(canvas, grid, 5, ramp.value_or(ColourRaster{}), OceanMaskRaster());
  canvas.SetPenColour(0x0000FF);
  canvas.SetPenWidth(2);
  canvas.Line(100, 100, 400, 300);
  canvas.SetPenWidth(1);
  canvas.Arc(500, 100, 600, 200, 600, 150, 550, 100);
  canvas.SetTextColour(0xFFFFFF);
  canvas.SetFontName("Verdana");
  canvas.WriteText(1000, 100, "WP01 台风 120kt");
  SetProgramFolder("");
  EXPECT_TRUE(canvas.Image().save(QString::fromUtf8(out) + "/canvas_map.png"));
}

}  // namespace
}  // namespace vantorel
