// TCellList: the cells of a worksheet, one list per row in column order, and what setting,
// reading and formatting a cell does to them and to the rows' ROW records. Rows and columns
// count from 0 (rows 0..65535, columns 0..255).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/biff/record_lists.h"
#include "engine/biff/row_col_record.h"
#include "engine/records/cell_value.h"
#include "engine/records/col_info.h"
#include "engine/records/row_records.h"
#include "engine/strings/excel_string.h"
#include "engine/strings/sst.h"

namespace engine::records {

// The cells of one row. Lookups are binary searches by column; the list sorts itself first
// when cells were appended (loading), never when they were inserted at their place.
using TCellRecordList = biff::TRowColRecordList<biff::TCellRecord>;

// Raise "Invalid Row (%d)" for a row outside 0..65535 and "Invalid Column (%d)" for a column
// outside 0..255.
void CheckRow(int ARow);
void CheckColumn(int ACol);

class TCellList {
 public:
  // The shared strings that text cells go into, and the sheet's rows and columns (not owned).
  TCellList(strings::TSST& ASST, TRowRecordList& ARowList, TColInfoList& AColumns) noexcept
      : FSST(ASST), FRowList(ARowList), FColumns(AColumns) {}
  TCellList(const TCellList&) = delete;
  TCellList& operator=(const TCellList&) = delete;

  // Number of row entries; a row below Count has a list, possibly empty.
  std::size_t Count() const noexcept { return FRows.size(); }
  TCellRecordList& GetItems(std::size_t ARow) const { return *FRows.at(ARow); }

  // Creates, replaces or removes the cell so that it holds AValue.Value with the format
  // AValue.XF; without a format (XF < 0) the cell keeps its own, or takes the default of its
  // place: the row format, else the column format, else 15. By the value's kind:
  //   empty, null, empty text  a BLANK when the format differs from the default, else no cell
  //   numbers and dates        RK when the number has an RK form, else NUMBER; a date first
  //                            loses 1462 days when AOptions1904
  //   text                     LABELSST, with ARTFRuns when given
  //   Boolean                  BOOLERR
  //   anything else            no cell
  // The ROW record of the row is made when missing and follows the row's first and last cell;
  // rows left empty and unmodified at the end of the sheet are dropped. A failing call changes
  // nothing.
  void SetValueX2(int ARow, int ACol, const TXlsCellValue& AValue,
                  std::span<const strings::TRTFRun> ARTFRuns, bool AOptions1904);
  // SetValueX2 with the text AText (no rich-text runs), read where it is.
  void SetText(int ARow, int ACol, std::u16string_view AText, int AXF);
  // The cell's value, format and kind; a text cell's rich-text runs go into ARTFRuns. Without
  // a cell: an empty value, XF -1.
  void GetValueX2(int ARow, int ACol, TXlsCellValue& AValue, strings::TRTFRunList& ARTFRuns);
  TXlsCellValue GetValue(int ARow, int ACol);
  // The cell's format; -1 without a cell.
  int GetFormat(int ARow, int ACol);
  // Gives an existing cell the format without changing its value; elsewhere sets an empty
  // value with the format, which makes a BLANK unless the format is the place's default.
  void SetFormat(int ARow, int ACol, int AXF);

  // For the layers that make cells of their own (formulas).
  // The cell at the place, or none.
  biff::TCellRecord* FindCell(int ARow, int ACol);
  // The format of the place when nothing else is said: the row's, the column's or 15.
  int DefaultFormat(int ARow, int ACol) const;
  // The format a cell set there without a format gets: the cell's own, or DefaultFormat.
  int FormatToKeep(int ARow, int ACol);
  // Puts a ready cell record at the place (its row and column are set), replacing what is
  // there, with the same ROW record upkeep as SetValueX2; no record clears the place.
  void SetCellRecord(int ARow, int ACol, std::unique_ptr<biff::TCellRecord> ARecord);

  // Loading: appends the cell to its row's list, making lists up to that row. Raises "Invalid
  // Column (%d)" for a column past the sheet's last.
  void AddCell(std::unique_ptr<biff::TCellRecord> ARecord);
  // The row structure, for the sheet's row operations: lists made, moved or removed as whole
  // rows (the records keep their row numbers; the caller moves them).
  void Resize(std::size_t ACount);
  void InsertRows(std::size_t APos, std::size_t ACount);
  void DeleteRows(std::size_t APos, std::size_t ACount);
  void Clear() noexcept { FRows.clear(); }

 private:
  void CheckRowCol(int ARow, int ACol) const;
  std::unique_ptr<biff::TCellRecord> CreateRecord(int ARow, int ACol, const base::TVariant& AValue,
                                                  int AXF, std::span<const strings::TRTFRun> ARuns,
                                                  bool AOptions1904);
  std::unique_ptr<biff::TCellRecord> CreateTextRecord(int ARow, int ACol, std::u16string_view AText,
                                                      int AXF);
  void StoreCell(int ARow, int ACol, std::unique_ptr<biff::TCellRecord> ARecord);
  // Drops the empty, unmodified rows at the end of the sheet; the row just written stays when
  // a cell was put into it.
  void TrimEnd(std::size_t AWrittenRow, bool AMadeRecord);

  strings::TSST& FSST;
  TRowRecordList& FRowList;
  TColInfoList& FColumns;
  std::vector<std::unique_ptr<TCellRecordList>> FRows;
};

}  // namespace engine::records
