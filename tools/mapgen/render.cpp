#include "tools/mapgen/render.h"

#include <cairo.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/map_projection.h"
#include "tools/mapgen/map_style.h"

namespace vantorel::mapgen {
namespace {

constexpr int kBandRows = 512;
constexpr int kJpegQuality = 90;

// Points closer than this (pixels) to the last one drawn add nothing visible and cost time
// at the small scales, where hundreds of coast points fall into one pixel.
constexpr double kMinStep = 0.3;

struct View {
  double ppd;    // pixels per degree
  double top;    // first picture row of the band
  double rows;   // rows in the band
};

bool BoxInBand(const Box& b, const View& v, double margin_px) {
  const double y_top = (90.0 - b.max_y) * v.ppd - v.top;
  const double y_bottom = (90.0 - b.min_y) * v.ppd - v.top;
  return y_bottom >= -margin_px && y_top <= v.rows + margin_px;
}

void AddPoints(cairo_t* cr, const std::vector<Point>& points, double shift_deg, const View& v, bool close) {
  double last_x = 0, last_y = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double x = (points[i].x + shift_deg) * v.ppd;
    const double y = (90.0 - points[i].y) * v.ppd - v.top;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else if (i + 1 == n || std::fabs(x - last_x) >= kMinStep || std::fabs(y - last_y) >= kMinStep) {
      cairo_line_to(cr, x, y);
    } else {
      continue;
    }
    last_x = x;
    last_y = y;
  }
  if (close) cairo_close_path(cr);
}

void FillLand(cairo_t* cr, const WorldShapes& shapes, const View& v) {
  cairo_new_path(cr);
  for (const LandPolygon& polygon : shapes.land) {
    if (!BoxInBand(polygon.rings.front().box, v, 2)) continue;
    for (const int k : polygon.shifts)
      for (const Ring& ring : polygon.rings) AddPoints(cr, ring.points, 360.0 * k, v, true);
  }
  // Outer rings run one way and holes the other, so overlapping copies of a polygon
  // (at the 0/360 seam) still fill once, in one pass, without a seam of their own.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
}

void StrokeLines(cairo_t* cr, const std::vector<Polyline>& lines, const View& v, double width) {
  cairo_new_path(cr);
  for (const Polyline& line : lines) {
    if (!BoxInBand(line.box, v, width + 2)) continue;
    for (const int k : line.shifts) AddPoints(cr, line.points, 360.0 * k, v, false);
  }
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void DrawBand(cairo_t* cr, const WorldShapes& shapes, const View& v) {
  cairo_set_source_rgb(cr, kOceanColour.r, kOceanColour.g, kOceanColour.b);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, kLandColour.r, kLandColour.g, kLandColour.b);
  FillLand(cr, shapes, v);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, kBorderColour.r, kBorderColour.g, kBorderColour.b, kBorderAlpha);
  StrokeLines(cr, shapes.borders, v, BorderWidth(v.ppd));
  cairo_set_source_rgba(cr, kCoastColour.r, kCoastColour.g, kCoastColour.b, kCoastAlpha);
  StrokeLines(cr, shapes.coasts, v, CoastWidth(v.ppd));
}

}  // namespace

bool WriteMapPicture(const WorldShapes& shapes, int scale, const std::string& path, std::string* error) {
  const PictureSize size = MapPictureSize(scale);
  const std::string temp = path + ".part";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    *error = "cannot write " + temp;
    return false;
  }
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr jerr{};
  jpeg.err = jpeg_std_error(&jerr);  // a libjpeg error ends the generator: the build then fails
  jpeg_create_compress(&jpeg);
  jpeg_stdio_dest(&jpeg, file);
  jpeg.image_width = static_cast<JDIMENSION>(size.width);
  jpeg.image_height = static_cast<JDIMENSION>(size.height);
  jpeg.input_components = 4;
  jpeg.in_color_space = JCS_EXT_BGRX;  // Cairo's RGB24 on a little-endian machine
  jpeg_set_defaults(&jpeg);
  if (scale <= 1) {
    // The small pictures are seen pixel by pixel: full colour resolution, finer quantising.
    jpeg_set_quality(&jpeg, 95, TRUE);
    for (int c = 0; c < jpeg.num_components; ++c) jpeg.comp_info[c].h_samp_factor = jpeg.comp_info[c].v_samp_factor = 1;
  } else {
    jpeg_set_quality(&jpeg, kJpegQuality, TRUE);
  }
  // A restart marker at every row of MCUs: the program decodes the large pictures in strips
  // cut at these markers, on all cores. The coefficients, and so the pixels, are the same.
  jpeg.restart_in_rows = 1;
  jpeg_start_compress(&jpeg, TRUE);

  const int band_rows = std::min(kBandRows, size.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, band_rows);
  cairo_t* cr = cairo_create(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int top = 0; top < size.height; top += band_rows) {
    const int rows = std::min(band_rows, size.height - top);
    DrawBand(cr, shapes, View{PixelsPerDegree(scale), static_cast<double>(top), static_cast<double>(rows)});
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int r = 0; r < rows; ++r) {
      JSAMPROW row = data + static_cast<std::ptrdiff_t>(r) * stride;
      jpeg_write_scanlines(&jpeg, &row, 1);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  std::fclose(file);
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    *error = "cannot write " + path;
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::vector<double> LandFractions(const WorldShapes& shapes) {
  // Sub-sampled land coverage: Cairo's anti-aliasing gives each sample its covered share.
  constexpr int kSub = 8;
  const int width = 360 * kSub, height = 180 * kSub;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  FillLand(cr, shapes, View{static_cast<double>(kSub), 0.0, static_cast<double>(height)});
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<double> fractions(360 * 180, 0.0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) fractions[(y / kSub) * 360 + x / kSub] += data[y * stride + x];
  for (double& f : fractions) f /= 255.0 * kSub * kSub;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return fractions;
}

}  // namespace vantorel::mapgen
