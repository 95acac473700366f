// What one sheet's transfer works with: the component (for its options and as the events'
// sender), the workbook with the target sheet active, the grid and the rows and columns
// exported.
#pragma once

#include "engine/facade/excel_file.h"
#include "export/export_axes.h"
#include "grid/spread_grid.h"

namespace gridexport {

class TGridExcelIO;

struct TSheetTransfer {
  TGridExcelIO& Sender;
  engine::facade::TExcelFile& Workbook;
  const grid::TSpreadGrid& Grid;
  const TExportAxes& Axes;
  int SheetNum = 1;
  int SheetTotal = 1;
};

// The layout first, then every cell.
void TransferSheet(const TSheetTransfer& ATransfer);

}  // namespace gridexport
