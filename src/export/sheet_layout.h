// The sheet's page setup, print titles, outline and grid-line settings, row heights and column
// widths, taken from the grid before its cells are transferred.
#pragma once

#include <cstdint>
#include <string>

#include "export/sheet_transfer.h"

namespace gridexport {

void TransferSheetLayout(const TSheetTransfer& ATransfer);

// The letters of a 1-based column: A = 1 .. Z = 26, AA = 27, ..., IV = 256.
std::u16string ColumnLetters(int ACol);

// The print titles formula: the first AFixedRows rows and/or the first AFixedCols columns
// (0 for none of either kind); empty when both are 0.
std::u16string PrintTitlesFormula(int AFixedRows, int AFixedCols);

// Grid pixels (less the cell margin) in the sheet's units: twips for a row height, 1/256 of
// a character for a column width; rounded half to even, a result below 1 gives 0.
int RowHeightOfPixels(int APixels, int AMargin) noexcept;
int ColumnWidthOfPixels(int APixels, int AMargin) noexcept;

}  // namespace gridexport
