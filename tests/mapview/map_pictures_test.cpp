// The generated world map pictures: where a longitude/latitude falls, that known coasts
// land on the right pixels at two scales, that the 0/360 degree edges meet without a
// seam, and the ACE colour ramp.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mapview/map_picture.h"
#include "state/display_scale.h"
#include "tools/map_projection.h"
#include "tools/mapgen/map_style.h"

namespace vantorel {
namespace {

using mapgen::MapPictureSize;
using mapgen::PixelOf;

std::string ProgramFile(const std::string& name) { return std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/" + name; }

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Reads a JPEG's size, and its pixels too when asked.
bool ReadJpeg(const std::string& path, bool pixels, Picture* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  jpeg_decompress_struct jpeg{};
  jpeg_error_mgr jerr{};
  jpeg.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&jpeg);
  jpeg_stdio_src(&jpeg, file);
  jpeg_read_header(&jpeg, TRUE);
  out->width = static_cast<int>(jpeg.image_width);
  out->height = static_cast<int>(jpeg.image_height);
  if (pixels) {
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
    while (jpeg.output_scanline < jpeg.output_height) {
      JSAMPROW row = &out->rgb[static_cast<std::size_t>(jpeg.output_scanline) * out->width * 3];
      jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
  }
  jpeg_destroy_decompress(&jpeg);
  std::fclose(file);
  return true;
}

int Distance(const unsigned char* p, const mapgen::Rgb& c) {
  return std::abs(p[0] - static_cast<int>(std::lround(c.r * 255))) +
         std::abs(p[1] - static_cast<int>(std::lround(c.g * 255))) +
         std::abs(p[2] - static_cast<int>(std::lround(c.b * 255)));
}
bool IsOcean(const unsigned char* p) { return Distance(p, mapgen::kOceanColour) < 24; }
bool IsLand(const unsigned char* p) { return Distance(p, mapgen::kLandColour) < 24; }

TEST(MapProjectionTest, DegreesToPixels) {
  EXPECT_EQ(MapPictureSize(0).width, 360);
  EXPECT_EQ(MapPictureSize(0).height, 180);
  EXPECT_EQ(MapPictureSize(3).width, 5400);
  EXPECT_EQ(MapPictureSize(10).height, 9000);
  // Cape Agulhas, 20.0 E 34.83 S.
  EXPECT_EQ(PixelOf(20.0, -34.83, 1).x, 100);
  EXPECT_EQ(PixelOf(20.0, -34.83, 1).y, 624);
  EXPECT_EQ(PixelOf(20.0, -34.83, 3).x, 300);
  EXPECT_EQ(PixelOf(20.0, -34.83, 3).y, 1872);
  // Western longitudes wrap to the right part of the map; 0 is the left edge.
  EXPECT_EQ(PixelOf(-80.0, 25.0, 1).x, 1400);
  EXPECT_EQ(PixelOf(0.0, 0.0, 2).x, 0);
  EXPECT_EQ(PixelOf(360.0, 0.0, 2).x, 0);
  EXPECT_EQ(PixelOf(-0.1, 0.0, 2).x, 3599);
  EXPECT_EQ(PixelOf(10.0, 90.0, 2).y, 0);
  EXPECT_EQ(PixelOf(10.0, -90.0, 2).y, 1799);  // clamped into the picture
}

TEST(MapPicturesTest, EveryScaleHasItsSize) {
  for (int scale = 0; scale <= mapgen::kMaxMapScale; ++scale) {
    Picture picture;
    ASSERT_TRUE(ReadJpeg(ProgramFile("nasa/nasa_" + std::to_string(scale) + ".jpg"), false, &picture)) << scale;
    EXPECT_EQ(picture.width, MapPictureSize(scale).width) << scale;
    EXPECT_EQ(picture.height, MapPictureSize(scale).height) << scale;
  }
}

// The generator makes a picture for every display scale and no more, each of the size the
// program judges it by; only the minimap's (scale 0) differs, which the program measures
// like the smallest map.
TEST(MapPicturesTest, GeneratorMakesEveryDisplayScaleAtItsDesignSize) {
  EXPECT_EQ(mapgen::kMaxMapScale, kLargestDisplayScale);
  EXPECT_EQ(kLargestMapScale, kLargestDisplayScale);
  for (int scale = kSmallestDisplayScale; scale <= mapgen::kMaxMapScale; ++scale) {
    EXPECT_EQ(MapPictureSize(scale).width, MapPictureDesignSize(scale).width) << scale;
    EXPECT_EQ(MapPictureSize(scale).height, MapPictureDesignSize(scale).height) << scale;
  }
  EXPECT_EQ(MapPictureDesignSize(0).width, MapPictureDesignSize(kSmallestDisplayScale).width);
  EXPECT_EQ(MapPictureSize(0).width, 360);
}

struct Probe {
  const char* place;
  double lon, lat;
  bool land;
};

TEST(MapPicturesTest, KnownCoastsLandOnTheRightPixels) {
  // Points about half a degree to a degree either side of well-known coasts.
  const Probe probes[] = {
      {"inland of Cape Agulhas", 20.0, -34.0, true},
      {"south of Cape Agulhas", 20.0, -35.8, false},
      {"Ghana east of 0", 0.3, 6.6, true},
      {"Gulf of Guinea east of 0", 0.5, 4.0, false},
      {"Ghana west of 0", -0.5, 7.0, true},
      {"Gulf of Guinea west of 0", -0.5, 4.0, false},
      {"Honshu inland of Cape Inubo", 140.0, 36.0, true},
      {"Pacific off Cape Inubo", 142.0, 35.7, false},
      {"central Florida", -81.5, 28.0, true},
      {"Atlantic off Florida", -79.0, 28.0, false},
      {"Chukotka east of 180", -172.0, 66.0, true},
      {"Bering Sea", -175.0, 60.0, false},
      {"Antarctic interior", 100.0, -89.5, true},
      {"mid-Pacific", 180.0, 0.0, false},
  };
  for (const int scale : {1, 3}) {
    Picture picture;
    ASSERT_TRUE(ReadJpeg(ProgramFile("nasa/nasa_" + std::to_string(scale) + ".jpg"), true, &picture));
    for (const Probe& p : probes) {
      const mapgen::Pixel at = PixelOf(p.lon, p.lat, scale);
      const unsigned char* rgb = picture.At(at.x, at.y);
      EXPECT_TRUE(p.land ? IsLand(rgb) : IsOcean(rgb))
          << p.place << " at scale " << scale << ": pixel " << at.x << "," << at.y << " is " << int(rgb[0]) << ","
          << int(rgb[1]) << "," << int(rgb[2]);
    }
  }
}

TEST(MapPicturesTest, LeftAndRightEdgesMeetWithoutASeam) {
  Picture picture;
  ASSERT_TRUE(ReadJpeg(ProgramFile("nasa/nasa_3.jpg"), true, &picture));
  // The first and last columns are neighbours on the globe: they differ no more than any
  // two neighbouring columns do.
  auto column_difference = [&](int a, int b) {
    long sum = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int k = 0; k < 3; ++k) sum += std::abs(picture.At(a, y)[k] - picture.At(b, y)[k]);
    return sum / double(picture.height);
  };
  const double across_seam = column_difference(picture.width - 1, 0);
  const double inside = column_difference(1, 2);
  EXPECT_LT(across_seam, inside + 3.0);
  int land_left = 0, land_right = 0;
  for (int y = 0; y < picture.height; ++y) {
    land_left += IsLand(picture.At(0, y));
    land_right += IsLand(picture.At(picture.width - 1, y));
  }
  EXPECT_GT(land_left, picture.height / 10);  // Europe, Africa and Antarctica cross 0 degrees
  EXPECT_NEAR(land_left, land_right, picture.height / 200);
}

TEST(AceRampTest, IsA24BitBitmapFromDarkToLight) {
  std::ifstream in(ProgramFile("ACEColor.bmp"), std::ios::binary);
  const std::vector<unsigned char> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bmp.size(), 54u);
  auto u32 = [&](int at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
  ASSERT_EQ(bmp[0], 'B');
  ASSERT_EQ(bmp[1], 'M');
  EXPECT_EQ(u32(2), static_cast<int>(bmp.size()));
  const int offset = u32(10), width = u32(18), height = u32(22);
  EXPECT_EQ(bmp[28], 24);
  EXPECT_EQ(u32(30), 0);  // uncompressed
  ASSERT_GT(width, 16);
  ASSERT_GT(height, 0);
  const int row_bytes = (width * 3 + 3) & ~3;
  ASSERT_EQ(bmp.size(), static_cast<std::size_t>(offset + row_bytes * height));
  // The middle row, as the ACE painter reads it (rows are stored bottom-up).
  const int stored_row = height - 1 - height / 2;
  double last_luma = -1;
  for (int x = 0; x < width; x += 8) {
    const unsigned char* p = &bmp[offset + stored_row * row_bytes + x * 3];
    const double luma = 0.0722 * p[0] + 0.7152 * p[1] + 0.2126 * p[2];
    EXPECT_GT(luma, last_luma) << "column " << x;
    last_luma = luma;
  }
  // The least energy is still clearly not the ocean colour it is painted over.
  const unsigned char* first = &bmp[offset + stored_row * row_bytes];
  EXPECT_GT(std::abs(first[2] - 12) + std::abs(first[1] - 36) + std::abs(first[0] - 76), 60);
}

}  // namespace
}  // namespace vantorel
