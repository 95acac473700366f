// TSheetCells: a worksheet's cells, rows and columns with their settings and default sizes,
// and the row and column operations over them. Rows and columns count from 0 (the facade
// subtracts 1 from its numbers).
//
// TWorkSheet owns one (its FCells, FColumns, FDefRowHeight, FDefColWidth and
// OriginalDimensions live here) and forwards to it:
//   - cells: CellList() (SetValueX2, GetValueX2, GetValue, SetFormat, and the placing of ready
//     records that formula cells use);
//   - the row and column operations below (GetColWidth ... SetColOulineLevel, DefRowHeight,
//     DefColWidth, AutoRowHeight);
//   - loading: Clear first; then DIMENSIONS to LoadDimensions (and freed), DEFAULTROWHEIGHT,
//     DEFCOLWIDTH and STANDARDWIDTH to LoadDefRowHeight, LoadDefColWidth and LoadStandardWidth
//     (the sheet keeps those records in its general list), COLINFO to LoadColInfo (and freed),
//     cell records to Cells().AddCell, MULRK and MULBLANK to Cells().AddMultipleCells (and
//     freed), ROW to Cells().AddRow; Cells().FixRows after the last record;
//   - saving: Cells().FixRows before the sizes are computed, RecalcGuts of its settings with
//     this object as the level source, Columns().SaveToStream, Cells().SaveToStream (sizes:
//     Columns().TotalSize, Cells().FixTotalSize);
//   - slot 11 InsertAndCopyRowsAndCols, slot 12 DeleteRowsAndCols and slot 13
//     ArrangeInsertRowsAndCols, DoCopyTo through CopyFrom, Clear.
// The sheet's settings (for the outline gutter) and its range list (merged cells and
// conditional formats, which follow row and column operations) are the sheet's; this object
// refers to them.
#pragma once

#include <cstdint>

#include "engine/biff/row_col_record.h"
#include "engine/records/cells.h"
#include "engine/records/col_info.h"
#include "engine/records/range_list.h"
#include "engine/records/row_records.h"
#include "engine/records/setting_records.h"
#include "engine/records/sheet_settings.h"
#include "engine/strings/sst.h"

namespace engine::records {

// A new sheet's default row height (twips) and column width (1/256 of a character: 10
// characters of 293).
inline constexpr int kNewSheetRowHeight = 255;
inline constexpr int kCharWidth = 293;
inline constexpr int kNewSheetColWidth = 10 * kCharWidth;

class TSheetCells final : public TOutlineLevelSource {
 public:
  // Nothing is owned: the workbook's shared strings, the sheet's settings and range list.
  TSheetCells(strings::TSST& ASST, TSheetSettings& ASettings, TRangeList& ARanges) noexcept
      : FSettings(ASettings), FRanges(ARanges), FCells(ASST, FColumns) {}
  TSheetCells(const TSheetCells&) = delete;
  TSheetCells& operator=(const TSheetCells&) = delete;

  TCells& Cells() noexcept { return FCells; }
  TCellList& CellList() noexcept { return FCells.CellList(); }
  TColInfoList& Columns() noexcept { return FColumns; }
  const TColInfoList& Columns() const noexcept { return FColumns; }
  int DefRowHeight() const noexcept { return FDefRowHeight; }
  int DefColWidth() const noexcept { return FDefColWidth; }
  // What the DIMENSIONS record read said; never written back.
  const TDimensionsRec& OriginalDimensions() const noexcept { return FOriginalDimensions; }

  // Empties the cells, rows and columns and returns to a new sheet's default sizes.
  void Clear() noexcept;
  // Copies of AOther's cells, rows, columns and sizes (this is empty).
  void CopyFrom(const TSheetCells& AOther);

  // Loading. The default column width comes from DEFCOLWIDTH (characters, x 293) unless a
  // STANDARDWIDTH (1/256 of a character) was taken and the DEFCOLWIDTH width is 8;
  // STANDARDWIDTH is taken while the last DEFCOLWIDTH width seen is 8 (or none was seen).
  void LoadDimensions(const TDimensionsRecord& ARecord) {
    FOriginalDimensions = ARecord.Dimensions();
  }
  void LoadDefRowHeight(const TDefRowHeightRecord& ARecord) { FDefRowHeight = ARecord.Height(); }
  void LoadDefColWidth(const TDefColWidthRecord& ARecord);
  void LoadStandardWidth(const TStandardWidthRecord& ARecord);
  void LoadColInfo(const TColInfoRecord& ARecord) { FColumns.AddRecord(ARecord); }

  // Columns. The setters raise "Invalid Column (%d)" outside 0..255; a column entry they make
  // has the default width, XF 15 and no options unless said otherwise.
  // The column's width, else the default; 0 for a hidden column when AHiddenIsZero.
  int GetColWidth(int ACol) const { return GetColWidth(ACol, false); }
  int GetColWidth(int ACol, bool AHiddenIsZero) const;
  // Keeps the low 16 bits; a new entry gets this width.
  void SetColWidth(int ACol, int AValue);
  bool GetColHidden(int ACol) const;
  // Hiding makes an entry when needed; showing a column without entry does nothing, and an
  // entry of width 0 gets the default width back.
  void SetColHidden(int ACol, bool AValue);
  // The column format, or -1 without one.
  int GetColFormat(int ACol) const;
  // Also gives every existing cell of the column the format.
  void SetColFormat(int ACol, int AValue);
  int GetColOutlineLevel(int ACol) const;
  // Keeps the low 3 bits; marks the outline gutter for recomputation.
  void SetColOulineLevel(int ACol, int AValue);

  // Rows. The setters raise "Invalid Row (%d)" outside 0..65535 and make the row's ROW record
  // when it has none.
  // The row's height, else the default; 0 for a hidden row when AHiddenIsZero.
  int GetRowHeight(int ARow) const { return GetRowHeight(ARow, false); }
  int GetRowHeight(int ARow, bool AHiddenIsZero) const;
  // Keeps the low 16 bits and marks the height as set by hand.
  void SetRowHeight(int ARow, int AValue);
  bool GetRowHidden(int ARow) const;
  void SetRowHidden(int ARow, bool AValue);
  // The row format, or -1 without one.
  int GetRowFormat(int ARow) const;
  // Also gives every existing cell of the row the format.
  void SetRowFormat(int ARow, int AValue);
  int GetRowOutlineLevel(int ARow) const;
  // Keeps the low 3 bits; marks the outline gutter for recomputation.
  void SetRowOulineLevel(int ARow, int AValue);
  // Whether the row's height follows its cells: true without ROW record. Setting changes only
  // an existing ROW record.
  bool IsAutoRowHeight(int ARow) const;
  void AutoRowHeight(int ARow, bool AValue);

  // The highest outline levels, for the outline gutter.
  int MaxRowOutlineLevel() const override { return FCells.RowList().CalcGuts(); }
  int MaxColOutlineLevel() const override { return FColumns.CalcGuts(); }

  // ARowCount copies of rows AFirstRow..ALastRow are inserted before ADestRow and AColCount
  // copies of columns AFirstCol..ALastCol before ADestCol (a count of 0 leaves that direction
  // alone): the rows (columns) from the destination on move down (right) by the copies' size
  // and the gap holds copies of the cells, their formats and the row (column) settings, made
  // from the source as it lies after the move. Merged cells and conditional formats follow.
  // The bounds are checked by the caller (valid rows and columns, the destination outside the
  // source block, the copies inside the sheet). ASheetInfo names this sheet as both InsSheet
  // and FormulaSheet; formulas move their references with it. Raises "Too many entries for
  // this kind of record (%d out of a maximum of %d)", changing nothing, when a cell would move
  // past the sheet's end; empty rows and column settings moved past it are dropped.
  void InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow, int ARowCount,
                                int AFirstCol, int ALastCol, int ADestCol, int AColCount,
                                const biff::TSheetInfo& ASheetInfo);
  // Removes ARowCount rows from ARow and AColCount columns from ACol on, with their cells and
  // settings; later rows move up and later columns left, merged cells and conditional formats
  // with them.
  void DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                         const biff::TSheetInfo& ASheetInfo);
  // Rows or columns inserted (negative: deleted) on another sheet: formulas here follow.
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo) {
    FCells.ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount, ASheetInfo);
  }

 private:
  // The column's entry, made with the default width, XF 15 and no options when missing.
  TColInfo& EnsureColumn(int ACol);
  std::uint16_t NewColumnWidth() const noexcept;
  void CopyColumnSettings(int AFirst, int ALast, int ADest, int ACount);

  TSheetSettings& FSettings;
  TRangeList& FRanges;
  TColInfoList FColumns;
  TCells FCells;
  int FDefRowHeight = kNewSheetRowHeight;
  int FDefColWidth = kNewSheetColWidth;
  TDimensionsRec FOriginalDimensions;
  // Loading state of the default column width.
  int FLastDefColWidth = 8;
  bool FStandardWidthTaken = false;
};

}  // namespace engine::records
