#pragma once
// The global distribution of accumulated cyclone energy (ACE) on a grid of square blocks,
// in 10^4 kt^2. Column c is the block around c x size degrees east, row r the block
// around 90 - r x size degrees; column 0 and column 360 / size lie on the same meridian
// and always hold the same energy. The grid lives in memory only.
#include <cstddef>
#include <vector>

namespace vantorel {

class AceGrid {
 public:
  // The program starts with 361 x 181 cells, enough for every block size.
  AceGrid() : AceGrid(361, 181) {}
  AceGrid(int columns, int rows);

  // (360 \ size + 1) x (180 \ size + 1) empty cells.
  static AceGrid ForBlockSize(int block_size_degrees);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool Contains(int column, int row) const { return column >= 0 && row >= 0 && column < columns_ && row < rows_; }
  // 0 outside the grid.
  float At(int column, int row) const;
  // Adds to a cell; a cell outside the grid takes nothing.
  void Add(int column, int row, double amount);

 private:
  int columns_, rows_;
  std::vector<float> cells_;  // column-major: cells_[column * rows_ + row]
};

// The program's grid.
AceGrid& GlobalAceGrid();

// Adds wind^2 / 10^4 of one counted fix to its block (and to the mirrored 0/360 column).
// Longitude in degrees east (negative west), latitude north, wind in kt. A fix outside
// the grid (a damaged file) adds nothing. Returns whether a cell took the energy.
bool AddAceToGrid(AceGrid& grid, int block_size, float longitude, float latitude, float wind);
// The same on the program's grid with the current ace_block_size.
bool AddAceToGrid(float longitude, float latitude, float wind);

// Menu commands of the ACE menu.
void ChangeAceBlockSize();
void OnMainMenuAceReset();

}  // namespace vantorel
