#pragma once
// The bookkeeping of a best-track drawing call, as pure functions: the canvas position that
// centres the newest fix in the main window, the box the track covers on the map
// (track_extent, growing across the 0/360 degree seam) and the ACE rule.
#include "mapview/canvas.h"
#include "mapview/track_fix.h"
#include "state/globals.h"

namespace vantorel {

struct MapGeometry {
  int map_width = 0;      // W, canvas width in pixels
  int map_height = 0;     // H
  int client_width = 0;   // Wc, client area of the main window
  int client_height = 0;  // Hc
};

// The canvas left and top that centre (px, py) in the client area, clamped so the canvas
// edges stay at the window edges; a coordinate that cannot centre keeps the canvas's current
// value. On a canvas smaller than the client area both clamps can apply and the second wins.
CanvasPoint FollowPosition(float px, float py, int current_left, int current_top, const MapGeometry& geometry);

// The box starts at the first tropical fix when "TCOnly" is on: it becomes the one point
// (x + 0.5, y + 0.5) truncated, whatever it held.
void StartTrackExtent(CanvasRect& extent, float x, float y);

// Widens the box by the fix just drawn at (px, py). A fix more than half a map west of the
// box has crossed the seam eastward and widens Right beyond W; one more than half a map east
// has crossed westward and takes Left below 0. All four 0 means no box yet.
void GrowTrackExtent(CanvasRect& extent, float px, float py, int map_width);
// The same update for a point already rounded to whole pixels (the forecast drawer's).
void GrowTrackExtentAt(CanvasRect& extent, int bx, int by, int map_width);

// Whether a fix adds to the storm's ACE and the ACE grid: tropical, synoptic (00, 06, 12,
// 18 UTC), at least 34 kt, and not a subtropical or monsoon depression ("SS", "SD", "MD").
bool CountsForAce(const TrackFix& fix);
// The fix's share in 10^4 kt^2, for the storm's total, in single precision. The ACE grid
// (AddAceToGrid, in double) and the track file's header (SummariseBdeck, (wind / 100)^2 in
// double) each keep their own form: one form for all would change their stored digits.
inline float AceShare(float wind_kt) { return wind_kt * wind_kt / 10000.0f; }

}  // namespace vantorel
