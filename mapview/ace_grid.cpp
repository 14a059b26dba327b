/*
 * Keeps the program's ACE grid and the menu commands that rebuild it. AddAceToGrid rounds a fix's
 * position to a block, adds wind squared over 10^4 there, and copies the amount across the 0/360
 * seam so both edge columns stay equal. ChangeAceBlockSize and the reset command never edit cells:
 * each replaces the global grid with a fresh one of the chosen size, so every sum gathered so far
 * is lost.
 */
#include "mapview/ace_grid.h"

#include <cmath>
#include <string>

#include "platform/services.h"
#include "platform/text.h"
#include "state/globals.h"
#include "state/language.h"

namespace vantorel {

AceGrid::AceGrid(int columns, int rows)
    : columns_(columns > 0 ? columns : 0),
      rows_(rows > 0 ? rows : 0),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0.0f) {}

// Example: size 5 gives 360 / 5 + 1 = 73 columns and 180 / 5 + 1 = 37 rows, so both edge meridians
// and both poles have a block.
AceGrid AceGrid::ForBlockSize(int block_size_degrees) {
  if (block_size_degrees < 1) return AceGrid();
  return AceGrid(360 / block_size_degrees + 1, 180 / block_size_degrees + 1);
}

float AceGrid::At(int column, int row) const {
  if (!Contains(column, row)) return 0.0f;
  // Column-major: with 37 rows, cell (2, 3) is element 2 x 37 + 3 = 77.
  return cells_[static_cast<std::size_t>(column) * rows_ + row];
}

void AceGrid::Add(int column, int row, double amount) {
  if (!Contains(column, row)) return;
  float& cell = cells_[static_cast<std::size_t>(column) * rows_ + row];
  cell = static_cast<float>(static_cast<double>(cell) + amount);
}

AceGrid& GlobalAceGrid() {
  static AceGrid grid;
  return grid;
}

bool AddAceToGrid(AceGrid& grid, int block_size, float longitude, float latitude, float wind) {
  if (block_size < 1 || !std::isfinite(longitude) || !std::isfinite(latitude)) return false;
  // A longitude not above 0 is moved into the 0..360 range, so -30 becomes 330.
  const double l = IsGreater(longitude, 0.0) ? static_cast<double>(longitude) : longitude + 360.0;
  // Example, size 5: longitude 122.6 gives 24.52 and column 25; latitude 20 gives (90 - 20) / 5 =
  // 14, row 14.
  const double c = RoundHalfAway(l / block_size, 0);
  const double r = RoundHalfAway((90.0 - latitude) / block_size, 0);
  // Only blocks of the map: a wild position from a damaged file adds nothing.
  const int last_column = 360 / block_size;
  const int last_row = 180 / block_size;
  if (c < 0 || c > last_column || r < 0 || r > last_row) return false;
  const int column = static_cast<int>(c);
  const int row = static_cast<int>(r);
  // Still needed after the range check: a grid built for a larger block size has fewer cells than
  // this size's last column or row.
  if (!grid.Contains(column, row)) return false;
  // The grid's own form of the share, in double, not the storm total's AceShare (single
  // precision) nor the track header's (wind / 100)^2: merged, the grid's sums would change.
  const double amount = static_cast<double>(wind) * wind / 10000.0;
  grid.Add(column, row, amount);
  // Column 0 and the last column both cover the 0/360 meridian, so a fix in either adds to the
  // other as well.
  if (column == 0) grid.Add(last_column, row, amount);
  if (column == last_column) grid.Add(0, row, amount);
  return true;
}

bool AddAceToGrid(float longitude, float latitude, float wind) {
  return AddAceToGrid(GlobalAceGrid(), Globals().ace_block_size, longitude, latitude, wind);
}

void ChangeAceBlockSize() {
  static constexpr const char* kPrompt =
      "请输入每一个ACE分块占用地图经纬度的大小。\n范围：[1,180)，且180可整除此经纬度大小的整数。\n"
      "注意：修改之后原来的ACE分布数据将清零。";
  static constexpr const char* kTitle = "修改分块大小";
  const std::optional<std::string> answer =
      Svc().InputBox(Translate("main.ace_block_size", kPrompt), Translate("main.ace_block_size.title", kTitle),
                     std::to_string(Globals().ace_block_size));
  if (!answer) return;
  // An input box for whole numbers: a fraction is cut off, text that is no number reads 0.
  const double value = ReadNumber(TrimView(*answer));
  const int size = TruncToInt(value);
  // Only 180 is tested for division; any size dividing 180 also divides 360, so the columns come
  // out whole too.
  if (size < 1 || size >= 180) {
    ShowMessage(Translate("main.ace_block_size_out_of_range", "输入的经纬度大小越过取值范围！"),
                Translate("main.ace_block_size_out_of_range.title", kTitle), MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  if (180 % size != 0) {
    ShowMessage(Translate("main.ace_block_size_divide_not_integer", "180无法整除输入的经纬度大小！"),
                Translate("main.ace_block_size_divide_not_integer.title", kTitle), MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  Globals().ace_block_size = size;
  // Replacing the grid drops every sum built with the old size, whose blocks would no longer line
  // up.
  GlobalAceGrid() = AceGrid::ForBlockSize(size);
}

void OnMainMenuAceReset() {
  static constexpr const char* kText = "确定将ACE分布数据清零？\n当前分块大小：%d°";
  const int size = Globals().ace_block_size;
  const std::string text = TranslateFormat("main.ace_reset", kText, {std::int64_t{size}});
  if (ShowMessage(text, Translate("main.ace_reset.title", "清除？"), MsgButtons::YesNo, MsgIcon::Question) !=
      MsgResult::Yes) {
    return;
  }
  GlobalAceGrid() = AceGrid::ForBlockSize(size);
}

}  // namespace vantorel
