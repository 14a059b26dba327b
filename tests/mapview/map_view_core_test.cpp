// Readout, panning arithmetic, overlay label texts and layout, Form.tfm, map pictures, PNG writer.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "mapview/form_theme.h"
#include "mapview/map_panning.h"
#include "mapview/map_picture.h"
#include "mapview/map_scale.h"
#include "mapview/overlay_labels.h"
#include "mapview/readout.h"
#include "platform/input_limits.h"
#include "platform/png_writer.h"
#include "tests/support/temp_program_folder.h"

namespace vantorel {
namespace {

// A small JPEG of the given size, colour a function of position.
std::string MakeJpeg(int width, int height, int quality = 90) {
  // Builds a baseline JPEG in memory with libjpeg; red rises left to right, green rises top to
  // bottom and blue stays at 128, so decoded pixels can be checked by position.
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error manager has to be attached before jpeg_create_compress; the standard one ends the
  // process on an error rather than returning.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With out null, jpeg_mem_dest allocates the output buffer itself and fills in out and size when
  // compression finishes.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space must be set before it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < width; ++x) {
      // The max(1, width - 1) keeps a one-pixel-wide picture from dividing by zero; at x = width -
      // 1 the red channel reaches 255.
      row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
      row[static_cast<std::size_t>(x) * 3 + 1] =
          static_cast<unsigned char>(info.next_scanline * 255 / std::max(1, height - 1));
      row[static_cast<std::size_t>(x) * 3 + 2] = 128;
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  // The bytes are copied out before the compressor is destroyed, and the buffer jpeg_mem_dest
  // allocated is released with free.
  std::string bytes(reinterpret_cast<char*>(out), size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

// ---- readout -------------------------------------------------------------------------------
struct ReadoutCase {
  // A pixel position on a canvas of the given size, and the text PositionReadout must give for it.
  int x, y, width, height;
  const char* text;
};

TEST(PositionReadoutTest, Table) {
  // The expected texts put longitude 0 at x = 0 and the equator at half the height. On a 5400-wide
  // map 15 pixels make a degree, so x = 4050 is 270 degrees east, shown as 90.00W. On 1800 x 900 a
  // pixel is 0.2 degrees, so (600, 485) is 120E and 35 pixels below the equator, which gives
  // 7.00S.
  const ReadoutCase cases[] = {
      {5400 * 3 / 4, 0, 5400, 2700, "纬度：90.00N  经度：90.00W"},
      {2700, 1350, 5400, 2700, "纬度：0.00  经度：180.00E"},
      {0, 1350, 5400, 2700, "纬度：0.00  经度：0.00"},
      {900, 775, 1800, 1800, "纬度：12.50N  经度：180.00E"},
      {600, 485, 1800, 900, "纬度：7.00S  经度：120.00E"},
      {5400, 1350, 5400, 2700, "纬度：0.00  经度：0.00"},  // right edge: no "-0.00"
      {1, 1349, 5400, 2700, "纬度：0.07N  经度：0.07E"},   // 0.0667 rounds up
      {3, 451, 1800, 900, "纬度：0.20S  经度：0.60E"},
      {10, 10, 0, 0, "纬度：0.00  经度：0.00"},  // empty canvas: no division by zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PositionReadout(c.x, c.y, c.width, c.height), c.text) << c.x << "," << c.y;
  }
}

TEST(PositionReadoutTest, HalvesRoundAwayFromZero) {
  // 1 pixel on a 360-wide map is exactly 1 degree; 0.125 degrees needs 2880 pixels a 360.
  EXPECT_EQ(PositionReadout(1, 0, 2880, 1440), "纬度：90.00N  经度：0.13E");
  // On 2880 x 1440 a pixel is 0.125 degrees both ways. x = 2879 is 0.125 short of 360, so 0.13W,
  // and y = 721 is one pixel below the equator at 720, so 0.13S; both halves round away from zero.
  EXPECT_EQ(PositionReadout(2880 - 1, 721, 2880, 1440), "纬度：0.13S  经度：0.13W");
}

// ---- panning -------------------------------------------------------------------------------
TEST(MapPanningTest, ClampKeepsCanvasInsideWindow) {
  // The canvas never moves right or down past the window's corner, and never left or up past 800 -
  // 5400 = -4600 and 600 - 2700 = -2100; offsets between these stay as given.
  EXPECT_EQ(ClampCanvas({50, 20, 5400, 2700, 800, 600}), (CanvasOffset{0, 0}));
  EXPECT_EQ(ClampCanvas({-5000, -2500, 5400, 2700, 800, 600}), (CanvasOffset{-4600, -2100}));
  EXPECT_EQ(ClampCanvas({-100, -200, 5400, 2700, 800, 600}), (CanvasOffset{-100, -200}));
}

TEST(MapPanningTest, MinimapRectangle) {
  // The expected rectangle fits a 360 x 180 minimap. Offset -2700 of 5400 gives 180 and -1350 of
  // 2700 gives 90. The 800 x 600 window then spans about 53 and 40 more, ending at 233 and 130.
  EXPECT_EQ(MinimapViewRect({-2700, -1350, 5400, 2700, 800, 600}), (MinimapRect{180, 90, 233, 130}));
  // A canvas of zero size gives the empty default rectangle.
  EXPECT_EQ(MinimapViewRect({0, 0, 0, 0, 800, 600}), MinimapRect{});
}

struct CentreCase {
  int x, y;
  CanvasOffset expected;
};

// The starting offset (-7, -9) plays no part in the result. Minimap (180, 90) is canvas (2700,
// 1350), and centring that in an 800 x 600 window gives (-2700 + 400, -1350 + 300) = (-2300,
// -1050). Points near the edges come out clamped, as in ClampCanvas.
TEST(MapPanningTest, CentreOnMinimap) {
  const MapViewGeometry view{-7, -9, 5400, 2700, 800, 600};
  const CentreCase cases[] = {
      {180, 90, {-2300, -1050}},
      {2, 2, {0, 0}},
      {359, 179, {-4600, -2100}},
      {0, 179, {0, -2100}},
  };
  for (const auto& c : cases) EXPECT_EQ(CentreOnMinimap(c.x, c.y, view), c.expected) << c.x << "," << c.y;
}

TEST(MapPanningTest, ZoomControlsAlongBottom) {
  // For a height of 600 the controls sit 16 pixels up from the bottom, with the caption 16 pixels
  // right of the plus box and the minus box at 120.
  const ZoomControlBoxes b = PlaceZoomControls(600);
  EXPECT_EQ(b.y, 584);
  EXPECT_EQ(b.plus_x, 0);
  EXPECT_EQ(b.caption_x, 16);
  EXPECT_EQ(b.minus_x, 120);
}

// ---- labels --------------------------------------------------------------------------------
class LabelTextTest : public TempProgramFolderTest {};

TEST_F(LabelTextTest, StormAndAceCaptions) {
  // An empty storm code with the last argument true keeps the old caption; with both texts empty
  // and false, the invalid-file text is given instead.
  EXPECT_EQ(StormLabelCaption("WP01", "", "old", false), "WP01");
  EXPECT_EQ(StormLabelCaption("WP01", "ALPHA", "old", false), "WP01 - ALPHA");
  EXPECT_EQ(StormLabelCaption("", "ALPHA", "old", true), "old");
  EXPECT_EQ(StormLabelCaption("", "", "old", false), "文件无效。");
  // 12.3456789 rounds to 12.3457, whole values show no decimals, and a value as small as 1e-9
  // shows as 0.
  EXPECT_EQ(AceLabelCaption(12.3456789), "ACE 12.3457");
  EXPECT_EQ(AceLabelCaption(0), "ACE 0");
  EXPECT_EQ(AceLabelCaption(1e-9), "ACE 0");
  EXPECT_EQ(AceLabelCaption(100), "ACE 100");
}

TEST(OverlayLabelsTest, LayoutAndPlacement) {
  OverlayLabelState s;
  s.font_size = {20, 12, 9};
  // Each box is 5/4 of its font size, rounded down: 20 gives 25, 12 gives 15 and 9 gives 11. Box 2
  // starts at 15, right under box 1.
  LayoutOverlayLabels(s);
  EXPECT_EQ(s.boxes[0].height, 25);
  EXPECT_EQ(s.boxes[1].height, 15);
  EXPECT_EQ(s.boxes[2].top, 15);
  EXPECT_EQ(s.boxes[2].height, 11);
  // Panned by (-100, -50), boxes 1 and 2 start at (100, 50), stacked 15 apart, while box 0 is at x
  // 500. Panning to -300 moves box 0 to 700, still 400 right of the pan.
  PlaceOverlayLabels(s, -100, -50, 801);
  EXPECT_EQ(s.boxes[0], (LabelBox{500, 50, 400, 25}));
  EXPECT_EQ(s.boxes[1], (LabelBox{100, 50, 400, 15}));
  EXPECT_EQ(s.boxes[2], (LabelBox{100, 65, 400, 11}));
  // With the storm label hidden only the position label follows the pan.
  s.visible[1] = false;
  PlaceOverlayLabels(s, -300, -70, 801);
  EXPECT_EQ(s.boxes[0].left, 700);
  EXPECT_EQ(s.boxes[2], (LabelBox{100, 65, 400, 11}));
  // Font sizes outside the allowed range are clamped to the nearest end.
  EXPECT_EQ(ClampLabelFontSize(-5), kMinLabelFontSize);
  EXPECT_EQ(ClampLabelFontSize(1'000'000), kMaxLabelFontSize);
}

// ---- zoom texts ----------------------------------------------------------------------------
class ZoomTextTest : public TempProgramFolderTest {};

TEST_F(ZoomTextTest, CaptionsAndButtons) {
  // The caption shows the scale step times ten as a percentage, and the missing-file text names
  // the pattern that was searched.
  EXPECT_EQ(ZoomCaption(3), "显示比例：30 %");
  EXPECT_EQ(ZoomMissingText(7, "/p/nasa/nasa_7.*"), "70% 显示比例所指定的文件“/p/nasa/nasa_7.*”不存在！");
  // Step 1 turns off the first button and step 10 the second; step 0 lies outside and leaves both
  // on.
  EXPECT_EQ(ZoomButtonsFor(1), (ZoomButtonState{false, true}));
  EXPECT_EQ(ZoomButtonsFor(5), (ZoomButtonState{true, true}));
  EXPECT_EQ(ZoomButtonsFor(10), (ZoomButtonState{true, false}));
  EXPECT_EQ(ZoomButtonsFor(0), (ZoomButtonState{true, true}));
}

// The unreadable text is shown both when the scale applies without map and when the change is
// refused and the old scale's map stays: it may only say that the file cannot be read.
TEST_F(ZoomTextTest, TheUnreadableTextHoldsWhetherOrNotTheScaleApplies) {
  // The English language file is copied under the temporary program folder's Language directory,
  // so the English case has a file to set.
  MakeDirectoryPath(Path("Language"));
  std::filesystem::copy_file(std::string(VANTOREL_SOURCE_DIR) + "/assets/Language/English.lang",
                             Path("Language/English.lang"));
  struct Case {
    std::string_view language;
    std::string text;
  } cases[] = {{kDefaultLanguage, "70% 显示比例所指定的文件“/p/nasa/nasa_7.jpg”无法读取！"},
               {"English", "Display scale 70%: the map file “/p/nasa/nasa_7.jpg” cannot be read!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language));
    ASSERT_TRUE(SetLanguage(c.language, "UTF-8"));
    EXPECT_EQ(ZoomUnreadableText(7, "/p/nasa/nasa_7.jpg"), c.text);
  }
}

// ---- Form.tfm ------------------------------------------------------------------------------
class FormThemeTest : public TempProgramFolderTest {};

TEST_F(FormThemeTest, FileLengths) {
  // Seventeen little-endian 32-bit values, -1 and then 101 to 116, make 68 bytes; "xy" follows as
  // two extra bytes.
  std::string full;
  for (int i = 0; i < 17; ++i) {
    const std::int32_t v = i == 0 ? -1 : 100 + i;
    for (int s = 0; s < 32; s += 8) full.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> s) & 0xFF));
  }
  full += "xy";
  // A file far larger than 64 KiB is still read for its first 68 bytes.
  const std::string huge = full + std::string(std::size_t{3} << 20, '\x7F');
  struct Case {
    std::size_t size;
    bool labels, menu;
  } cases[] = {{0, false, false}, {23, false, false}, {24, true, false},   {67, true, false},
               {68, true, true},  {70, true, true},   {65537, true, true}, {huge.size(), true, true}};
  for (const auto& c : cases) {
    Put("Form.tfm", huge.substr(0, c.size));
    const FormTheme theme = ReadFormThemeFile();
    EXPECT_EQ(theme.labels.has_value(), c.labels) << c.size;
    EXPECT_EQ(theme.menu_style.has_value(), c.menu) << c.size;
    if (theme.labels) {
      // Label 0 is the pair (-1, 101) and label 2 the pair (104, 105); MaskColour turns -1 into
      // 0xFFFFFF.
      EXPECT_EQ((*theme.labels)[0].colour, -1);
      EXPECT_EQ(MaskColour((*theme.labels)[0].colour), 0xFFFFFFu);
      EXPECT_EQ((*theme.labels)[2].font_size, 105);
    }
    if (theme.menu_style) {
      // The menu style starts at the seventh value, 106, so its entry 10 is the last value, 116.
      EXPECT_EQ((*theme.menu_style)[10], 116);
    }
  }
}

TEST_F(FormThemeTest, RoundTripIs68Bytes) {
  const std::array<LabelLook, 3> looks = {{{0x123456, 10}, {0x00FF00, 14}, {0x0000FF, 12}}};
  // Three labels and the default menu style take exactly the 68 bytes the reader needs.
  ASSERT_TRUE(WriteFormThemeFile(looks, DefaultMenuStyle()));
  const auto bytes = ReadWholeFile(FormThemePath());
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 68u);
  const FormTheme back = ParseFormTheme(*bytes);
  ASSERT_TRUE(back.labels && back.menu_style);
  EXPECT_EQ((*back.labels)[0].colour, 0x123456);
  EXPECT_EQ((*back.labels)[1].font_size, 14);
  EXPECT_EQ(*back.menu_style, DefaultMenuStyle());
}

TEST(FormThemeAssetTest, ShippedTemplateMatchesDefaultColours) {
  // The shipped template exists only once the program folder is built; without it the test is
  // skipped, not failed.
  const auto bytes = ReadWholeFile(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Help/Form.tfm");
  if (!bytes) GTEST_SKIP() << "program folder not assembled";
  const FormTheme theme = ParseFormTheme(*bytes);
  ASSERT_TRUE(theme.menu_style);
  EXPECT_EQ(*theme.menu_style, DefaultMenuStyle());
}

// ---- map pictures --------------------------------------------------------------------------
class MapPictureTest : public TempProgramFolderTest {};

TEST_F(MapPictureTest, LookupPrefersJpegThenSortedOrder) {
  EXPECT_FALSE(FindMapPicture(3));
  Put("nasa/nasa_3.png", "x");
  Put("nasa/nasa_3.bmp", "x");
  Put("nasa/nasa_30.jpg", "x");
  // nasa_30.jpg is not a step-3 picture. Of the other two, .bmp sorts before .png and wins.
  EXPECT_EQ(FindMapPicture(3), Path("nasa/nasa_3.bmp"));
  Put("nasa/NASA_3.JPG", "x");
  // A JPEG wins over both even when written in capitals, so name and extension are matched without
  // regard to case.
  EXPECT_EQ(FindMapPicture(3), Path("nasa/NASA_3.JPG"));
  EXPECT_EQ(MapPicturePattern(3), Path("nasa/nasa_3.*"));
}

TEST(MapPictureDecodeTest, JpegHeaderAndPixels) {
  // 40 x 20 gives 800 pixels. The last, bottom-right one had red and green at 255 before
  // compression, and the checks leave room for JPEG's loss.
  const std::string jpeg = MakeJpeg(40, 20);
  const PictureSize size = ReadPictureSize(jpeg);
  EXPECT_EQ(size.width, 40);
  EXPECT_EQ(size.height, 20);
  const auto picture = DecodePicture(jpeg);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->pixels.size(), 800u);
  const std::uint32_t last = picture->pixels.back();
  EXPECT_EQ(last >> 24, 0xFFu);
  EXPECT_GT((last >> 16) & 0xFF, 230u);  // red grows to the right
  EXPECT_GT((last >> 8) & 0xFF, 230u);   // green downwards
}

TEST(MapPictureDecodeTest, RefusesHeadersWithoutSizeAndDamagedData) {
  EXPECT_FALSE(ReadPictureSize("").Valid());
  EXPECT_FALSE(ReadPictureSize("GIF89a....").Valid());
  std::string png_zero("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\0\0\0\0\0\x08\x02\0\0\0", 29);
  EXPECT_FALSE(ReadPictureSize(png_zero).Valid());
  EXPECT_FALSE(DecodePicture(png_zero));
  const std::string jpeg = MakeJpeg(16, 16);
  // Half a JPEG, and one cut after 40 bytes, must both be refused.
  EXPECT_FALSE(DecodePicture(jpeg.substr(0, jpeg.size() / 2)));
  EXPECT_FALSE(DecodePicture(jpeg.substr(0, 40)));
  std::string huge = MakeJpeg(8, 8);  // SOF0 claims 0 x 0
  const auto sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // The four bytes after the segment length and the precision byte are the frame's height and
  // width, so the frame now claims 0 x 0.
  huge[sof + 5] = huge[sof + 6] = huge[sof + 7] = huge[sof + 8] = 0;
  EXPECT_FALSE(ReadPictureSize(huge).Valid());
  EXPECT_FALSE(DecodePicture(huge));
}

// A copy of `jpeg` whose frame header claims width x height.
std::string WithJpegSize(std::string jpeg, int width, int height) {
  // Walks the marker segments from just after the start marker. Each length counts its own two
  // bytes but not the marker, hence the step of 2 + length.
  for (std::size_t i = 2; i + 9 <= jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
    const std::size_t length = (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[i + 2])) << 8) |
                               static_cast<unsigned char>(jpeg[i + 3]);
    // 0xC0 and 0xC2 are the baseline and progressive frame headers; height comes before width,
    // each big-endian.
    if (marker == 0xC0 || marker == 0xC2) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
    i += 2 + length;
  }
  // The caller's test fails here, rather than passing on a picture whose size was never changed.
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(MapPictureDecodeTest, TheCallerSeesTheHeaderSizeBeforeTheDecoderReservesAnything) {
  // A progressive JPEG's decoder reserves the whole picture's coefficients when it starts:
  // a refused size must end the decode before that (32767 x 32767 would be 6 GB).
  const std::string progressive =
      ReadWholeFile(std::string(VANTOREL_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_map_picture/progressive.jpg").value();
  for (const std::string& bytes : {WithJpegSize(progressive, kMaxPictureSide, kMaxPictureSide),
                                   WithJpegSize(MakeJpeg(8, 8), kMaxPictureSide, 30000)}) {
    // The callback is where the decoder asks for pixel memory. It gets the header's size and
    // returns nullptr to refuse, and heap growth is measured at that moment.
    int calls = 0;
    PictureSize asked;
    // What the process holds from the heap (0 under AddressSanitizer, whose heap mallinfo does not see).
    const auto held = [] {
      // arena counts the main heap and hblkhd the blocks mapped on their own, which is where very
      // large allocations go.
      const struct mallinfo2 m = mallinfo2();
      return m.arena + m.hblkhd;
    };
    const std::size_t before = held();
    std::size_t reserved = 0;
    const bool ok = DecodePictureInto(bytes, [&](int width, int height, int*) -> std::uint32_t* {
      ++calls;
      asked = {width, height};
      // The min keeps the difference from wrapping below zero if the heap has shrunk since before.
      reserved = held() - std::min(held(), before);
      return nullptr;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(asked.width, kMaxPictureSide);
    // Under 16 MiB shows the decoder had not reserved the whole picture by the time the size was
    // asked for.
    EXPECT_LT(reserved, std::size_t{16} << 20);
  }
}

// A JPEG or PNG header's size is read up to kMaxPictureSide on either side; one more pixel
// on either side and the header gives no size at all.
TEST(MapPictureDecodeTest, HeaderSidesAreReadUpToTheSideCap) {
  // Builds a PNG signature and IHDR chunk with the given sides, big-endian, and nothing after
  // them.
  const auto png = [](std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (const std::uint32_t side : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
    }
    return bytes + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
  };
  struct Case {
    int width, height;
    bool read;
  };
  // The cap itself is read; one more pixel on either side gives 0 x 0 in both formats.
  for (const Case& c : {Case{kMaxPictureSide, kMaxPictureSide, true}, Case{kMaxPictureSide + 1, 8, false},
                        Case{8, kMaxPictureSide + 1, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    for (const std::string& bytes : {WithJpegSize(MakeJpeg(8, 8), c.width, c.height),
                                     png(static_cast<std::uint32_t>(c.width), static_cast<std::uint32_t>(c.height))}) {
      const PictureSize size = ReadPictureSize(bytes);
      EXPECT_EQ(size.width, c.read ? c.width : 0);
      EXPECT_EQ(size.height, c.read ? c.height : 0);
    }
  }
}

TEST(MapPictureDecodeTest, APictureThatEndsEarlyOrIsCorruptIsNotDecoded) {
  // libjpeg only warns and fills the missing rows grey; such a picture is damaged.
  const std::string jpeg = MakeJpeg(320, 160);
  // Cuts the JPEG at 30, 60 and 90 percent of its bytes; none of these may decode.
  for (const double keep : {0.3, 0.6, 0.9}) {
    EXPECT_FALSE(DecodePicture(jpeg.substr(0, static_cast<std::size_t>(static_cast<double>(jpeg.size()) * keep))))
        << keep;
  }
  std::string corrupt = jpeg;
  // Overwrites 64 bytes in the middle with 0xFF.
  for (std::size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i) corrupt[i] = '\xFF';
  EXPECT_FALSE(DecodePicture(corrupt));
  // The intact picture does decode, so the refusals above come from the damage alone.
  EXPECT_TRUE(DecodePicture(jpeg));
}

// Inputs that once made the picture fuzz target fail are replayed here.
TEST(MapPictureDecodeTest, KeptFuzzCrashersDecodeWithinTheirTarget) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VANTOREL_TESTDATA_DIR) + "/crashers/fuzz_map_picture")) {
    // Only regular files are replayed, and the README in the folder is not a picture.
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = ReadWholeFile(entry.path().string()).value();
    std::vector<std::uint32_t> pixels;
    DecodePictureInto(bytes, [&](int width, int height, int* stride) -> std::uint32_t* {
      // Refuses any picture over 1 << 20 = 1,048,576 pixels, so a file claiming a huge size cannot
      // make the test reserve it. The decode result is ignored; the replay only has to get
      // through.
      if (std::int64_t{width} * height > (std::int64_t{1} << 20)) return nullptr;
      pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      *stride = width;
      return pixels.data();
    });
    ++replayed;
  }
  // Without this, an empty folder would pass with nothing replayed.
  EXPECT_GE(replayed, 1);
}

class PngWriterTest : public TempProgramFolderTest {};

TEST_F(PngWriterTest, RoundTripAndReadOnlyTarget) {
  std::vector<std::uint32_t> pixels(30 * 10);
  // Every pixel is opaque, so a 24-bit RGB file can give back exactly the same words.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 977);
  const std::string path = Path("Map.png");
  ASSERT_EQ(WritePngFile(path, {pixels.data(), 30, 30, 10}, PngLayout::kRgb24, kPngFastCompression),
            PngWriteResult::kOk);
  const auto bytes = ReadWholeFile(path);
  ASSERT_TRUE(bytes);
  const auto back = DecodePicture(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 30);
  EXPECT_EQ(back->pixels, pixels);
  // After the refused write, the read-only file must still hold the same bytes as before.
  chmod(path.c_str(), 0444);  // refused for every user, root too
  EXPECT_EQ(WritePngFile(path, {pixels.data(), 30, 30, 10}, PngLayout::kRgb24, kPngFastCompression),
            PngWriteResult::kWriteFailed);
  EXPECT_EQ(ReadWholeFile(path), bytes);
  chmod(path.c_str(), 0644);
  // Having no pixels to encode is an encoding failure, not a write failure.
  EXPECT_EQ(WritePngFile(path, {nullptr, 0, 0, 0}, PngLayout::kRgb24, kPngFastCompression),
            PngWriteResult::kEncodeFailed);
  EXPECT_EQ(WritePngFile(Path("missing/Map.png"), {pixels.data(), 30, 30, 10}, PngLayout::kRgb24, kPngFastCompression),
            PngWriteResult::kWriteFailed);
  // No temporary files left behind.
  int files = 0;
  // Only Map.png may remain, which shows the failed writes left no temporary file behind.
  for (const auto& e : std::filesystem::directory_iterator(folder_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace vantorel
