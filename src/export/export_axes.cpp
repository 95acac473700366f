/*
 * Builds the mapping by walking grid rows and columns from the given starts up to the grid's
 * counts, keeping each visible one, or every one when hidden ones are exported; a start at or past
 * the count gives no positions.
 */
#include "export/export_axes.h"

namespace gridexport {

TExportAxes TExportAxes::Of(const grid::TSpreadGrid& AGrid, int AGridStartRow, int AGridStartCol,
                            int AXlsStartRow, int AXlsStartCol, bool AExportHiddenRows,
                            bool AExportHiddenCols) {
  TExportAxes axes;
  axes.FirstSheetRow = AXlsStartRow;
  axes.FirstSheetCol = AXlsStartCol;
  for (int row = AGridStartRow; row < AGrid.RowCount(); ++row)
    if (AExportHiddenRows || !AGrid.RowHidden(row)) axes.Rows.push_back(row);
  for (int col = AGridStartCol; col < AGrid.ColCount(); ++col)
    if (AExportHiddenCols || !AGrid.ColHidden(col)) axes.Cols.push_back(col);
  return axes;
}

}  // namespace gridexport
