// Drawing into a bitmap with the real library and checking the pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "gdip_test_support.h"

namespace vantorel {
namespace {

using testing_gdip::MakeCanvas;
using testing_gdip::Pixels;
using testing_gdip::ReadAll;

class GdipDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeCanvas(image_, graphics_, 100, 100);
    ASSERT_TRUE(pen_.Create(0xFFFF0000, 3.0f));
    ASSERT_TRUE(brush_.Create(0xFF0000FF));
  }
  GdipImage image_;
  GdipGraphics graphics_;
  GdipPen pen_;
  GdipSolidBrush brush_;
};

TEST_F(GdipDrawing, LinesRectanglesAndEllipseOutlines) {
  ASSERT_TRUE(graphics_.DrawLine(pen_, 10, 10, 90, 10));
  ASSERT_TRUE(graphics_.DrawRectangle(pen_, 20, 30, 40, 20));
  ASSERT_TRUE(pen_.SetColour(0xFF00FF00));
  ASSERT_TRUE(graphics_.DrawEllipse(pen_, 60, 60, 30, 30));
  Pixels p = ReadAll(image_);
  EXPECT_EQ(p.At(50, 10), 0xFFFF0000u);
  EXPECT_EQ(p.At(50, 5), 0xFFFFFFFFu);
  EXPECT_EQ(p.At(20, 40), 0xFFFF0000u);  // left edge of the rectangle
  EXPECT_EQ(p.At(40, 40), 0xFFFFFFFFu);  // inside stays white
  EXPECT_EQ(p.At(75, 60), 0xFF00FF00u);  // top of the ellipse
  EXPECT_EQ(p.At(75, 75), 0xFFFFFFFFu);  // its centre
}

TEST_F(GdipDrawing, ArcsCoverOnlyTheirQuadrant) {
  // Wind-radii quadrants: angles clockwise from the positive x axis, so 270..360 is north-east.
  ASSERT_TRUE(graphics_.DrawArc(pen_, 10, 10, 80, 80, 270, 90));
  Pixels p = ReadAll(image_);
  int ne_x = static_cast<int>(std::lround(50 + 40 * std::cos(-M_PI / 4)));
  int ne_y = static_cast<int>(std::lround(50 + 40 * std::sin(-M_PI / 4)));
  EXPECT_EQ(p.Red(ne_x, ne_y), 255);
  EXPECT_LT(p.Green(ne_x, ne_y), 100);
  for (double degrees : {275.0, 300.0, 330.0, 355.0}) {
    double a = degrees * M_PI / 180;
    int x = static_cast<int>(std::lround(50 + 40 * std::cos(a))), y = static_cast<int>(std::lround(50 + 40 * std::sin(a)));
    EXPECT_EQ(p.Red(x, y), 255) << degrees;
    EXPECT_LT(p.Green(x, y), 140) << degrees;
  }
  EXPECT_EQ(p.At(100 - ne_x, 100 - ne_y), 0xFFFFFFFFu);  // south-west is not drawn
  EXPECT_EQ(p.At(10, 50), 0xFFFFFFFFu);
}

TEST_F(GdipDrawing, FilledEllipsesPolygonsAndRectangles) {
  ASSERT_TRUE(graphics_.FillEllipse(brush_, 10, 10, 7, 7));
  std::vector<GdipPointF> triangle = {{50, 20}, {80, 80}, {20, 80}};
  ASSERT_TRUE(graphics_.FillPolygon(brush_, triangle));
  EXPECT_FLOAT_EQ(triangle[1].x, 80);  // points come back unchanged
  ASSERT_TRUE(brush_.SetColour(0xFF00FF00));
  ASSERT_TRUE(graphics_.FillRectangle(brush_, 85, 85, 10, 10));
  Pixels p = ReadAll(image_);
  EXPECT_EQ(p.At(13, 13), 0xFF0000FFu);
  EXPECT_EQ(p.At(50, 60), 0xFF0000FFu);
  EXPECT_EQ(p.At(25, 30), 0xFFFFFFFFu);  // outside the triangle
  EXPECT_EQ(p.At(90, 90), 0xFF00FF00u);
  EXPECT_EQ(p.At(96, 96), 0xFFFFFFFFu);
}

TEST_F(GdipDrawing, EmptyPointListIsLeftToTheLibrary) {
  std::vector<GdipPointF> none;
  EXPECT_FALSE(graphics_.FillPolygon(brush_, none));
  EXPECT_NE(GdipStatus, 0);
}

TEST_F(GdipDrawing, TextInLatinAndChinese) {
  GdipFont latin;
  ASSERT_TRUE(latin.CreateByName("DejaVu Sans", 20.0f, 0, 2)) << GdipStatusText();
  GdipFont chinese;  // the charts' face, mapped by our fontconfig file to WenQuanYi Micro Hei
  ASSERT_TRUE(chinese.CreateByName("Microsoft YaHei", 24.0f, 0, 2)) << GdipStatusText();
  GdipSolidBrush black;
  ASSERT_TRUE(black.Create(0xFF000000));
  {
    GdipStringFormat format;  // never created: the library's default layout
    ASSERT_TRUE(graphics_.DrawString("Typhoon", latin, black, {0, 0, 100, 30}, format)) << GdipStatusText();
    ASSERT_TRUE(graphics_.DrawString("台风", chinese, black, {0, 50, 100, 40}, format)) << GdipStatusText();
  }
  Pixels p = ReadAll(image_);
  EXPECT_GT(p.CountDark(0, 0, 100, 30), 40);
  int chinese_ink = p.CountDark(0, 50, 100, 90);
  EXPECT_GT(chinese_ink, 60);
  // Glyphs, not missing-glyph boxes: the two characters differ from each other.
  EXPECT_NE(p.CountDark(0, 50, 25, 90), p.CountDark(25, 50, 50, 90));

  GdipRectF bounds;
  GdipStringFormat format;
  ASSERT_TRUE(graphics_.MeasureString("台风", chinese, {0, 0, 200, 100}, format, bounds));
  EXPECT_GT(bounds.width, 30);
  // An empty text draws nothing and succeeds.
  const Pixels before = ReadAll(image_);
  EXPECT_TRUE(graphics_.DrawString("", latin, black, {0, 0, 10, 10}, format));
  EXPECT_EQ(GdipStatus, 0);
  EXPECT_EQ(ReadAll(image_).CountDark(0, 0, 10, 10), before.CountDark(0, 0, 10, 10));
}

// Forecast tracks: dot style, then the array 3,3 (dash and gap in pen widths).
Pixels DashedLine(float width) {
  GdipImage image;
  GdipGraphics graphics;
  MakeCanvas(image, graphics, 80, 20, 3);  // no anti-aliasing: clean runs
  GdipPen pen;
  EXPECT_TRUE(pen.Create(0xFF000000, width));
  EXPECT_TRUE(pen.SetDashStyle(2));
  EXPECT_TRUE(pen.SetDashArray({3.0f, 3.0f}));
  std::vector<float> dashes;
  EXPECT_EQ(pen.GetDashArray(dashes), 2);
  EXPECT_EQ(pen.GetDashStyle(), 5);  // custom once an array is set
  EXPECT_TRUE(graphics.DrawLine(pen, 0, 10, 72, 10));
  return ReadAll(image);
}

std::vector<int> Runs(const Pixels& p, int y) {
  std::vector<int> runs;
  bool inked = p.Inked(0, y);
  int length = 0;
  for (int x = 0; x < 72; ++x) {
    if (p.Inked(x, y) == inked) {
      ++length;
    } else {
      runs.push_back(length);
      inked = !inked;
      length = 1;
    }
  }
  return runs;
}

// GDI+ copies the brush a pen is given; libgdiplus keeps a pointer to it. The pen owns a
// copy, so the brush can go (and its memory be reused) while the pen still draws with it.
TEST_F(GdipDrawing, APenKeepsItsFillWhenTheBrushItWasGivenGoes) {
  {
    GdipSolidBrush red;
    ASSERT_TRUE(red.Create(0xFFFF0000));
    ASSERT_TRUE(pen_.SetBrushFill(red));
  }
  // A new brush of the same kind, likely in the memory the first one had.
  GdipSolidBrush blue;
  ASSERT_TRUE(blue.Create(0xFF0000FF));
  ASSERT_TRUE(graphics_.DrawLine(pen_, 10, 20, 90, 20));
  // A copy of the pen keeps its fill after the pen itself goes.
  GdipPen copy;
  ASSERT_TRUE(pen_.Clone(copy));
  ASSERT_TRUE(pen_.SetBrushFill(blue));
  pen_.Delete();
  ASSERT_TRUE(graphics_.DrawLine(copy, 10, 60, 90, 60));
  const Pixels p = ReadAll(image_);
  EXPECT_EQ(p.At(50, 20), 0xFFFF0000u);
  EXPECT_EQ(p.At(50, 60), 0xFFFF0000u);
  GdipSolidBrush none;
  EXPECT_FALSE(copy.SetBrushFill(none));  // an empty brush: the library's answer, the fill kept
  EXPECT_EQ(GdipStatus, 2);
}

TEST(GdipPen, DashArrayThreeThreeScalesWithTheWidth) {
  for (float width : {1.0f, 2.0f}) {
    Pixels p = DashedLine(width);
    int row = 0, best = -1;  // the row the line covers most
    for (int y = 0; y < p.height; ++y) {
      int ink = 0;
      for (int x = 0; x < 72; ++x) ink += p.Inked(x, y);
      if (ink > best) best = ink, row = y;
    }
    std::vector<int> runs = Runs(p, row);
    ASSERT_GE(runs.size(), 4u) << width;
    int expected = static_cast<int>(3 * width);
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], expected, 1) << "width " << width << " run " << i;
  }
}

TEST(GdipPen, CapsJoinsAndTransforms) {
  GdipPen pen;
  ASSERT_TRUE(pen.Create(0xFF102030, 1.5f));
  EXPECT_TRUE(pen.SetLineJoin(2));
  EXPECT_TRUE(pen.SetStartCap(2));
  EXPECT_TRUE(pen.SetEndCap(2));
  EXPECT_EQ(pen.GetLineJoin(), 2);
  EXPECT_EQ(pen.GetStartCap(), 2);
  EXPECT_EQ(pen.GetEndCap(), 2);
  EXPECT_EQ(pen.GetColour(), 0xFF102030u);
  EXPECT_TRUE(pen.SetWidth(2.0f));
  EXPECT_FLOAT_EQ(pen.GetWidth(), 2.0f);
  GdipSolidBrush brush;
  ASSERT_TRUE(brush.Create(0xFF00FF00));
  EXPECT_TRUE(pen.SetBrushFill(brush));
  EXPECT_EQ(pen.GetColour(), 0xFF00FF00u);
  EXPECT_TRUE(pen.RotateTransformAt(30, {5, 5}, 1));
  GdipPen copy;
  EXPECT_TRUE(pen.Clone(copy));
  EXPECT_FLOAT_EQ(copy.GetWidth(), 2.0f);
}

TEST_F(GdipDrawing, CopiesPiecesOfAnImageAndTransformsPoints) {
  ASSERT_TRUE(graphics_.FillRectangle(brush_, 40, 40, 20, 20));
  GdipImage piece;
  GdipGraphics piece_graphics;
  MakeCanvas(piece, piece_graphics, 30, 30);
  ASSERT_TRUE(piece_graphics.DrawImagePointRect(image_, 0, 0, 35, 35, 30, 30));
  Pixels p = ReadAll(piece);
  EXPECT_EQ(p.At(2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(p.At(10, 10), 0xFF0000FFu);

  ASSERT_TRUE(piece_graphics.TranslateWorldTransform(20, 0));
  GdipSolidBrush green;
  ASSERT_TRUE(green.Create(0xFF00FF00));
  ASSERT_TRUE(piece_graphics.FillRectangle(green, 0, 20, 5, 5));
  p = ReadAll(piece);
  EXPECT_EQ(p.At(22, 22), 0xFF00FF00u);
  EXPECT_EQ(p.At(2, 22), 0xFFFFFFFFu);
  EXPECT_EQ(graphics_.Flush(), 0);
}

}  // namespace
}  // namespace vantorel
