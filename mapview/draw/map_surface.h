#pragma once
// The anti-aliased map surface: MapImage (the off-screen bitmap the anti-aliased looks draw
// into) and MapGraphics (its drawing context), made from the map canvas of the
// installed map view; and the cache "Map.png" in the program folder. MapImage is a bitmap over
// one pixel buffer of our own, kept while the map keeps its size: it is filled straight from
// the canvas, the renderer draws into it, and the paint-back and the "Map.png" writer read it
// where it is.
#include <memory>
#include <string>

#include "mapview/map_pixels.h"
#include "mapview/map_png_writer.h"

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

// Copies the canvas as it is now into MapImage, then saves MapImage as "Map.png". MapGraphics
// goes with the old bitmap; drawers make a new one through PrepareGdipSurface. Returns 0 on success, else
// the failed step (1 the copy, 2 the save); with messages the user hears either way. Without
// messages, on the worker, the save's end is not waited for (its failure passes silently).
int BackupMapView(bool show_messages);
int BackupMapView(Canvas& canvas, bool show_messages);

// Saves MapImage as "Map.png", then the bitmap (or, without one, the older "Map.png") is painted
// over the whole canvas and the overlay labels come back.
void RefreshMapView(bool show_messages);

// MapImage's pixels: the surface itself, or, for another bitmap (one a capture loaded from
// "Map.png"), a copy read out of it. Null with GdipStatus when there is nothing to read.
std::shared_ptr<const MapPixels> MapImagePixels();

// Queues the save of these pixels (MapImage's) as "Map.png" at the fast level, written first to
// `first_path` and copied when that is given; null when there are no pixels.
MapPngTicket SaveMapImage(std::shared_ptr<const MapPixels> pixels, const std::string& first_path, bool report_failure);

// Saves MapImage as "Map.png" at the fast level. False when MapImage is empty, or, off the worker,
// when the write fails (GdipStatus tells why); on the worker a failure that reports comes
// through ReportMapPngFailures.
bool SaveMapImagePng(bool report_failure = false);

// A picture file this program saved from the map ("Map.png", the temporary PNG) loaded onto
// `canvas` for the stretched paint-back; 0 when it is unreadable or its header claims more
// than any map canvas can be (twice the largest scale's size on either side), so a damaged or
// hostile file reserves nothing.
int LoadSavedMapPicture(Canvas& canvas, const std::string& path);

// What every reader of "Map.png" (and of the temporary PNG) calls first: waits until the
// saves asked for so far are written.
void WaitForMapPng();

// Shows the drawing-exception box for each save that failed on the worker since the last call.
void ReportMapPngFailures();

// MapImage's pixels over the whole canvas when the sizes agree (made opaque, as the "Map.png"
// painted back holds no alpha); false otherwise.
bool PaintMapImageOver(Canvas& canvas, const MapPixels& pixels);

// MapImage, MapGraphics and the surface's memory go (the benchmarks and tests start afresh).
void ReleaseMapSurface();

}  // namespace vantorel
