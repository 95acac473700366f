/*
 * Applies the sheet's layout from the grid, then runs a cell transfer over the same sheet.
 */
#include "export/sheet_transfer.h"

#include "export/cell_transfer.h"
#include "export/sheet_layout.h"

namespace gridexport {

void TransferSheet(const TSheetTransfer& ATransfer) {
  TransferSheetLayout(ATransfer);
  TCellTransfer(ATransfer).Run();
}

}  // namespace gridexport
