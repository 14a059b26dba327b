#pragma once
// The map-drawing-method window's routines: which method it shows and what a click on one
// of its two radio buttons does. The choice is written to "Settings.ini" at once and takes
// effect at the next start; terrain_drawing_mode itself never changes while the program runs.
#include "state/options.h"

namespace vantorel {

// TerrainMethodChoice: the method last written in this run, else the method in force. The
// window shows this, so a second opening shows what the next start will use.
TerrainDrawing TerrainMethodChoice();

enum class TerrainMethodSwitch {
  kUnchanged,    // the method was already chosen: nothing written, nothing shown
  kWritten,      // written; the restart message was shown
  kWriteFailed,  // the file could not be written: no message, the choice stays
};

// Switch to `method` (kBackgroundPicture method one, kPaintedIn method two).
TerrainMethodSwitch SwitchTerrainMethod(TerrainDrawing method);

}  // namespace vantorel
