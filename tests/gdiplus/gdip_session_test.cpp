// Session, status texts, routine binding and the rules every wrapper shares.
#include <gtest/gtest.h>

#include "gdip_test_support.h"
#include "gdiplus/gdip_region.h"

namespace vantorel {
namespace {

TEST(GdipStatusText, MapsEveryCodeOfTheTableAndUnknownOnes) {
  struct Case {
    int status;
    const char* text;
  } cases[] = {{0, ""},          {1, "通用错误"},      {2, "无效的参数"}, {6, "未实现"},
               {10, "未找到文件"}, {13, "未知图像格式"}, {16, "不是TrueType字体"}, {17, "不支持Gdiplus版本"},
               {18, "Gdiplus未装载"}, {21, "未找到配置文件"}, {22, "未知错误"},   {100, "未知错误"},
               {-1, "未知错误"}};
  for (const Case& c : cases) {
    GdipStatus = c.status;
    EXPECT_EQ(GdipStatusText(), c.text) << c.status;
  }
}

TEST(GdipSession, StartedOnceWithATokenAndShutdownOfTokenZeroDoesNothing) {
  EXPECT_NE(GdiplusToken, 0u);
  std::uintptr_t token = GdiplusToken;
  GdipSessionShutdown(0);
  EXPECT_EQ(GdiplusToken, token);
  EXPECT_FALSE(GdipSessionStopped());
}

TEST(GdipBinding, AMissingRoutineIsARuntimeErrorNamingLibraryAndRoutine) {
  EXPECT_EXIT(BindLibraryRoutine(kGdiplusLibrary, "GdipNoSuchRoutine"), ::testing::ExitedWithCode(255),
              "无法找到指定DLL库文件“libgdiplus\\.so\\.0”中的输出命令“GdipNoSuchRoutine”");
  EXPECT_EXIT(BindLibraryRoutine("libvantorel_missing.so.7", "Anything"), ::testing::ExitedWithCode(255),
              "无法找到指定DLL库文件“libvantorel_missing\\.so\\.7”中的输出命令“Anything”");
  EXPECT_EQ(RoutineNotFoundMessage("", "KTStoColor"), "无法找到指定DLL库文件中的输出命令“KTStoColor”");
  EXPECT_EQ(TryBindLibraryRoutine(kGdiplusLibrary, "#12"), nullptr);
  EXPECT_NE(TryBindLibraryRoutine(kGdiplusLibrary, "GdipCreatePen1"), nullptr);
}

TEST(GdipBinding, ALoadBegunAheadServesTheFirstBinding) {
  // Begun during the splash's fade in the program; the first binding waits for it.
  BeginGdiplusLibraryLoad();
  BeginGdiplusLibraryLoad();  // one load under way is enough
  EXPECT_NE(TryBindLibraryRoutine(kGdiplusLibrary, "GdiplusStartup"), nullptr);
  BeginGdiplusLibraryLoad();  // loaded already: nothing begins
  EXPECT_NE(TryBindLibraryRoutine(kGdiplusLibrary, "GdipCreatePen1"), nullptr);
}

TEST(GdipBinding, RoutinesTheLibraryLacksAnswerNotImplemented) {
  GdipImage image;
  GdipGraphics graphics;
  testing_gdip::MakeCanvas(image, graphics, 8, 8);
  EXPECT_FALSE(graphics.Comment({1, 2, 3}));
  EXPECT_EQ(GdipStatus, 6);
  EXPECT_EQ(GdipStatusText(), "未实现");
  EXPECT_FALSE(graphics.DrawCachedBitmap(image, 0, 0));
  EXPECT_EQ(GdipStatus, 6);
  GdipRegion region;
  ASSERT_TRUE(region.CreateRect({1, 2, 3, 4}));
  GdipRect bounds = region.GetBoundsI(graphics);
  EXPECT_EQ(GdipStatus, 6);
  EXPECT_EQ(bounds.width, 0);
  GdipRectF boundsf = region.GetBounds(graphics);
  EXPECT_EQ(GdipStatus, 0);
  EXPECT_FLOAT_EQ(boundsf.width, 3);
}

TEST(GdipWrappers, EmptyWrappersFailWithInvalidParameterAndReleaseQuietly) {
  GdipImage image;
  GdipGraphics graphics;
  testing_gdip::MakeCanvas(image, graphics, 16, 16);
  GdipPen never_created;
  EXPECT_FALSE(graphics.DrawLine(never_created, 0, 0, 10, 10));
  EXPECT_EQ(GdipStatus, 2);
  EXPECT_EQ(GdipStatusText(), "无效的参数");

  GdipGraphics empty_graphics;
  GdipPen pen;
  ASSERT_TRUE(pen.Create(0xFF000000, 1));
  EXPECT_FALSE(empty_graphics.DrawLine(pen, 0, 0, 1, 1));
  EXPECT_EQ(GdipStatus, 2);

  GdipImage empty_image;
  EXPECT_EQ(empty_image.GetWidth(), 0);
  EXPECT_EQ(empty_image.GetHeight(), 0);
  EXPECT_TRUE(empty_image.SaveToBytes(kGdipPngFormat).empty());
  EXPECT_FALSE(graphics.FromImage(empty_image));
  EXPECT_NE(GdipStatus, 0);
  EXPECT_TRUE(graphics.IsEmpty());

  // Releases of empty wrappers do not touch the status.
  GdipStatus = 77;
  GdipStringFormat format;
  EXPECT_FALSE(format.Delete());
  EXPECT_FALSE(empty_image.Dispose());
  EXPECT_FALSE(GdipFont().Delete());
  EXPECT_EQ(GdipStatus, 77);

  GdipFontCollection collection;
  std::vector<std::unique_ptr<GdipFontFamily>> families;
  EXPECT_EQ(collection.GetFamilies(0, families), 0);
  EXPECT_EQ(GdipStatus, 2);
}

TEST(GdipWrappers, ReleaseTwiceIsHarmless) {
  GdipImage image;
  ASSERT_TRUE(image.CreateBitmap(4, 4));
  EXPECT_TRUE(image.Dispose());
  GdipStatus = 55;
  EXPECT_FALSE(image.Dispose());
  EXPECT_EQ(GdipStatus, 55);

  GdipSolidBrush brush;
  ASSERT_TRUE(brush.Create(0xFF123456));
  EXPECT_EQ(brush.GetColour(), 0xFF123456u);
  EXPECT_TRUE(brush.Delete());
  EXPECT_FALSE(brush.Delete());
  EXPECT_FALSE(brush.SetColour(0xFF000000));  // re-coloured after release
  EXPECT_EQ(GdipStatus, 2);

  GdipPen pen;
  ASSERT_TRUE(pen.Create(0xFF000000, 2));
  EXPECT_TRUE(pen.Delete());
  EXPECT_FALSE(pen.Delete());
  EXPECT_FALSE(pen.SetColour(0xFFFF0000));
  EXPECT_EQ(GdipStatus, 2);
}

TEST(GdipWrappers, CreatingAgainReleasesWhatTheWrapperHeld) {
  std::size_t before = LiveDrawingObjectCount();
  GdipFont font;
  GdipPen pen;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(font.CreateByName("DejaVu Sans", 10.0f + i, 0, 2)) << GdipStatusText();
    ASSERT_TRUE(pen.Create(0xFF000000, 1.0f + i));
  }
  EXPECT_EQ(LiveDrawingObjectCount(), before + 2);
  EXPECT_FLOAT_EQ(pen.GetWidth(), 5.0f);
  EXPECT_FLOAT_EQ(font.GetSize(), 14.0f);
}

TEST(GdipWrappers, DisposingAnImageFirstDeletesTheGraphicsDrawingOnIt) {
  ASSERT_TRUE(MapImage.CreateBitmap(32, 32));
  ASSERT_TRUE(MapGraphics.FromImage(MapImage));
  ASSERT_TRUE(MapPen.Create(0xFF000000, 1));
  ReleaseMapDrawingObjects();  // MapImage goes before MapGraphics, as at shutdown
  EXPECT_TRUE(MapGraphics.IsEmpty());
  EXPECT_TRUE(MapImage.IsEmpty());
  EXPECT_TRUE(MapPen.IsEmpty());
  EXPECT_FALSE(MapGraphics.DrawLine(MapPen, 0, 0, 5, 5));  // no crash, just a failure
  EXPECT_EQ(GdipStatus, 2);
}

TEST(GdipFont, WithoutAFamilyTheFontStaysEmptyAndTextFails) {
  // fontconfig substitutes a face for most unknown names, so the missing family is made here.
  GdipFont font;
  GdipFontFamily no_family;
  EXPECT_FALSE(font.Create(no_family, 12.0f, 0, 2));
  EXPECT_TRUE(font.IsEmpty());
  EXPECT_EQ(GdipStatus, 2);
  GdipImage image;
  GdipGraphics graphics;
  testing_gdip::MakeCanvas(image, graphics, 20, 20);
  GdipSolidBrush brush;
  ASSERT_TRUE(brush.Create(0xFF000000));
  GdipStringFormat format;
  EXPECT_FALSE(graphics.DrawString("x", font, brush, {0, 0, 20, 20}, format));
  EXPECT_EQ(GdipStatus, 2);
}

// fontconfig answers every name with a face; a family that is neither installed nor mapped
// by the program's font configuration is refused, as GDI+ refuses it.
TEST(GdipFont, OnlyInstalledOrConfiguredFamiliesMakeAFont) {
  struct Case {
    const char* name;
    bool made;
  } cases[] = {
      {"DejaVu Sans", true},            // installed
      {"dejavu  sans", true},           // as fontconfig compares: case and blanks do not count
      {"WenQuanYi Micro Hei", true},    // installed
      {"文泉驿微米黑", true},           // installed, under its other family name
      {"Microsoft YaHei", true},        // mapped by the test's font configuration
      {"Microsoft Yahei", true},        // the charts' spelling
      {"Vantorel Lost Face", true},     // mapped to a font that is not installed
      {"No Such Family Xyzzy", false},  // only fontconfig's generic fallback would answer
      {"Arial Imaginary", false},      {"", false},
  };
  for (const Case& c : cases) {
    GdipFont font;
    ASSERT_TRUE(font.CreateByName("DejaVu Sans", 9.0f, 0, 2));  // what it held goes on a refusal
    EXPECT_EQ(font.CreateByName(c.name, 12.0f, 0, 2), c.made) << c.name;
    EXPECT_EQ(font.IsEmpty(), !c.made) << c.name;
    if (!c.made) {
      EXPECT_EQ(GdipStatus, 2) << c.name;  // the font creation's status, not the family lookup's
    }
  }
  std::size_t before = LiveDrawingObjectCount();
  GdipFontFamily family;
  EXPECT_FALSE(family.CreateFromName("No Such Family Xyzzy"));
  EXPECT_EQ(GdipStatus, 14);
  EXPECT_TRUE(family.IsEmpty());
  EXPECT_EQ(LiveDrawingObjectCount(), before);
}

TEST(GdipFont, FamilyQueriesAndNoFamilyLeftBehind) {
  std::size_t before = LiveDrawingObjectCount();
  GdipFont font;
  ASSERT_TRUE(font.CreateByName("DejaVu Sans", 12.0f, 1, 2));
  EXPECT_EQ(LiveDrawingObjectCount(), before + 1);  // only the font: the temporary family is gone
  EXPECT_EQ(font.GetStyle(), 1);
  EXPECT_EQ(font.GetUnit(), 2);
  GdipFontFamily family;
  ASSERT_TRUE(font.GetFamily(family));
  EXPECT_EQ(family.GetName(), "DejaVu Sans");
  EXPECT_TRUE(family.IsStyleAvailable(0));
  EXPECT_GT(family.GetEmHeight(0), 0);
  EXPECT_TRUE(family.Delete());
}

// The library aborts the process when a font outlives it; the shutdown releases what is left.
TEST(GdipSessionDeathTest, ChildCreatingFontsByNameShutsDownCleanly) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < 20; ++i) {
          GdipFont font;
          if (!font.CreateByName(i % 2 ? "DejaVu Sans" : "Microsoft YaHei", 12.0f, 0, 2)) std::_Exit(3);
          if (!font.Delete()) std::_Exit(4);
        }
        if (!MapFont.CreateByName("DejaVu Sans", 10.0f, 0, 2)) std::_Exit(5);
        if (!ChartFont.CreateByName("Microsoft Yahei", 10.0f)) std::_Exit(6);
        // Text drawn before the end leaves font faces in the library's caches.
        if (!ChartImage.CreateBitmap(60, 30) || !ChartGraphics.FromImage(ChartImage)) std::_Exit(8);
        if (!ChartBrush.Create(0xFF000000)) std::_Exit(9);
        GdipStringFormat format;
        if (!ChartGraphics.DrawString("台风 Typhoon", ChartFont, ChartBrush, {0, 0, 60, 30}, format)) std::_Exit(10);
        GdipSessionShutdown();  // both global fonts still hold a font here
        if (!MapFont.IsEmpty() || !ChartFont.IsEmpty()) std::_Exit(7);
        MapFont.Delete();  // harmless after the session has stopped
        std::_Exit(0);  // a plain exit would run the parent's atexit clean-ups in this child
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GdipText, Utf8AndUtf16ConvertBothWays) {
  EXPECT_EQ(Utf8ToUtf16("Typhoon 台风"), u"Typhoon 台风");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x8C\x80"), u"\U0001F300");
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b\xE5\x8F"), u"a\uFFFDb\uFFFD\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(u"台风\U0001F300"), "台风\xF0\x9F\x8C\x80");
  EXPECT_EQ(Utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

}  // namespace
}  // namespace vantorel
