// TCells: the rows and cells of a worksheet (its ROW records and cell lists, kept in step) as a
// sheet loads them, arranges them when rows or columns are inserted, copied or deleted, and
// writes them: a DIMENSIONS record, then the ROW records and cells in blocks of 32 rows, runs
// of neighbouring RK or BLANK cells joined into MULRK or MULBLANK records. No INDEX or DBCELL
// records are written. TotalSize counts exactly what SaveToStream writes, by the same walk.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/biff/record_stream.h"
#include "engine/biff/row_col_record.h"
#include "engine/records/cell_list.h"
#include "engine/records/cell_records.h"
#include "engine/records/col_info.h"
#include "engine/records/row_records.h"
#include "engine/strings/sst.h"

namespace engine::records {

// The rows and columns a save covers, inclusive; no rows when Bottom < Top.
struct TUsedRange {
  int Top = 0;
  int Bottom = -1;
  int Left = 0;
  int Right = 0;
};

class TCells {
 public:
  // The shared strings and the sheet's column settings are not owned.
  TCells(strings::TSST& ASST, TColInfoList& AColumns) noexcept
      : FCellList(ASST, FRowList, AColumns) {}
  TCells(const TCells&) = delete;
  TCells& operator=(const TCells&) = delete;

  TRowRecordList& RowList() noexcept { return FRowList; }
  const TRowRecordList& RowList() const noexcept { return FRowList; }
  TCellList& CellList() noexcept { return FCellList; }

  // Loading, in file order. A cell record goes to its row (LABELSST records are attached to
  // the string table first, by the loader); a MULRK or MULBLANK record is expanded into RK or
  // BLANK cells and not kept; a ROW record goes to its row.
  void AddCell(std::unique_ptr<biff::TCellRecord> ARecord) {
    FCellList.AddCell(std::move(ARecord));
  }
  void AddMultipleCells(const TMultipleValueRecord& ARecord);
  void AddRow(std::unique_ptr<TRowRecord> ARecord) { FRowList.AddRecord(std::move(ARecord)); }
  // After loading and before every save: each row with cells but no ROW record gets a standard
  // one spanning its cells, and so does the last row of the cell list.
  void FixRows();

  // The rows and columns the save covers: from the first row with a ROW record or cells to
  // the last row entry, columns from 0 to the last one a ROW record or a cell reaches.
  TUsedRange UsedRange();
  // Bytes SaveToStream writes; formulas count theirs with ANeedsRecalc.
  std::int64_t FixTotalSize(bool ANeedsRecalc);
  std::int64_t TotalSize() { return FixTotalSize(false); }
  void SaveToStream(biff::TRecordSink& AStream);
  // The same for the rows and cells inside ACellRange only (a copy of a block of cells).
  std::int64_t TotalRangeSize(const biff::TXlsCellRange& ACellRange, bool ANeedsRecalc);
  void SaveRangeToStream(biff::TRecordSink& AStream, const biff::TXlsCellRange& ACellRange);

  void Clear() noexcept;
  // Appends copies of AOther's rows and cells (this is empty).
  void CopyFrom(const TCells& AOther);

  // Row and column operations of the sheet. The records are arranged with ASheetInfo (a
  // formula moves its references); where a cell lies is decided here. Bounds are valid sheet
  // rows or columns with ALast >= AFirst; the caller has checked them.
  // ACount copies of rows AFirst..ALast go before ADest (rows from ADest on move down by the
  // copies' size; the copies are made from the rows as they lie after that move). Raises "Too
  // many entries for this kind of record (%d out of a maximum of %d)", changing nothing, when
  // the copies would not fit before the last row, or a cell or a modified row would move past
  // it; other rows moved past it are dropped.
  void InsertAndCopyRows(int AFirst, int ALast, int ADest, int ACount,
                         const biff::TSheetInfo& ASheetInfo);
  // The same for columns; a cell moved past the last column raises, changing nothing.
  void InsertAndCopyCols(int AFirst, int ALast, int ADest, int ACount,
                         const biff::TSheetInfo& ASheetInfo);
  // Removes ACount rows (columns) from APos on; the later ones move up (left).
  void DeleteRows(int APos, int ACount, const biff::TSheetInfo& ASheetInfo);
  void DeleteCols(int APos, int ACount, const biff::TSheetInfo& ASheetInfo);
  // Rows or columns changed on another sheet: every cell is told, so that formulas follow.
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo);

 private:
  template <class TVisitor>
  void VisitSaved(const TUsedRange& ARange, TVisitor& AVisitor);
  TUsedRange UsedRangeIn(const biff::TXlsCellRange& ACellRange);
  std::int64_t SavedSize(const TUsedRange& ARange, bool ANeedsRecalc);
  void Save(biff::TRecordSink& AStream, const TUsedRange& ARange);
  std::size_t RowCount() const noexcept { return std::max(FRowList.Count(), FCellList.Count()); }
  bool RowUsed(std::size_t ARow) const;
  // A ROW record's span set to its cells, or 0 and 0 without cells.
  void FitRowToCells(std::size_t ARow);

  TRowRecordList FRowList;
  TCellList FCellList;
};

}  // namespace engine::records
