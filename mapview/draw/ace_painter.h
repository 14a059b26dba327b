#pragma once
// Painting the ACE grid onto the map: each block with energy is coloured from the colour
// ramp "ACEColor.bmp" over the ocean pixels of the built-in land/sea mask, so land keeps
// its look.
#include <cstdint>

#include "mapview/ace_grid.h"
#include "mapview/bmp_image.h"
#include "mapview/canvas.h"

namespace vantorel {

// Mask pixels of exactly this colour are ocean.
inline constexpr std::uint32_t kOceanMaskColour = 0x400000;  // RGB(0, 0, 64)

// The ramp colour of a cell holding `value` (10^4 kt^2): the middle row of the ramp, from
// the left (little energy) to the right (5 x block size and more). Black for an empty ramp.
std::uint32_t AceRampColour(const ColourRaster& ramp, double value, int block_size);

// Paints every cell above 1e-7 over the ocean pixels of `mask` (360 x 180, one pixel a
// degree, ocean exactly kOceanMaskColour) and waits 1 ms after each painted block.
// Returns the number of painted blocks; stops early when an exit is pending.
int PaintAceGrid(Canvas& canvas, const AceGrid& grid, int block_size, const ColourRaster& ramp,
                 const ColourRaster& mask);

// The built-in land/sea mask as a raster.
ColourRaster OceanMaskRaster();

// Menu command: asks, then paints the program's grid onto the map canvas.
void OnMainMenuAceDraw(Canvas& map_canvas);

}  // namespace vantorel
