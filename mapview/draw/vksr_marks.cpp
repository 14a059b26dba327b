/*
 * Draws one track's VKSR decorations through a TrackSurface, once on the canvas and, with
 * anti-aliasing on, once more into its anti-aliased layer. Each draw goes through the surface's
 * wrapped calls, which take the fix's x as their anchor. Across FixMarks calls, VksrMarks keeps
 * the latest 00Z fix position and whether that fix's circle is still owed, so one object serves
 * one track's fixes in order. The free functions build the label texts and read the six mark
 * colours.
 */
#include "mapview/draw/vksr_marks.h"

#include <algorithm>
#include <cmath>

#include "gdiplus/gdip_pen_brush.h"
#include "mapview/color_plugin.h"
#include "platform/text.h"
#include "state/globals.h"

namespace vantorel {

namespace {

// The small disc (the circle of a 00Z fix, the disc at a fix after a tropical one) and the
// larger disc at a tropical 00Z fix.
constexpr VksrDiscBox kSmallDisc{2.5f, 3.5f, 5, 1.5f, 3.5f};
// Larger than kSmallDisc on both surfaces: on the canvas it runs from x - 2.5 to x + 4.5, against
// x - 1.5 to x + 3.5.
constexpr VksrDiscBox kTropical00zDisc{3, 4, 6.5f, 2.5f, 4.5f};

}  // namespace

// For 202401150600 (n = 12), first is 4 and last is 10, which gives 011506Z. A 5-character token
// gives its first 3 characters plus Z, and one of 2 characters or fewer gives only Z.
std::string VksrTimeText(std::string_view t) {
  // Positions length - 7 to length - 2, counted from 1: from index n - 8 up to n - 2.
  const long long n = static_cast<long long>(t.size());
  const long long first = std::max(0LL, n - 8);
  const long long last = n - 2;
  if (last <= first) return "Z";
  return std::string(t.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first))) + "Z";
}

// An id of two characters or fewer is used whole before the subregion; an empty subregion leaves
// the id as it is, even with the switch on.
std::string VksrStormNumber(std::string_view id, std::string_view subregion, bool with_subregion) {
  if (with_subregion && !subregion.empty()) {
    const std::string_view tail = id.size() > 2 ? id.substr(id.size() - 2) : id;
    return std::string(tail) + std::string(subregion);
  }
  return std::string(id);
}

// The six global colours fill the fields in their declared order.
VksrMarkColours VksrColoursFromGlobals() {
  const auto& c = Globals().mark_colours;
  return {c[0], c[1], c[2], c[3], c[4], c[5]};
}

// The canvas pen and brush are set whether or not the layer draws. The layer's circle is an 8 px
// outline from (x - 4, y - 5), while the canvas's is filled from x - 3.5 to x + 5.5.
void VksrMarks::FormationCircle(float x, float y) {
  Canvas& canvas = surface_.canvas();
  canvas.SetBrushColour(colours_.formation_fill);
  canvas.SetPenStyle(kPenSolid);
  canvas.SetPenColour(colours_.formation_border);
  canvas.SetPenWidth(1);
  if (aa_) {
    TrackAntiAliasedLayer& layer = surface_.layer();
    layer.SetPen(ToGdipArgb(colours_.formation_border), 1.5f, kGdipUnitWorld, true);
    layer.SetPenBrushFill(ToGdipArgb(colours_.formation_border));
    surface_.AaEllipseOutlineWrapped(x, x - 4, y - 5, 8, 8);
  }
  surface_.CanvasEllipseWrapped(x, x - 3.5f, y - 3.5f, x + 5.5f, y + 5.5f);
}

// Pen and brush share the colour, so the canvas ellipse comes out solid; with kSmallDisc, the
// layer's box is 5 px wide from (x - 2.5, y - 3.5).
void VksrMarks::Disc(float x, float y, std::uint32_t colour, const VksrDiscBox& box) {
  Canvas& canvas = surface_.canvas();
  canvas.SetPenColour(colour);
  canvas.SetBrushColour(colour);
  canvas.SetPenWidth(1);
  if (aa_) {
    surface_.layer().SetBrush(ToGdipArgb(colour));
    surface_.AaFillEllipseWrapped(x, x - box.aa_left, y - box.aa_top, box.aa_side, box.aa_side);
  }
  surface_.CanvasEllipseWrapped(x, x - box.canvas_near, y - box.canvas_near, x + box.canvas_far, y + box.canvas_far);
}

void VksrMarks::FixMarks(const TrackFix& fix, float x, float y, bool tropical, bool previous_tropical, bool first_fix) {
  if (!flags_.fix_marks) return;
  Canvas& canvas = surface_.canvas();
  // Disc sets the pen width to 1, so the caller's width is restored at the end.
  const int saved_width = canvas.PenWidth();
  const int hhmm = TruncToInt(ReadNumber(fix.hhmm));
  // In this mode, only a tropical 0000 fix arms the circle, and only a later fix past 0000 draws
  // it, once, at the stored position.
  if (at_00z_only_) {
    if (fix.hhmm == "0000") {
      x00_ = x;
      y00_ = y;
      if (tropical) pending_00z_ = true;
    } else if (hhmm >= 1 && pending_00z_) {
      // The circle of the 00Z fix lands on the segment that left it.
      Disc(x00_, y00_, colours_.circle_00z, kSmallDisc);
      pending_00z_ = false;
    }
  } else {
    // The colour follows the fix's wind. The first fix never gets a disc.
    const std::uint32_t colour = KTStoColor(fix.wind, fix.colour_type);
    if (tropical && hhmm == 0 && !first_fix) {
      Disc(x, y, colour, kTropical00zDisc);
    } else if (previous_tropical && !first_fix) {
      Disc(x, y, colour, kSmallDisc);
    }
  }
  canvas.SetPenWidth(saved_width);
}

void VksrMarks::Label(float anchor_x, float aa_x, float aa_y, float canvas_x, float canvas_y, const std::string& text,
                      std::uint32_t colour) {
  // The layer takes the colour as an argument; the canvas takes it through its text colour, which
  // is set just before.
  if (aa_) surface_.AaTextWrapped(anchor_x, aa_x, aa_y, text, colour);
  surface_.canvas().SetTextColour(colour);
  surface_.CanvasTextWrapped(anchor_x, canvas_x, canvas_y, text);
}

void VksrMarks::FormationLabels(float x, float y, const std::string& time_text, const std::string& number) {
  if (!flags_.track_texts) return;
  // The time sits to the right of the fix and the number 11 px above it.
  if (flags_.start_time) Label(x, x + 3, y, x + 4.5f, y + 0.5f, time_text, colours_.start_label);
  if (flags_.start_number) Label(x, x + 6, y - 11, x + 7.5f, y - 10.5f, number, colours_.start_label);
}

void VksrMarks::LastPosition(float px, float py, bool had_tropical_fix, const std::string& time_text,
                             const std::string& number) {
  // A position of zero on both axes means none was set, so neither the cross nor the labels are
  // drawn.
  if (!IsGreater(std::abs(static_cast<double>(px)), 0.0) && !IsGreater(std::abs(static_cast<double>(py)), 0.0)) {
    return;
  }
  if (aa_) {
    // The layer's cross uses whatever pen earlier drawing left; only the canvas cross gets
    // last_position and width 2.
    surface_.AaLineWrapped(px, px - 3, py - 4, px + 3, py + 2, true);
    surface_.AaLineWrapped(px, px + 3, py - 4, px - 3, py + 2, true);
  }
  Canvas& canvas = surface_.canvas();
  canvas.SetPenColour(colours_.last_position);
  canvas.SetPenWidth(2);
  surface_.CanvasLineWrapped(px, px - 2.5f, py - 2.5f, px + 3.5f, py + 3.5f);
  surface_.CanvasLineWrapped(px, px + 3.5f, py - 2.5f, px - 2.5f, py + 3.5f);
  if (!flags_.track_texts) return;
  // A track that never became tropical has no start labels: it shows them at its end.
  if (flags_.end_time || (!had_tropical_fix && flags_.start_time)) {
    Label(px, px + 3, py, px + 4.5f, py + 0.5f, time_text, colours_.end_label);
  }
  if (flags_.end_number || (!had_tropical_fix && flags_.start_number)) {
    Label(px, px + 6, py - 11, px + 7.5f, py - 10.5f, number, colours_.end_label);
  }
}

}  // namespace vantorel
