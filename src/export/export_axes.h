// The grid rows and columns an export writes, in sheet order: from the first exported row and
// column to the grid's last, hidden ones only when they are exported. Position i goes to sheet
// row (column) XlsStart + i, so a hidden row left out leaves no gap in the sheet, and widths,
// heights, cells and borders all follow the same mapping.
#pragma once

#include <vector>

#include "grid/spread_grid.h"

namespace gridexport {

struct TExportAxes {
  std::vector<int> Rows;  // grid row of each exported position
  std::vector<int> Cols;  // grid column of each exported position
  int FirstSheetRow = 1;  // 1-based
  int FirstSheetCol = 1;

  static TExportAxes Of(const grid::TSpreadGrid& AGrid, int AGridStartRow, int AGridStartCol,
                        int AXlsStartRow, int AXlsStartCol, bool AExportHiddenRows,
                        bool AExportHiddenCols);

  int SheetRow(std::size_t APosition) const noexcept {
    return FirstSheetRow + static_cast<int>(APosition);
  }
  int SheetCol(std::size_t APosition) const noexcept {
    return FirstSheetCol + static_cast<int>(APosition);
  }
};

}  // namespace gridexport
