/*
 * Reads, writes and draws remarks files, which are profile files in the program's remarks folder.
 * ListRemarksFiles and the name checks decide which files can be reached. ReadRemarkNames and
 * ReadRemarkItem turn the [T] "Draw" list and each item's section into RemarkItem fields kept as
 * typed, and the write functions store them back, quoting free text. Drawing goes item by item
 * through PlaceRemark, which scales map units by canvas width / 360, and then DrawRemarkItem;
 * DrawRemarkItems resets the canvas font after its loop in every case. The automatic path takes
 * its file name from Globals().auto_remark_file and clears a set name whether or not anything was
 * drawn.
 */
#include "windows/remarks_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "mapview/canvas.h"
#include "mapview/map_view_host.h"
#include "platform/file_search.h"
#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/input_limits.h"
#include "platform/program_folder.h"
#include "platform/text.h"
#include "platform/text_sort.h"
#include "state/globals.h"

namespace vantorel {

namespace {

// Cuts a value to kIniValueCap bytes without splitting a UTF-8 sequence. Size is the only item
// value written unquoted, and it goes through here.
std::string Capped(std::string_view value) { return std::string(CutToUtf8Boundary(value, kIniValueCap)); }

// A missing part reads 0. A number is cut toward zero and then clamped, so "12.9" gives 12, "300"
// gives 255 and "-4" gives 0.
int ColourPart(const std::vector<std::string_view>& parts, std::size_t index) {
  if (index >= parts.size()) return 0;
  return std::clamp(TruncToInt(ReadNumber(TrimView(parts[index]))), 0, 255);
}

// Map units times the scale, cut toward zero and kept where the canvas can take it.
int ScaledPixels(std::string_view number, double scale) {
  // Example: on a 720-pixel canvas the scale is 2, so "45.7" becomes 91.4 and is cut to 91.
  return std::clamp(TruncToInt(ReadNumber(TrimView(number)) * scale), -kMaxCanvasSide, kMaxCanvasSide);
}

}  // namespace

std::uint32_t RemarkItem::Colour() const { return Rgb(red, green, blue); }

std::string RemarksFolderPath() { return ProgramPath(kRemarksFolder); }

std::string RemarksFilePath(std::string_view file_name) { return JoinPath(RemarksFolderPath(), file_name); }

// Returns an empty list when the folder cannot be opened.
std::vector<std::string> ListRemarksFiles() {
  std::vector<std::string> names;
  const std::string folder = RemarksFolderPath();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // Both tests must pass, so a name ending in ".ini" is still dropped when it starts with a dot
    // or holds a control character.
    if (!MatchesPattern(name, "*.ini") || !IsRemarksFileName(name)) continue;
    // Regular files only: a folder or a FIFO named like a remarks file is no remarks file.
    struct stat st {};
    if (::stat(JoinPath(folder, name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  // Directory order differs between file systems; the list never does.
  SortTextArray(names);
  return names;
}

bool IsRemarksFileStem(std::string_view stem) {
  if (stem.empty() || stem.front() == '.') return false;
  // Each byte is checked on its own. UTF-8 multi-byte names pass because all their bytes are 0x80
  // or above.
  for (const char c : stem) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool IsRemarksFileName(std::string_view file_name) {
  // The stem alone is checked: "x.ini" has the stem "x", ".ini" has none.
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  // The last dot decides and case is ignored, so "A.INI" passes and "a.ini.bak" is refused.
  return IsRemarksFileStem(file_name) && EqualsIgnoreCase(file_name.substr(dot), ".ini");
}

std::vector<std::string> ReadRemarkNames(const std::string& file) {
  std::vector<std::string> names;
  const std::string draw = IniRead(file, kRemarkListSection, kRemarkListKey, "");
  for (std::string_view piece : SplitView(draw, ",")) {
    // Empty pieces come from the comma that follows every written name. For example, "a,,b," gives
    // just "a" and "b".
    if (!piece.empty()) names.emplace_back(piece);
  }
  return names;
}

std::string RemarkDrawValue(const std::vector<std::string>& names) {
  std::string list;
  // {"a","b"} gives a,b, here, before quoting.
  for (const std::string& name : names) list.append(name).append(",");
  return QuotedIniValue(list);
}

bool WriteRemarkNames(const std::string& file, const std::vector<std::string>& names) {
  const std::string value = RemarkDrawValue(names);
  // A longer list would be cut on reading and lose its last names.
  if (value.size() > kIniValueCap) return false;
  return IniWrite(file, kRemarkListSection, kRemarkListKey, value);
}

RemarkItem ReadRemarkItem(const std::string& file, std::string_view name) {
  RemarkItem item;
  item.text = IniRead(file, name, "Text", "");
  const std::string position = IniRead(file, name, "Position", "0,0");
  const std::vector<std::string_view> xy = SplitView(position, ",");
  item.x = xy.empty() ? std::string() : std::string(xy[0]);
  // "12" gives x "12" and an empty y; in "1,2,3" the third part is ignored.
  item.y = xy.size() < 2 ? std::string() : std::string(xy[1]);
  item.size = IniRead(file, name, "Size", "10");
  const std::string colour = IniRead(file, name, "Color", "0,0,0");
  const std::vector<std::string_view> rgb = SplitView(colour, ",");
  item.red = ColourPart(rgb, 0);
  item.green = ColourPart(rgb, 1);
  item.blue = ColourPart(rgb, 2);
  return item;
}

bool WriteRemarkItem(const std::string& file, std::string_view name, const RemarkItem& item) {
  // Colour parts are clamped again on writing, so a field set outside 0..255 is stored as 0 or
  // 255.
  const auto byte = [](int part) { return std::to_string(std::clamp(part, 0, 255)); };
  const std::string colour = byte(item.red) + "," + byte(item.green) + "," + byte(item.blue);
  // Every key is tried, so one failure does not leave the others unwritten.
  bool ok = IniWrite(file, name, "Text", QuotedIniValue(item.text));
  ok = IniWrite(file, name, "Position", QuotedIniValue(item.x + "," + item.y)) && ok;
  ok = IniWrite(file, name, "Size", Capped(item.size)) && ok;
  ok = IniWrite(file, name, "Color", QuotedIniValue(colour)) && ok;
  return ok;
}

RemarkNameCheck CheckNewRemarkName(std::string_view name, const std::vector<std::string>& existing) {
  const std::string_view trimmed = TrimSpacesAndTabs(name);
  if (trimmed.empty() || trimmed.find_first_of("[]") != std::string_view::npos) return RemarkNameCheck::kIgnored;
  if (trimmed.find(',') != std::string_view::npos) return RemarkNameCheck::kHasComma;
  // The list's own section: an item there would share its keys with "Draw".
  if (EqualsIgnoreCase(trimmed, kRemarkListSection)) return RemarkNameCheck::kDuplicate;
  for (const std::string& other : existing) {
    // Listed names are trimmed too, so a listed " a" matches a typed "A".
    if (EqualsIgnoreCase(TrimSpacesAndTabs(other), trimmed)) return RemarkNameCheck::kDuplicate;
  }
  return RemarkNameCheck::kOk;
}

RemarkPlacement PlaceRemark(const RemarkItem& item, int canvas_width) {
  // Pixels per map unit, with 360 units spanning the canvas: a 1080-pixel canvas gives 3.
  const double scale = static_cast<double>(canvas_width) / 360.0;
  RemarkPlacement place;
  place.x = ScaledPixels(item.x, scale);
  place.y = ScaledPixels(item.y, scale);
  // Size "10" on a 1080-pixel canvas gives 30 points. A zero, negative or non-numeric size is
  // still drawn at 1 point.
  place.font_points = std::clamp(TruncToInt(ReadNumber(TrimView(item.size)) * scale), 1, kMaxRemarkFontPoints);
  place.colour = item.Colour();
  return place;
}

void DrawRemarkItem(Canvas& canvas, const RemarkItem& item) {
  const RemarkPlacement place = PlaceRemark(item, canvas.Width());
  canvas.SetTextColour(place.colour);
  canvas.SetFontSize(place.font_points);
  canvas.SetFontName(kRemarkFontName);
  canvas.WriteText(place.x, place.y, item.text);
}

void ResetCanvasFontAfterRemarks(Canvas& canvas) {
  canvas.SetFontSize(kCanvasFontSizeAfterRemarks);
  canvas.SetTextColour(Rgb(255, 255, 255));
}

int DrawRemarkItems(Canvas& canvas, const std::string& file, const std::vector<std::string>& names) {
  int drawn = 0;
  for (const std::string& name : names) {
    // A name without a section reads the defaults: empty text at 0,0, size 10, black. It is still
    // counted.
    DrawRemarkItem(canvas, ReadRemarkItem(file, name));
    ++drawn;
  }
  ResetCanvasFontAfterRemarks(canvas);
  return drawn;
}

int DrawRemarksFileAutomatically(Canvas& canvas, const std::string& file_name) {
  // A refused name reads as a missing file: nothing is written.
  const bool usable = IsRemarksFileName(file_name);
  const std::string file = usable ? RemarksFilePath(file_name) : std::string();
  // An empty path with no names draws nothing, but DrawRemarkItems still resets the canvas font.
  const int drawn = DrawRemarkItems(canvas, file, usable ? ReadRemarkNames(file) : std::vector<std::string>());
  Globals().auto_remark_file.clear();
  return drawn;
}

bool DrawPendingAutoRemarks() {
  // A copy, because the drawing clears the global this name comes from.
  const std::string file_name = Globals().auto_remark_file;
  if (file_name.empty()) return false;
  if (MapViewHost* view = CurrentMapView()) {
    DrawRemarksFileAutomatically(view->MapCanvas(), file_name);
  } else {
    Globals().auto_remark_file.clear();
  }
  // True even without a map view, so a set name never makes the caller open the window.
  return true;
}

}  // namespace vantorel
