#pragma once
// The decorations of the VKSR look: the formation circle where a storm becomes tropical,
// the fix marks (a circle at each tropical 00Z fix, or a disc at every fix), the storm
// number and time labels at the formation fix and at the last fix, and the cross at the
// last position. Drawn on the canvas and, with the look's anti-aliasing on, into MapImage.
#include <cstdint>
#include <string>
#include <string_view>

#include "mapview/draw/best_track_surface.h"
#include "mapview/track_fix.h"
#include "mapview/view_mode_settings.h"

namespace vantorel {

// "MMDDHHZ" from a 12-digit time YYYYMMDDHHMM: the 6 characters before the last one of the
// 7 last characters (011506Z for 15 January, 06 UTC). A shorter token gives what of those
// positions it has.
std::string VksrTimeText(std::string_view time_token);

// The storm number label: with `with_subregion` ("CYType" "0") and a subregion, the last two
// characters of the id and the subregion ("WP01" + "W" gives "01W"); otherwise the id.
std::string VksrStormNumber(std::string_view id, std::string_view subregion, bool with_subregion);

// The mark colours "MC1" to "MC6", 0x00BBGGRR.
struct VksrMarkColours {
  std::uint32_t start_label = 0;       // "MC1": start number and time
  std::uint32_t end_label = 0;         // "MC2": end number and time
  std::uint32_t formation_border = 0;  // "MC3"
  std::uint32_t formation_fill = 0;    // "MC4"
  std::uint32_t circle_00z = 0;        // "MC5"
  std::uint32_t last_position = 0;     // "MC6"
};
VksrMarkColours VksrColoursFromGlobals();

// Where a filled disc lies from its fix at (x, y), in px: on the anti-aliased layer its box from
// (x - aa_left, y - aa_top), aa_side wide and high; on the canvas the box from
// (x - canvas_near, y - canvas_near) to (x + canvas_far, y + canvas_far).
struct VksrDiscBox {
  float aa_left, aa_top, aa_side, canvas_near, canvas_far;
};

// One drawing call's VKSR decorations. Positions are the fix's map position with the look's
// y + 1.
class VksrMarks {
 public:
  VksrMarks(TrackSurface& surface, bool anti_aliased, const VksrDecorations& flags, bool marks_at_00z_only,
            const VksrMarkColours& colours)
      : surface_(surface), aa_(anti_aliased), flags_(flags), at_00z_only_(marks_at_00z_only), colours_(colours) {}

  void FormationCircle(float x, float y);
  // The fix mark of this fix (or the pending 00Z circle of an earlier one).
  void FixMarks(const TrackFix& fix, float x, float y, bool tropical, bool previous_tropical, bool first_fix);
  void FormationLabels(float x, float y, const std::string& time_text, const std::string& number);
  // The cross at the last position and the end labels; nothing when no position is set.
  void LastPosition(float px, float py, bool had_tropical_fix, const std::string& time_text, const std::string& number);

 private:
  // A disc of the colour, pen and brush, at the fix at (x, y).
  void Disc(float x, float y, std::uint32_t colour, const VksrDiscBox& box);
  // Anti-aliased text at (aa_x, aa_y), canvas text at (canvas_x, canvas_y) truncated; the wrap
  // copies shift by the rule for the fix at anchor_x.
  void Label(float anchor_x, float aa_x, float aa_y, float canvas_x, float canvas_y, const std::string& text,
             std::uint32_t colour);

  TrackSurface& surface_;
  bool aa_;
  VksrDecorations flags_;
  bool at_00z_only_;
  VksrMarkColours colours_;
  float x00_ = 0, y00_ = 0;  // the latest 00Z fix
  bool pending_00z_ = false;
};

}  // namespace vantorel
