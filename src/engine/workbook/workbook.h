// TWorkbook: the in-memory workbook. It owns the workbook globals and the sheets, loads them
// from a workbook stream section by section, and saves them back in one pass: every section's
// size is known before anything is written, so the sheet directory is written with the stream
// position of each sheet already in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/locale_settings.h"
#include "engine/biff/record_stream.h"
#include "engine/biff/row_col_record.h"
#include "engine/workbook/sheet.h"
#include "engine/workbook/workbook_globals.h"
#include "engine/workbook/worksheet.h"

namespace container {
class TOle2File;
}

namespace engine::workbook {

class TWorkbook {
 public:
  // The built-in number formats are worded for ASettings.
  explicit TWorkbook(const base::TXlsLocaleSettings& ASettings = {});
  // The sheets go first: their text cells give their strings back to the globals' table.
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  TWorkbookGlobals& Globals() noexcept { return *FGlobals; }
  const TWorkbookGlobals& Globals() const noexcept { return *FGlobals; }
  std::size_t SheetCount() const noexcept { return FSheets.size(); }
  TSheet& Sheets(std::size_t AIndex) const { return *FSheets.at(AIndex); }
  bool IsWorksheet(std::size_t AIndex) const;
  // Sheet AIndex as a worksheet; another kind of sheet raises "Sheet %d is not a worksheet".
  TWorkSheet& WorkSheets(std::size_t AIndex) const;
  bool IsXltTemplate() const noexcept { return FGlobals->IsXltTemplate(); }

  // WINDOW1's active tab (0 without WINDOW1).
  int ActiveSheet() const { return FGlobals->ActiveSheet(); }
  // Deselects every sheet, makes AValue WINDOW1's active tab (and the first tab the first
  // visible one, one tab selected) and selects sheet AValue.
  void SetActiveSheet(int AValue);

  // Reads the "Workbook" stream, selected and at its start, section by section; whatever
  // follows the last sheet's EOF is not read. A record other than BOF or EOF between sections
  // raises "Error reading Excel records. File invalid", and so does a stream without the
  // workbook globals.
  void LoadFromStream(container::TOle2File& ADataStream);
  void LoadFromStream(biff::TRecordSource& ADataStream);
  // Writes the workbook into the stream being written. ANeedsRecalc (values or sheets changed
  // since the workbook was opened) is passed to the cells' size computations.
  void SaveToStream(container::TOle2File& ADataStream, bool ANeedsRecalc);
  void SaveToStream(biff::TRecordSink& ADataStream, bool ANeedsRecalc);
  // A workbook of the globals and the part of sheet ASheetIndex inside ACellRange.
  void SaveRangeToStream(container::TOle2File& ADataStream, int ASheetIndex,
                         const biff::TXlsCellRange& ACellRange, bool ANeedsRecalc);
  void SaveRangeToStream(biff::TRecordSink& ADataStream, int ASheetIndex,
                         const biff::TXlsCellRange& ACellRange, bool ANeedsRecalc);

  // Inserts ASheetCount sheets before AInsertBefore: copies of sheet ACopyFrom, or blank
  // worksheets when ACopyFrom is negative. Each is named from "Sheet" by the unique-name rule
  // and inserted at AInsertBefore, so later ones stand before earlier ones. Raises "Sheet number
  // \"%d\" invalid. Must be between %d and %d" for a sheet outside the workbook.
  void InsertSheets(int ACopyFrom, int AInsertBefore, int ASheetCount);
  // Deletes ASheetCount sheets from ASheetPos on (as many as there are).
  void DeleteSheets(int ASheetPos, int ASheetCount);
  // Inserts ARowCount copies of rows AFirstRow..ALastRow at ADestRow and AColCount copies of
  // columns AFirstCol..ALastCol at ADestCol on sheet ASheetNo (a count of 0 inserts nothing);
  // every other sheet and the names follow. Arguments outside the sheet raise "Ivalid arguments
  // to call InsertAndCopyRows".
  void InsertAndCopyRowsAndCols(int ASheetNo, int AFirstRow, int ALastRow, int ADestRow,
                                int ARowCount, int AFirstCol, int ALastCol, int ADestCol,
                                int AColCount, bool AOnlyFormulas);
  void DeleteRowsAndCols(int ASheetNo, int ARow, int ARowCount, int ACol, int AColCount);

 private:
  void CheckSheetNumber(int ASheetNo) const;
  // A workbook whose sheets and directory records differ in number (a file that lists fewer or
  // more sheets than it holds) cannot be saved: "Error reading Excel records. File invalid".
  void CheckSheetsMatchDirectory() const;
  void EnsureCodeNames();
  void CompleteRowRecords();
  // Sets each directory record's stream position; returns the positions.
  std::vector<std::int64_t> ComputeSheetOffsets(bool ANeedsRecalc);
  std::int64_t ComputeRangeSheetOffset(int ASheetIndex, const biff::TXlsCellRange& ACellRange,
                                       bool ANeedsRecalc);
  // Refuses a hidden selected sheet and a workbook without a visible sheet; WINDOW1 then shows
  // the first visible sheet's tab first.
  void CheckVisibleSheets();

  std::unique_ptr<TWorkbookGlobals> FGlobals;
  std::vector<std::unique_ptr<TSheet>> FSheets;
};

}  // namespace engine::workbook
