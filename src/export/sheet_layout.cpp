/*
 * Copies the grid's print settings, outline and grid-line flags, row heights and column widths
 * onto the workbook's active sheet, as the component's options choose. TransferSheetLayout reads
 * the options once and calls the page-setup and size helpers. Those helpers walk the exported rows
 * and columns through the transfer's axes. Pixel sizes become sheet units by multiplying and
 * rounding half to even. Print titles become a built-in named range whose formula
 * PrintTitlesFormula builds from column letters.
 */
#include "export/sheet_layout.h"

#include <algorithm>

#include "base/utf.h"
#include "engine/formulas/named_range.h"
#include "export/grid_excel_io.h"

namespace gridexport {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kWidthUnitsPerPixelNumerator = 256;  // 256/7 units per pixel
constexpr int kWidthUnitsPerPixelDenominator = 7;
constexpr int kLastSheetCol = 256;
constexpr int kLastSheetRow = 65536;
constexpr int kPrintOptionPortrait = 2;
constexpr int kPrintOptionSettingsNotValid = 4;
constexpr char16_t kPrintTitlesName = 7;  // the workbook's built-in name of print titles

// ANumerator / ADenominator rounded to the nearest integer, halves to the even neighbour;
// below 1 gives 0.
int RoundHalfEven(std::int64_t ANumerator, std::int64_t ADenominator) noexcept {
  // A non-positive numerator, as when the margin is at least the size, gives 0. Example: 7/2 has
  // quotient 3 and twice the rest equals 2, so the odd 3 rounds up to 4, while 5/2 stays at 2.
  if (ANumerator <= 0) return 0;
  std::int64_t quotient = ANumerator / ADenominator;
  const std::int64_t twiceRest = 2 * (ANumerator % ADenominator);
  if (twiceRest > ADenominator || (twiceRest == ADenominator && quotient % 2 == 1)) ++quotient;
  // Capped at INT32_MAX so a huge pixel count cannot overflow the int result.
  return static_cast<int>(std::min<std::int64_t>(quotient, INT32_MAX));
}

void TransferPageSetup(const TSheetTransfer& ATransfer) {
  engine::facade::TExcelFile& workbook = ATransfer.Workbook;
  const grid::TSpreadGrid& grid = ATransfer.Grid;
  workbook.SetPrintScale(100);
  // The not-valid bit is cleared from the sheet's existing option flags before the portrait bit is
  // set or cleared from the grid's orientation; the other bits are kept.
  int options = workbook.PrintOptions() & ~kPrintOptionSettingsNotValid;
  if (grid.PrintOrientation() == grid::TPrintOrientation::Portrait)
    options |= kPrintOptionPortrait;
  else
    options &= ~kPrintOptionPortrait;
  workbook.SetPrintOptions(options);

  // Fixed rows or columns count as titles only when the grid repeats them in print; with neither,
  // no name is added.
  const int fixedRows = grid.PrintRepeatFixedRows() ? grid.FixedRows() : 0;
  const int fixedCols = grid.PrintRepeatFixedCols() ? grid.FixedCols() : 0;
  if (fixedRows <= 0 && fixedCols <= 0) return;
  engine::formulas::TXlsNamedRange titles;
  titles.Name = std::u16string(1, kPrintTitlesName);
  titles.RangeFormula = PrintTitlesFormula(fixedRows, fixedCols);
  titles.OptionFlags = 0;
  // The name is scoped to the active sheet, the one being transferred.
  titles.NameSheetIndex = workbook.ActiveSheet();
  workbook.AddRange(titles);
}

void TransferRowHeights(const TSheetTransfer& ATransfer, bool AExportHiddenRows, int AMargin) {
  for (std::size_t position = 0; position < ATransfer.Axes.Rows.size(); ++position) {
    // The position indexes the exported rows; the grid row read and the sheet row written can
    // differ.
    const int gridRow = ATransfer.Axes.Rows[position];
    const int sheetRow = ATransfer.Axes.SheetRow(position);
    // A hidden row keeps the sheet's default height.
    if (AExportHiddenRows && ATransfer.Grid.RowHidden(gridRow))
      ATransfer.Workbook.SetRowHidden(sheetRow, true);
    else
      ATransfer.Workbook.SetRowHeight(
          sheetRow, RowHeightOfPixels(ATransfer.Grid.RowHeight(gridRow), AMargin));
  }
}

void TransferColumnWidths(const TSheetTransfer& ATransfer, bool AExportHiddenCols, int AMargin) {
  for (std::size_t position = 0; position < ATransfer.Axes.Cols.size(); ++position) {
    const int gridCol = ATransfer.Axes.Cols[position];
    const int sheetCol = ATransfer.Axes.SheetCol(position);
    // Unlike a hidden row, a hidden column still gets its width set after being hidden.
    if (AExportHiddenCols && ATransfer.Grid.ColHidden(gridCol))
      ATransfer.Workbook.SetColumnHidden(sheetCol, true);
    ATransfer.Workbook.SetColumnWidth(
        sheetCol, ColumnWidthOfPixels(ATransfer.Grid.ColWidth(gridCol), AMargin));
  }
}

}  // namespace

std::u16string ColumnLetters(int ACol) {
  std::u16string letters;
  // Bijective base 26. For 27, (27-1)%26 gives A and (27-1)/26 leaves 1, another A, so AA. For
  // 256, 255%26 gives V and 255/26 leaves 9, so IV. Zero or a negative number gives an empty
  // string.
  for (int rest = ACol; rest > 0; rest = (rest - 1) / 26)
    letters.insert(letters.begin(), static_cast<char16_t>(u'A' + (rest - 1) % 26));
  return letters;
}

std::u16string PrintTitlesFormula(int AFixedRows, int AFixedCols) {
  std::u16string formula;
  // Example: 2 rows and 3 columns give "=$A$1:$IV$2, $A$1:$C$65536". The rows span every column
  // and the columns every row.
  if (AFixedRows > 0)
    formula += u"=$A$1:$" + ColumnLetters(kLastSheetCol) + u"$" +
               base::Utf8ToUtf16(std::to_string(AFixedRows));
  if (AFixedCols > 0)
    formula += (formula.empty() ? u"=" : u", ") + std::u16string(u"$A$1:$") +
               ColumnLetters(AFixedCols) + u"$" + base::Utf8ToUtf16(std::to_string(kLastSheetRow));
  return formula;
}

int RowHeightOfPixels(int APixels, int AMargin) noexcept {
  // With a denominator of 1 nothing is rounded: 20 pixels less a margin of 2 give 18 × 15 = 270
  // twips.
  return RoundHalfEven((static_cast<std::int64_t>(APixels) - AMargin) * kTwipsPerPixel, 1);
}

int ColumnWidthOfPixels(int APixels, int AMargin) noexcept {
  // Example: 64 pixels with no margin give 64 × 256 = 16384. Divided by 7 that is 2340 with rest
  // 4; twice 4 exceeds 7, so the result is 2341.
  return RoundHalfEven(
      (static_cast<std::int64_t>(APixels) - AMargin) * kWidthUnitsPerPixelNumerator,
      kWidthUnitsPerPixelDenominator);
}

void TransferSheetLayout(const TSheetTransfer& ATransfer) {
  const TGridIOOptions& options = ATransfer.Sender.Options();
  // Page setup is written only when print options are exported; the outline and grid-line flags
  // are always written.
  if (options.ExportPrintOptions) TransferPageSetup(ATransfer);
  ATransfer.Workbook.SetOutlineSummaryRowsBelowDetail(options.ExportSummaryRowsBelowDetail);
  ATransfer.Workbook.SetOutlineSummaryColsRightOfDetail(options.ExportSummaryRowsBelowDetail);
  ATransfer.Workbook.SetShowGridLines(options.ExportShowGridLines);
  // Without cell sizes the sheet keeps its own heights and widths. When cell margins are exported
  // the full pixel size is used; otherwise the grid's margin is taken off first.
  if (!options.ExportCellSizes) return;
  const grid::TSpreadGrid& grid = ATransfer.Grid;
  TransferRowHeights(ATransfer, options.ExportHiddenRows,
                     options.ExportCellMargins ? 0 : grid.CellMarginY());
  TransferColumnWidths(ATransfer, options.ExportHiddenColumns,
                       options.ExportCellMargins ? 0 : grid.CellMarginX());
}

}  // namespace gridexport
