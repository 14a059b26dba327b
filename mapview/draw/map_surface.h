#pragma once
// The anti-aliased map surface: MapImage (the off-screen bitmap the anti-aliased looks draw
// into) and MapGraphics (its drawing context), made from the map canvas 画板1 of the
// installed map view; and the cache "Map.png" in the program folder. Pixels move straight
// between the canvas and MapImage, with no intermediate picture file.
#include <string>

namespace vantorel {

class Canvas;

// ProgramPath("Map.png").
std::string MapPngPath();

// Makes MapImage and MapGraphics ready: MapImage is loaded from the canvas when both
// switches are on or when its size differs from the canvas's; otherwise it keeps what was
// drawn into it. A new MapGraphics with smoothing mode 4 is made every time (the old one is
// deleted first). A failed load shows "main.gp_failed" and the caller draws on regardless.
void PrepareGdipSurface(bool auto_draw, bool auto_save);
void PrepareGdipSurface(Canvas& canvas, bool auto_draw, bool auto_save);

// MapImage := the canvas as it is now, then "Map.png" := MapImage. MapGraphics goes with the
// old bitmap; drawers make a new one through PrepareGdipSurface. Returns 0 on success, else
// the failed step (1 the copy, 2 the save); with messages the user hears either way.
int BackupMapView(bool show_messages);
int BackupMapView(Canvas& canvas, bool show_messages);

// "Map.png" := MapImage, then the bitmap (or, without one, the older "Map.png") is painted
// over the whole canvas and the overlay labels come back.
void RefreshMapView(bool show_messages);

// "Map.png" := MapImage at the fast level; false when MapImage is empty or the write fails.
bool SaveMapImagePng();

}  // namespace vantorel
