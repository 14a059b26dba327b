/*
 * Colours the ACE grid into a canvas's pixels. AceRampColour maps a cell value along the middle
 * row of the ramp. PaintAceGrid walks every block and writes that colour straight into the pixel
 * buffer wherever the mask shows ocean, reporting each written vertical run to the canvas. Between
 * blocks it pauses, and it stops once an exit is pending.
 */
#include "mapview/draw/ace_painter.h"

#include <algorithm>

#include "platform/run_guard.h"
#include "platform/services.h"
#include "platform/text.h"

namespace vantorel {

std::uint32_t AceRampColour(const ColourRaster& ramp, double value, int block_size) {
  if (ramp.Empty() || block_size < 1) return 0;
  const double top = 5.0 * block_size;
  if (IsGreater(value, top)) value = top;
  // Ramp width 100 and block size 5 give top 25; value 10 picks column 40, and a value at the top
  // would pick 100, which is held to 99.
  const int x = std::min(RoundHalfUpToInt(ramp.width * value / top), ramp.width - 1);
  return ramp.At(x, ramp.height / 2);
}

int PaintAceGrid(Canvas& canvas, const AceGrid& grid, int block_size, const ColourRaster& ramp,
                 const ColourRaster& mask) {
  if (block_size < 1) return 0;
  const int w = canvas.Width();
  const int h = canvas.Height();
  if (w <= 0 || h <= 0) return 0;
  // Pixels per block side in integer arithmetic; k and l run over 0..m, so a block covers up to m
  // + 1 pixels each way.
  const int m = block_size * w / 360;
  // Inclusive bounds: with block size 5, columns run 0..72 and rows 0..36.
  const int last_column = 360 / block_size;
  const int last_row = 180 / block_size;
  int painted = 0;
  for (int c = 0; c <= last_column; ++c) {
    for (int r = 0; r <= last_row; ++r) {
      const double v = grid.At(c, r);
      if (!IsGreater(v, 0.0)) continue;
      const std::uint32_t pixel = ColourToPixel(AceRampColour(ramp, v, block_size));
      // Blocks are centred on multiples of the block size in degrees, so each one starts half a
      // block before c * block_size.
      const double x0 = (c - 0.5) * block_size * w / 360.0;
      const double y0 = (r - 0.5) * block_size * h / 180.0;
      const double mx0 = (c - 0.5) * block_size;
      const double my0 = (r - 0.5) * block_size;
      // Fetched again for each block, after the previous pause; a missing buffer ends the painting
      // with the count so far.
      CanvasPixels surface = canvas.Pixels();
      if (!surface.data) return painted;
      bool wrote = false;
      for (int k = 0; k <= m; ++k) {
        const int x = RoundHalfUpToInt(x0 + k);
        if (x < 0 || x >= surface.width) continue;
        const int mx = RoundHalfUpToInt(mx0 + (k + 1) * 180.0 / h);
        // The canvas is told each run of sea pixels written down the column: only they count as
        // drawn, so the map under the land stays the map when it is hidden or shown.
        int run_top = 0, run_length = 0;
        const auto end_run = [&] {
          if (run_length > 0) canvas.PixelsChanged(x, run_top, 1, run_length);
          wrote = wrote || run_length > 0;
          run_length = 0;
        };
        for (int l = 0; l <= m; ++l) {
          const int y = RoundHalfUpToInt(y0 + l);
          if (y < 0 || y >= surface.height) continue;
          const int my = RoundHalfUpToInt(my0 + (l + 1) * 360.0 / w);
          // Points outside the mask count as land (At gives black there).
          if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height || mask.At(mx, my) != kOceanMaskColour) {
            end_run();
            continue;
          }
          surface.data[static_cast<std::ptrdiff_t>(y) * surface.stride + x] = pixel;
          // Rounding can repeat or skip a row, so a y not directly below the run closes it, and
          // each reported run stays contiguous.
          if (run_length > 0 && y != run_top + run_length) end_run();
          if (run_length == 0) run_top = y;
          ++run_length;
        }
        end_run();
      }
      // A block with no sea pixels still reports an empty change to the canvas.
      if (!wrote) canvas.PixelsChanged(0, 0, 0, 0);
      ++painted;
      // Keeps the window responsive during the long loop.
      Svc().DrawingPause(1);
      if (ExitPending()) return painted;
    }
  }
  return painted;
}

}  // namespace vantorel
