/*
 * Checks the ocean mask in three ways: against places whose answer is known, against its own RGB
 * raster cell by cell, and against coordinates outside the grid. Columns and rows are whole
 * degrees, so the grid is indexed by degrees east and by degrees south of the North Pole.
 */
#include "mapview/ocean_mask.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

struct Cell {
  const char* place;
  int column;  // degrees east of 0
  int row;     // degrees south of 90 N
  bool ocean;
};

TEST(OceanMaskTest, KnownPlacesAreOceanOrLand) {
  // Each place becomes a cell. For example, 30W 30N becomes column 360 - 30 = 330 and row 90 - 30
  // = 60, and the equator is row 90.
  const Cell cells[] = {
      {"mid-Pacific on the equator", 180, 90, true},   {"Gulf of Guinea at 0 degrees", 0, 90, true},
      {"North Atlantic 30W 30N", 330, 60, true},       {"Philippine Sea 135E 15N", 135, 75, true},
      {"Arctic Ocean near the pole", 0, 1, true},      {"South Indian Ocean 80E 40S", 80, 130, true},
      {"central Asia 80E 45N", 80, 45, false},         {"Sahara 10E 25N", 10, 65, false},
      {"central Australia 134E 25S", 134, 115, false}, {"Amazon 300E 5S", 300, 95, false},
      {"Antarctic interior", 0, 179, false},           {"Antarctic interior at 180", 180, 178, false},
  };
  for (const Cell& c : cells) {
    EXPECT_EQ(OceanMaskIsOcean(c.column, c.row), c.ocean) << c.place;
  }
}

TEST(OceanMaskTest, RgbRasterMarksOceanExactly) {
  const std::uint8_t* rgb = OceanMaskRgb();
  ASSERT_NE(rgb, nullptr);
  int land = 0;
  for (int row = 0; row < kOceanMaskHeight; ++row) {
    for (int column = 0; column < kOceanMaskWidth; ++column) {
      // The raster is row-major with three bytes per cell, so cell (column, row) starts at (row *
      // width + column) * 3.
      const std::uint8_t* p = rgb + (row * kOceanMaskWidth + column) * 3;
      const bool ocean_colour = p[0] == 0 && p[1] == 0 && p[2] == 64;
      ASSERT_EQ(ocean_colour, OceanMaskIsOcean(column, row)) << column << "," << row;
      land += ocean_colour ? 0 : 1;
    }
  }
  // Land is about a third of an equirectangular world map (Antarctica stretched wide).
  const double share = land / double(kOceanMaskWidth * kOceanMaskHeight);
  EXPECT_GT(share, 0.25);
  EXPECT_LT(share, 0.45);
}

TEST(OceanMaskTest, OutsideTheRasterIsNotOcean) {
  EXPECT_FALSE(OceanMaskIsOcean(-1, 90));
  EXPECT_FALSE(OceanMaskIsOcean(360, 90));
  EXPECT_FALSE(OceanMaskIsOcean(180, -1));
  EXPECT_FALSE(OceanMaskIsOcean(180, 180));
  // The most negative and the most positive int must also count as outside the grid.
  EXPECT_FALSE(OceanMaskIsOcean(-2147483647 - 1, 2147483647));
}

}  // namespace
}  // namespace vantorel
