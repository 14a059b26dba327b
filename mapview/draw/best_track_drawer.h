#pragma once
// Draws one cyclone from a track file onto the map canvas, fix after fix with a short
// pause between fixes so the user watches the track grow, in the look the view-mode option
// chooses: plain (intensity-coloured line), VKSR (line with fix marks, formation circle,
// labels and a last-position cross) or WikiProject (white line between synoptic fixes, then
// in a second pass shape markers in WikiProject colours). In the VKSR and WikiProject looks
// the track is also drawn anti-aliased into MapImage when that look's switch is on.
// Keeps the current storm id, name and ACE, the track box and the last fix position
// up to date, adds ACE to the ACE grid and can keep the newest fix centred.
#include <string>

namespace vantorel {

class MapViewHost;
class TrackAntiAliasedLayer;

// Pass 0 draws lines, marks and labels and counts ACE; pass 1 (WikiProject look) draws the
// point markers and intensity numbers on top and keeps the ACE total of pass 0. Draws on the
// installed map view; does nothing without one.
void DrawBestTrack(const std::string& path, int pass);
// The same on a given map view and anti-aliased layer (tests, benchmarks).
void DrawBestTrack(MapViewHost& host, TrackAntiAliasedLayer& layer, const std::string& path, int pass);

// The pause after each fix, in milliseconds: 20 in the program, 0 for tests and benchmarks.
int FixPauseMilliseconds();
void SetFixPauseMilliseconds(int milliseconds);

}  // namespace vantorel
