#pragma once
// Remarks files: small profile files "<name>.ini" in the folder "Remarks" of the program folder
// that hold named text labels ("items") to write on the map. [T] "Draw" lists the item names in
// order, each followed by ","; each item has its own section with "Text", "Position" ("x,y" in
// map units: 360 units are the width of the whole map), "Size" (font size in map units) and
// "Color" ("r,g,b"). The remarks window edits them; the automatic update cycle keeps its labels
// in "Present.ini" and its fixed decoration in "Example.ini".
//
// Items are written onto the map canvas only, never into the anti-aliased map image.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class Canvas;

inline constexpr std::string_view kRemarksFolder = "Remarks";
inline constexpr std::string_view kRemarkListSection = "T";
inline constexpr std::string_view kRemarkListKey = "Draw";
// The face every remark is written in.
inline constexpr std::string_view kRemarkFontName = "Microsoft YaHei UI";
// The canvas font after the remarks are written: 9 points, white; the face stays.
inline constexpr int kCanvasFontSizeAfterRemarks = 9;
// A font larger than this is drawn at this size: a hostile "Size" must not ask the text
// renderer for glyphs of millions of pixels. 2000 points is 40 degrees of map at 100 %.
inline constexpr int kMaxRemarkFontPoints = 2000;

// One item as its boxes show it: text, x, y and size as typed, the colour as bytes.
struct RemarkItem {
  std::string text;
  std::string x;
  std::string y;
  std::string size = "10";
  int red = 0, green = 0, blue = 0;

  std::uint32_t Colour() const;  // 0x00BBGGRR
};

// The folder "Remarks" of the program folder, and a file in it ("Present.ini").
std::string RemarksFolderPath();
std::string RemarksFilePath(std::string_view file_name);

// The names (with extension) of the regular "*.ini" files of the folder, in name order.
std::vector<std::string> ListRemarksFiles();

// Whether a name may become "<name>.ini" in the folder: not empty, no "/", "\", no control
// character, no leading "." (so "../Settings" can never reach another file).
bool IsRemarksFileStem(std::string_view stem);
// The same for a full file name as the list and the automatic cycle give it ("Present.ini").
bool IsRemarksFileName(std::string_view file_name);

// [T] "Draw" split at ",", empty elements dropped. A missing file or key gives no names.
std::vector<std::string> ReadRemarkNames(const std::string& file);
// The "Draw" value for `names`: each name followed by ",", enclosed in double quotes (a line
// break in a name stored as a blank, as every quoted value).
std::string RemarkDrawValue(const std::vector<std::string>& names);
// Writes [T] "Draw"; false when the write failed or the list would not read back whole.
bool WriteRemarkNames(const std::string& file, const std::vector<std::string>& names);

// Reads an item; missing keys take their defaults ("", "0,0", "10", "0,0,0"). "Position"
// without its second number gives an empty y; colour parts are read as numbers (a text that is
// no number reads 0), cut toward zero and kept within 0..255; missing parts are 0.
RemarkItem ReadRemarkItem(const std::string& file, std::string_view name);
// Writes "Text", "Position", "Size" and "Color" of an item, values as typed, none checked. The
// quoted ones store each CR and LF as a blank: a value is one line of the file.
bool WriteRemarkItem(const std::string& file, std::string_view name, const RemarkItem& item);

// Why a new item name is refused.
enum class RemarkNameCheck {
  kOk,
  kIgnored,    // empty, or holding "[" or "]": nothing happens, no message
  kHasComma,   // would split into two names in "Draw"
  kDuplicate,  // the file already lists it (without regard to case, as sections compare), or it
               // names the list section itself
};
// `name` as typed; the check looks at it without its outer blanks, as the file would.
RemarkNameCheck CheckNewRemarkName(std::string_view name, const std::vector<std::string>& existing);

// Where and how an item is written on a map canvas `canvas_width` pixels wide.
struct RemarkPlacement {
  int x = 0, y = 0;        // canvas pixels
  int font_points = 0;     // 1..kMaxRemarkFontPoints
  std::uint32_t colour{};  // 0x00BBGGRR
};
// x, y and size times the canvas width / 360, cut toward zero (texts that are no number count
// as 0); positions kept within the canvas limits.
RemarkPlacement PlaceRemark(const RemarkItem& item, int canvas_width);

// Writes one item on the canvas: text colour, font size and face, then the text.
void DrawRemarkItem(Canvas& canvas, const RemarkItem& item);
// The canvas font after the remarks: 9 points, white; the face stays.
void ResetCanvasFontAfterRemarks(Canvas& canvas);
// Writes the named items of a file in order, each read from the file, then sets the canvas
// font back to 9 points and white (the face stays). Returns how many items were written.
int DrawRemarkItems(Canvas& canvas, const std::string& file, const std::vector<std::string>& names);

// The automatic mode: writes every item of Remarks/<file_name> (check marks do not exist here)
// on the map canvas, then clears auto_remark_file. Shows nothing and touches no window or menu,
// so an unattended run never blocks. A missing file or a refused name writes nothing.
// Returns how many items were written.
int DrawRemarksFileAutomatically(Canvas& canvas, const std::string& file_name);

// The menu command's automatic case: when auto_remark_file is set, draws it on the map canvas of
// the installed map view and returns true; otherwise returns false and the caller opens the
// window. Without a map view the name is still cleared.
bool DrawPendingAutoRemarks();

}  // namespace vantorel
