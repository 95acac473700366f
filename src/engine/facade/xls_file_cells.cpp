// TXLSFile: cells of the active worksheet, read and written one by one or as a block, formula
// cells, texts typed into values, and the rows that carry a mark.
#include <algorithm>

#include "engine/facade/typed_text.h"
#include "engine/facade/xls_file.h"
#include "engine/records/cell_list.h"

namespace engine::facade {

namespace {

// The cells of a row in column order; none for a row without an entry.
records::TCellRecordList* RowCells(workbook::TWorkSheet& ASheet, int aRow) {
  // RowCells takes a 1-based row and maps it to entry aRow - 1 of the cell list, so row 0,
  // negative rows and rows past Count() all give nullptr instead of an out-of-range access.
  records::TCellList& cells = ASheet.CellList();
  if (aRow < 1 || static_cast<std::size_t>(aRow) > cells.Count()) return nullptr;
  records::TCellRecordList& row = cells.GetItems(static_cast<std::size_t>(aRow - 1));
  // The row is sorted on first use, so ColByIndex and ColIndex, which work on positions in the
  // row, see cells in column order.
  if (!row.Sorted()) row.Sort();
  return &row;
}

}  // namespace

// Every cell write except WriteTypedText's text path goes through SetCell; it turns the 1-based
// row and column into the engine's 0-based ones, passes the workbook's 1904 date setting and marks
// the file modified.
void TXLSFile::SetCell(int aRow, int aCol, const records::TXlsCellValue& AValue,
                       std::span<const strings::TRTFRun> ARuns) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  sheet->CellList().SetValueX2(aRow - 1, aCol - 1, AValue, ARuns, Globals().Settings().Is1904());
  FIsFileModified = true;
}

base::TVariant TXLSFile::GetCellValue(int aRow, int aCol) {
  return GetCellValueX(aRow, aCol).Value;
}

void TXLSFile::SetCellValue(int aRow, int aCol, const base::TVariant& Value) {
  // The value is wrapped with format -1 and no rich text runs, so it goes through SetCell like
  // every other write.
  SetCell(aRow, aCol, {Value, -1, false}, {});
}

records::TXlsCellValue TXLSFile::GetCellValueX(int aRow, int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->CellList().GetValue(aRow - 1, aCol - 1) : records::TXlsCellValue();
}

void TXLSFile::SetCellValueX(int aRow, int aCol, const records::TXlsCellValue& Value) {
  SetCell(aRow, aCol, Value, {});
}

void TXLSFile::GetCellValueX2(int aRow, int aCol, records::TXlsCellValue& Value,
                              strings::TRichString& RichText) {
  // Both outputs are reset first, so a call without a worksheet hands back an empty value and
  // empty rich text rather than the caller's old data.
  Value = records::TXlsCellValue();
  RichText = strings::TRichString();
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  sheet->CellList().GetValueX2(aRow - 1, aCol - 1, Value, RichText.RTFRuns);
  // Only string values copy their text into RichText.Value; for numbers, booleans and the rest it
  // stays empty, while the runs come from GetValueX2 in every case.
  if (Value.Value.IsString()) RichText.Value = Value.Value.AsString();
}

void TXLSFile::AssignCellValueX2(int aRow, int aCol, const records::TXlsCellValue& Value,
                                 const strings::TRichString& RichText) {
  SetCell(aRow, aCol, Value, RichText.RTFRuns);
}

std::u16string TXLSFile::GetCellFormula(int aRow, int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // An empty string comes back when there is no worksheet.
  return sheet ? Formulas(*sheet).GetFormula(aRow - 1, aCol - 1) : std::u16string();
}

void TXLSFile::SetCellFormula(int aRow, int aCol, const std::u16string& Value) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  Formulas(*sheet).SetFormula(aRow - 1, aCol - 1, Value);
  FIsFileModified = true;
}

// Unlike SetCellFormula, this leaves FIsFileModified as it was.
void TXLSFile::SetCellFormulaX(int Row, int Col, const std::u16string& Formula) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    Formulas(*sheet).SetFormula(Row - 1, Col - 1, Formula);
}

int TXLSFile::GetCellFormat(int aRow, int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->CellList().GetFormat(aRow - 1, aCol - 1) : -1;
}

void TXLSFile::SetCellFormat(int aRow, int aCol, int Value) {
  // Like SetCellFormulaX, this changes the format without setting FIsFileModified.
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->CellList().SetFormat(aRow - 1, aCol - 1, Value);
}

// A typed text: what it holds decides the value and how the number format of the starting
// format (Fm, or the cell's own) changes.
void TXLSFile::WriteTypedText(int aRow, int aCol, const std::u16string& Text,
                              const TTypedText& Typed, const records::TTabrixFormat* Fm) {
  // Numbers always get a new format index: with Fm and Keep, Fm is added as is; otherwise the
  // start is Fm or the cell's current format, and its number format is replaced unless the change
  // is Keep. For example, with no Fm and a change other than Keep, the cell's own format is
  // copied, given Typed.NumberFormat() and added, and the value is written with that index.
  if (Typed.Kind == TTypedKind::Number) {
    int xf = 0;
    if (Fm && Typed.FormatChange == TFormatChange::Keep) {
      xf = AddFormat(*Fm);  // most numbers: the format as given, without a copy
    } else {
      records::TTabrixFormat format = Fm ? *Fm : GetFormatList(GetCellFormat(aRow, aCol));
      if (Typed.FormatChange != TFormatChange::Keep) format.Format = Typed.NumberFormat();
      xf = AddFormat(format);
    }
    SetCell(aRow, aCol, {base::TVariant::FromDouble(Typed.Number), xf, false}, {});
    return;
  }
  // Without Fm the boolean and text paths write format -1 instead of reading the cell's current
  // format.
  const int xf = Fm ? AddFormat(*Fm) : -1;
  if (Typed.Kind == TTypedKind::Boolean) {
    SetCell(aRow, aCol, {base::TVariant::FromBoolean(Typed.Boolean), xf, false}, {});
    return;
  }
  // The shared strings read the text where it is.
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  // Text goes in through SetText rather than SetCell, so no rich text runs are written.
  sheet->CellList().SetText(aRow - 1, aCol - 1, Text, xf);
  FIsFileModified = true;
}

void TXLSFile::SetCellString(int aRow, int aCol, const std::u16string& Text,
                             const std::u16string& DateFormat, const std::u16string& TimeFormat) {
  // TypeText classifies the text using FSettings and the given date and time formats; with no Fm,
  // numbers start from the cell's own format.
  WriteTypedText(aRow, aCol, Text, facade::TypeText(Text, FSettings, DateFormat, TimeFormat),
                 nullptr);
}

void TXLSFile::SetCellString(int aRow, int aCol, const std::u16string& Text,
                             const records::TTabrixFormat& Fm, const std::u16string& DateFormat,
                             const std::u16string& TimeFormat) {
  WriteTypedText(aRow, aCol, Text, facade::TypeText(Text, FSettings, DateFormat, TimeFormat), &Fm);
}

void TXLSFile::SetCellString(int aRow, int aCol, const std::u16string& Text,
                             const records::TTabrixFormat& Fm, const std::u16string&,
                             const std::u16string&, const TTypedText& Typed) {
  // The two unnamed date and time format parameters are ignored here, because the caller has
  // already classified the text into Typed.
  WriteTypedText(aRow, aCol, Text, Typed, &Fm);
}

// Block reading and writing: columns count from FirstColumn.

base::TVariant TXLSFile::GetCellData(int Row, int Col) {
  // Block columns are relative to FFirstColumn, which SetBounds sets. For example, with
  // FFirstColumn 2, GetCellData(4, 1) reads row 4, column 3.
  return GetCellValue(Row, FFirstColumn + Col);
}

records::TXlsCellValue TXLSFile::GetCellDataX(int Row, int Col) {
  return GetCellValueX(Row, FFirstColumn + Col);
}

void TXLSFile::GetCellDataX2(int Row, int Col, records::TXlsCellValue& Value,
                             strings::TRichString& RichText) {
  GetCellValueX2(Row, FFirstColumn + Col, Value, RichText);
}

void TXLSFile::AssignCellData(int Row, int Col, const base::TVariant& Value) {
  SetCellValue(Row, FFirstColumn + Col, Value);
}

void TXLSFile::AssignCellDataX(int Row, int Col, const records::TXlsCellValue& Value) {
  SetCellValueX(Row, FFirstColumn + Col, Value);
}

void TXLSFile::AssignCellDataX2(int Row, int Col, const records::TXlsCellValue& Value,
                                const strings::TRichString& RichText) {
  AssignCellValueX2(Row, FFirstColumn + Col, Value, RichText);
}

void TXLSFile::AssignBlockData(int Row, int Col, const base::TVariant& v) {
  AssignCellData(Row, Col, v);
}

void TXLSFile::SetBounds(int aRangePos) {
  // A name that is no range gives no columns to start from.
  FFirstColumn = std::max(Name(aRangePos).GetC1(), 0);
}

// Cell positions.

int TXLSFile::MaxRow() {
  workbook::TWorkSheet* sheet = WorkSheet();
  // The count of row entries in the cell list, which is also the highest 1-based row that has an
  // entry; 0 without a worksheet.
  return sheet ? static_cast<int>(sheet->CellList().Count()) : 0;
}

int TXLSFile::MaxCol() {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return 0;
  records::TCellList& cells = sheet->CellList();
  // Every row is scanned and empty slots are skipped; starting at -1 makes a sheet with no cells
  // give 0, and adding 1 to the highest 0-based column gives the 1-based last column.
  int last = -1;
  for (std::size_t row = 0; row < cells.Count(); ++row) {
    const records::TCellRecordList& list = cells.GetItems(row);
    for (std::size_t i = 0; i < list.Count(); ++i)
      if (list[i]) last = std::max(last, static_cast<int>(list[i]->Column()));
  }
  return last + 1;
}

int TXLSFile::ColIndexCount(int Row) {
  workbook::TWorkSheet* sheet = WorkSheet();
  records::TCellRecordList* cells = sheet ? RowCells(*sheet, Row) : nullptr;
  if (!cells) return 0;
  // Only slots that hold a cell are counted; rows with no entry and a missing worksheet both give
  // 0.
  int count = 0;
  for (std::size_t i = 0; i < cells->Count(); ++i)
    if ((*cells)[i]) ++count;
  return count;
}

int TXLSFile::CellCount(int aRow) {
  return ColIndexCount(aRow);
}

bool TXLSFile::IsEmptyRow(int aRow) {
  // Rows past the end of the cell list, and any row when there is no worksheet, count as empty.
  return ColIndexCount(aRow) == 0;
}

int TXLSFile::ColByIndex(int Row, int ColIndex) {
  workbook::TWorkSheet* sheet = WorkSheet();
  records::TCellRecordList* cells = sheet ? RowCells(*sheet, Row) : nullptr;
  // Empty slots sort last, so the cells are the first entries.
  if (!cells || ColIndex < 1 || static_cast<std::size_t>(ColIndex) > cells->Count()) return 0;
  const biff::TCellRecord* cell = (*cells)[static_cast<std::size_t>(ColIndex - 1)];
  // 0 means no cell sits at that position; otherwise the 0-based column is turned into a 1-based
  // one.
  return cell ? cell->Column() + 1 : 0;
}

int TXLSFile::ColIndex(int Row, int Col) {
  workbook::TWorkSheet* sheet = WorkSheet();
  records::TCellRecordList* cells = sheet ? RowCells(*sheet, Row) : nullptr;
  std::size_t index = 0;
  // Find looks up the 0-based column in the sorted row and gives its position. For example, if a
  // row holds cells in columns 2 and 5, ColIndex(row, 5) looks up 4, finds position 1 and returns
  // 2; a column with no cell gives 0.
  return cells && cells->Find(Col - 1, index) ? static_cast<int>(index) + 1 : 0;
}

// Marked rows.

std::vector<int> TXLSFile::MarkedRows(workbook::TWorkSheet& ASheet,
                                      const std::u16string& AMark) const {
  // Only column 0 of each row is checked, and only string values equal to AMark match; rows are
  // visited from last to first, so the result holds 0-based rows in descending order.
  std::vector<int> rows;
  records::TCellList& cells = ASheet.CellList();
  for (std::size_t row = cells.Count(); row-- > 0;) {
    const base::TVariant value = cells.GetValue(static_cast<int>(row), 0).Value;
    if (value.IsString() && value.AsString() == AMark) rows.push_back(static_cast<int>(row));
  }
  return rows;
}

void TXLSFile::DeleteMarkedRows(const std::u16string& Mark) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  const auto sheetIndex = static_cast<int>(SheetIndex());
  // The rows come from the bottom up, so if deleting a row moves the rows below it, the marked
  // rows still to be deleted lie above it and keep their indices.
  for (int row : MarkedRows(*sheet, Mark)) Workbook().DeleteRowsAndCols(sheetIndex, row, 1, 0, 0);
  // The file is marked modified even when no row carries the mark.
  FIsFileModified = true;
}

void TXLSFile::MakePageBreaks(const std::u16string& Mark) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  const bool dates1904 = Globals().Settings().Is1904();
  for (int row : MarkedRows(*sheet, Mark)) {
    // The rows from MarkedRows are already 0-based, so they go straight to the sheet without the -
    // 1 the facade's InsertHPageBreak applies; the mark cell is cleared first, and the modified
    // flag is not set.
    sheet->CellList().SetValueX2(row, 0, records::TXlsCellValue(), {}, dates1904);
    sheet->InsertHPageBreak(row);
  }
}

}  // namespace engine::facade
