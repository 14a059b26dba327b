#pragma once
// The point markers of the WikiProject look: a filled circle (tropical), square
// (subtropical) or triangle (other systems) on every synoptic fix, in the WikiProject
// intensity colours, s pixels across.
#include "mapview/draw/best_track_surface.h"
#include "mapview/track_fix.h"

namespace vantorel {

// The marker of `fix` at its map position (x, y), `size` pixels; on the canvas always and,
// with `anti_aliased`, also on the anti-aliased map.
void DrawWikiMarker(TrackSurface& surface, bool anti_aliased, const TrackFix& fix, float x, float y, int size);

}  // namespace vantorel
