/*
 * Keeps a worksheet's cell store, its column entries and its default row height and column width,
 * and turns the sheet's row and column requests into changes on them. Row settings live in the ROW
 * records of the cell store's row list and column settings in column entries. Setters check the
 * index, make the record or entry they need and, for formats, also restamp the cells already
 * present. Loading sets the default width from DEFCOLWIDTH and STANDARDWIDTH in file order through
 * a small state that Clear resets, so Clear must come first. Inserting and deleting rows or
 * columns moves cells, column entries and the sheet's ranges together.
 */
#include "engine/records/sheet_cells.h"

#include <algorithm>
#include <vector>

namespace engine::records {

namespace {

// DEFCOLWIDTH's width when STANDARDWIDTH says more precisely what it means.
constexpr int kStandardDefColWidth = 8;
// The three outline level bits, which SetColOulineLevel places at bits 8..10 of a column entry's
// options.
constexpr std::uint8_t kOutlineLevelBits = 0x07;

}  // namespace

void TSheetCells::Clear() noexcept {
  FCells.Clear();
  FColumns.Clear();
  FDefRowHeight = kNewSheetRowHeight;
  FDefColWidth = kNewSheetColWidth;
  FOriginalDimensions = {};
  // The width loading state is reset too, so a STANDARDWIDTH seen before any DEFCOLWIDTH is taken.
  FLastDefColWidth = kStandardDefColWidth;
  FStandardWidthTaken = false;
}

void TSheetCells::CopyFrom(const TSheetCells& AOther) {
  FCells.CopyFrom(AOther.FCells);
  FColumns.CopyFrom(AOther.FColumns);
  FDefRowHeight = AOther.FDefRowHeight;
  FDefColWidth = AOther.FDefColWidth;
  FOriginalDimensions = AOther.FOriginalDimensions;
}

void TSheetCells::LoadDefColWidth(const TDefColWidthRecord& ARecord) {
  const int width = ARecord.Width();
  // A DEFCOLWIDTH of 8 after a taken STANDARDWIDTH is skipped: STANDARDWIDTH 2500 then DEFCOLWIDTH
  // 8 leaves 2500. Any other width replaces the default, e.g. 10 gives 2930.
  if (width == kStandardDefColWidth && FStandardWidthTaken) return;
  FLastDefColWidth = width;
  FDefColWidth = kCharWidth * width;
}

void TSheetCells::LoadStandardWidth(const TStandardWidthRecord& ARecord) {
  // After DEFCOLWIDTH 10, for example, a STANDARDWIDTH is ignored and 2930 stays.
  if (FLastDefColWidth != kStandardDefColWidth) return;
  FStandardWidthTaken = true;
  FDefColWidth = ARecord.Width();
}

std::uint16_t TSheetCells::NewColumnWidth() const noexcept {
  // Entries hold 16-bit widths while the default can exceed them (DEFCOLWIDTH 300 gives 87900), so
  // a new entry gets at most 65535.
  return static_cast<std::uint16_t>(std::clamp(FDefColWidth, 0, 0xFFFF));
}

TColInfo& TSheetCells::EnsureColumn(int ACol) {
  CheckColumn(ACol);
  if (TColInfo* item = FColumns.ItemOf(ACol)) return *item;
  return FColumns.Add({static_cast<std::uint16_t>(ACol), NewColumnWidth(), kDefaultXF, 0});
}

int TSheetCells::GetColWidth(int ACol, bool AHiddenIsZero) const {
  const TColInfo* item = FColumns.ItemOf(ACol);
  // Without an entry the unclamped default is returned, which can differ from the width a new
  // entry would get.
  if (!item) return FDefColWidth;
  return AHiddenIsZero && item->IsHidden() ? 0 : item->Width;
}

void TSheetCells::SetColWidth(int ACol, int AValue) {
  EnsureColumn(ACol).Width = static_cast<std::uint16_t>(AValue);
}

bool TSheetCells::GetColHidden(int ACol) const {
  const TColInfo* item = FColumns.ItemOf(ACol);
  return item && item->IsHidden();
}

void TSheetCells::SetColHidden(int ACol, bool AValue) {
  // Checked in both directions, so showing an invalid column raises even though showing only
  // touches existing entries.
  CheckColumn(ACol);
  if (AValue) {
    EnsureColumn(ACol).Options |= TColInfo::kHidden;
    return;
  }
  TColInfo* item = FColumns.ItemOf(ACol);
  if (!item) return;
  if (item->Width == 0) item->Width = NewColumnWidth();
  item->Options &= static_cast<std::uint16_t>(~TColInfo::kHidden);
}

int TSheetCells::GetColFormat(int ACol) const {
  const TColInfo* item = FColumns.ItemOf(ACol);
  // An entry made by any setter has XF 15, so -1 means the column was never set.
  return item ? item->XF : -1;
}

void TSheetCells::SetColFormat(int ACol, int AValue) {
  const auto xf = static_cast<std::uint16_t>(AValue);
  EnsureColumn(ACol).XF = xf;
  TCellList& cells = FCells.CellList();
  // Only cells that already exist get the format; no cell is made for a row without one in this
  // column.
  for (std::size_t row = 0; row < cells.Count(); ++row) {
    TCellRecordList& rowCells = cells.GetItems(row);
    std::size_t index = 0;
    if (rowCells.Find(ACol, index)) rowCells[index]->SetXF(xf);
  }
}

int TSheetCells::GetColOutlineLevel(int ACol) const {
  const TColInfo* item = FColumns.ItemOf(ACol);
  return item ? item->OutlineLevel() : 0;
}

void TSheetCells::SetColOulineLevel(int ACol, int AValue) {
  CheckColumn(ACol);
  FSettings.EnsureGutsForOutline();
  TColInfo& item = EnsureColumn(ACol);
  // A level of 9 keeps its low bits, 1, and stores 0x0100 in the options.
  item.Options = static_cast<std::uint16_t>((item.Options & ~TColInfo::kOutlineLevel) |
                                            ((AValue & kOutlineLevelBits) << 8));
}

int TSheetCells::GetRowHeight(int ARow, bool AHiddenIsZero) const {
  // A negative row is never hidden and gets the default height.
  if (AHiddenIsZero && GetRowHidden(ARow)) return 0;
  return ARow < 0 ? FDefRowHeight
                  : FCells.RowList().RowHeight(static_cast<std::size_t>(ARow), FDefRowHeight);
}

void TSheetCells::SetRowHeight(int ARow, int AValue) {
  CheckRow(ARow);
  FCells.RowList().SetRowHeight(static_cast<std::size_t>(ARow), AValue);
}

bool TSheetCells::GetRowHidden(int ARow) const {
  const TRowRecordList& rows = FCells.RowList();
  return ARow >= 0 && rows.HasRow(static_cast<std::size_t>(ARow)) &&
         rows.Row(static_cast<std::size_t>(ARow)).IsHidden();
}

void TSheetCells::SetRowHidden(int ARow, bool AValue) {
  CheckRow(ARow);
  FCells.RowList().AddRow(static_cast<std::size_t>(ARow)).SetHidden(AValue);
}

int TSheetCells::GetRowFormat(int ARow) const {
  const TRowRecordList& rows = FCells.RowList();
  if (ARow < 0 || !rows.HasRow(static_cast<std::size_t>(ARow))) return -1;
  const TRowRecord& row = rows.Row(static_cast<std::size_t>(ARow));
  // Without the format bit the row counts as unformatted, whatever XF it holds.
  return row.IsFormatted() ? row.GetXF() : -1;
}

void TSheetCells::SetRowFormat(int ARow, int AValue) {
  CheckRow(ARow);
  const auto xf = static_cast<std::uint16_t>(AValue);
  FCells.RowList().AddRow(static_cast<std::size_t>(ARow)).SetXF(xf);
  TCellList& cells = FCells.CellList();
  // The ROW record is set first; a row past the end of the cell list has no cells to restamp.
  if (static_cast<std::size_t>(ARow) >= cells.Count()) return;
  TCellRecordList& rowCells = cells.GetItems(static_cast<std::size_t>(ARow));
  for (std::size_t i = 0; i < rowCells.Count(); ++i) rowCells[i]->SetXF(xf);
}

int TSheetCells::GetRowOutlineLevel(int ARow) const {
  const TRowRecordList& rows = FCells.RowList();
  if (ARow < 0 || !rows.HasRow(static_cast<std::size_t>(ARow))) return 0;
  return rows.Row(static_cast<std::size_t>(ARow)).OutlineLevel();
}

void TSheetCells::SetRowOulineLevel(int ARow, int AValue) {
  CheckRow(ARow);
  FSettings.EnsureGutsForOutline();
  FCells.RowList().AddRow(static_cast<std::size_t>(ARow)).SetOutlineLevel(AValue);
}

bool TSheetCells::IsAutoRowHeight(int ARow) const {
  return ARow < 0 || FCells.RowList().IsAutoRowHeight(static_cast<std::size_t>(ARow));
}

void TSheetCells::AutoRowHeight(int ARow, bool AValue) {
  if (ARow >= 0) FCells.RowList().AutoRowHeight(static_cast<std::size_t>(ARow), AValue);
}

void TSheetCells::CopyColumnSettings(int AFirst, int ALast, int ADest, int ACount) {
  const int blockSize = ALast - AFirst + 1;
  const int inserted = blockSize * ACount;
  // This runs after InsertColumns, so a block at or after the destination has already moved right
  // by the inserted width. Example: columns 2..3, two copies before column 1: block 2, inserted 4,
  // source 6; column 6 goes to 1 and 3, column 7 to 2 and 4.
  const int source = ADest <= AFirst ? AFirst + inserted : AFirst;
  std::vector<TColInfo> copies;
  for (int column = source; column < source + blockSize; ++column) {
    const TColInfo* item = FColumns.ItemOf(column);
    if (!item) continue;
    for (int copy = 0; copy < ACount; ++copy) {
      const int target = ADest + copy * blockSize + (column - source);
      // Each copy past the last column is dropped on its own; the others are still placed.
      if (target > biff::kMaxCol) continue;
      TColInfo placed = *item;
      placed.Column = static_cast<std::uint16_t>(target);
      copies.push_back(placed);
    }
  }
  // All copies are gathered before any is added, so every source read sees the list as
  // InsertColumns left it.
  for (const TColInfo& item : copies) FColumns.Add(item);
}

void TSheetCells::InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow, int ARowCount,
                                           int AFirstCol, int ALastCol, int ADestCol, int AColCount,
                                           const biff::TSheetInfo& ASheetInfo) {
  // Rows are handled before columns; a zero count or an empty block leaves that direction alone.
  if (ARowCount > 0 && ALastRow >= AFirstRow) {
    for (int row : {AFirstRow, ALastRow, ADestRow}) CheckRow(row);
    FCells.InsertAndCopyRows(AFirstRow, ALastRow, ADestRow, ARowCount, ASheetInfo);
    FRanges.InsertAndCopyRowsOrCols(AFirstRow, ALastRow, ADestRow, ARowCount, ASheetInfo, false);
  }
  if (AColCount > 0 && ALastCol >= AFirstCol) {
    for (int col : {AFirstCol, ALastCol, ADestCol}) CheckColumn(col);
    FCells.InsertAndCopyCols(AFirstCol, ALastCol, ADestCol, AColCount, ASheetInfo);
    // Existing entries are shifted before CopyColumnSettings, which reads the source at its moved
    // place.
    FColumns.InsertColumns(ADestCol, (ALastCol - AFirstCol + 1) * AColCount);
    CopyColumnSettings(AFirstCol, ALastCol, ADestCol, AColCount);
    FRanges.InsertAndCopyRowsOrCols(AFirstCol, ALastCol, ADestCol, AColCount, ASheetInfo, true);
  }
}

void TSheetCells::DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                                    const biff::TSheetInfo& ASheetInfo) {
  if (ARowCount > 0) {
    // Only the first row is checked; the count goes to the cell store and ranges as given.
    CheckRow(ARow);
    FCells.DeleteRows(ARow, ARowCount, ASheetInfo);
    FRanges.DeleteRowsOrCols(ARow, ARowCount, ASheetInfo, false);
  }
  if (AColCount > 0) {
    CheckColumn(ACol);
    FCells.DeleteCols(ACol, AColCount, ASheetInfo);
    FColumns.DeleteColumns(ACol, AColCount);
    FRanges.DeleteRowsOrCols(ACol, AColCount, ASheetInfo, true);
  }
}

}  // namespace engine::records
