// TXLSFile: the layout of the active sheet (sizes, hiding, formats of rows and columns, outline
// levels, merged cells, page breaks, panes), its view and print settings, the workbook's
// formats, fonts, palette and options, and its defined names.
#include "base/exception.h"
#include "engine/facade/xls_file.h"
#include "engine/records/format_operations.h"

namespace engine::facade {

namespace {

// Neutral values of a sheet that is not a worksheet.
constexpr int kNoSheetColWidth = 10;
// These values and kNoFormat are what the getters return when the active sheet is not a worksheet.
constexpr int kNoSheetRowHeight = 255;
// Only GetColumnFormat returns kNoFormat; GetRowFormat gives 0 in the same case.
constexpr int kNoFormat = -1;

bool IsSheetColumn(int aCol) {
  // Accepts 1-based columns 1 through kMaxCol + 1, which become 0 through kMaxCol after the - 1;
  // it guards only the column-hidden getter and setter, so outside that range the getter gives
  // false and the setter does nothing.
  return aCol >= 1 && aCol <= biff::kMaxCol + 1;
}

// The range of a facade range (1-based) inside the engine, and back.
biff::TXlsCellRange Raised(biff::TXlsCellRange ARange) {
  // Each side goes up by one, in the order Left, Top, Right, Bottom; for example, engine range {0,
  // 0, 2, 1} becomes {1, 1, 3, 2}.
  return {ARange.Left + 1, ARange.Top + 1, ARange.Right + 1, ARange.Bottom + 1};
}

}  // namespace

// Sizes and hiding.

int TXLSFile::GetColumnWidth(int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // The column is 1-based; 0 comes back without a worksheet.
  return sheet ? sheet->Cells().GetColWidth(aCol - 1) : 0;
}

int TXLSFile::GetColumnWidthHiddenIsZero(int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // The same lookup as GetColumnWidth, with true passed as the second argument of GetColWidth.
  return sheet ? sheet->Cells().GetColWidth(aCol - 1, true) : 0;
}

int TXLSFile::GetRowHeight(int aRow) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Cells().GetRowHeight(aRow - 1) : 0;
}

int TXLSFile::GetRowHeightHiddenIsZero(int aRow) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Cells().GetRowHeight(aRow - 1, true) : 0;
}

void TXLSFile::SetColumnWidth(int aCol, int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Cells().SetColWidth(aCol - 1, Value);
}

void TXLSFile::SetRowHeight(int aRow, int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Cells().SetRowHeight(aRow - 1, Value);
}

bool TXLSFile::GetRowHidden(int aRow) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // Without a worksheet the row reads as not hidden.
  return sheet && sheet->Cells().GetRowHidden(aRow - 1);
}

bool TXLSFile::GetColumnHidden(int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // The range check runs before the - 1 conversion, so columns outside the sheet never reach
  // GetColHidden.
  return sheet && IsSheetColumn(aCol) && sheet->Cells().GetColHidden(aCol - 1);
}

void TXLSFile::SetRowHidden(int aRow, bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Cells().SetRowHidden(aRow - 1, Value);
}

void TXLSFile::SetColumnHidden(int aCol, bool Value) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (sheet && IsSheetColumn(aCol)) sheet->Cells().SetColHidden(aCol - 1, Value);
}

int TXLSFile::DefaultColWidth() {
  workbook::TWorkSheet* sheet = WorkSheet();
  // These defaults come from the constants above when the active sheet is not a worksheet.
  return sheet ? sheet->DefColWidth() : kNoSheetColWidth;
}

int TXLSFile::DefaultRowHeight() {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->DefRowHeight() : kNoSheetRowHeight;
}

bool TXLSFile::GetAutoRowHeight(int Row) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet && sheet->Cells().IsAutoRowHeight(Row - 1);
}

void TXLSFile::SetAutoRowHeight(int Row, bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Cells().AutoRowHeight(Row - 1, Value);
}

// Formats of rows and columns.

int TXLSFile::GetColumnFormat(int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Cells().GetColFormat(aCol - 1) : kNoFormat;
}

int TXLSFile::GetRowFormat(int aRow) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // Callers telling "no sheet" apart must note that rows give 0 here, while columns give
  // kNoFormat.
  return sheet ? sheet->Cells().GetRowFormat(aRow - 1) : 0;
}

void TXLSFile::SetColumnFormat(int aCol, int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Cells().SetColFormat(aCol - 1, Value);
}

void TXLSFile::SetRowFormat(int aRow, int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Cells().SetRowFormat(aRow - 1, Value);
}

// Outline levels.

int TXLSFile::GetRowOutlineLevel(int aRow) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Cells().GetRowOutlineLevel(aRow - 1) : 0;
}

void TXLSFile::SetRowOutlineLevel(int FirstRow, int LastRow, int Level) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  // The range is inclusive and each row is set on its own; a FirstRow greater than LastRow changes
  // nothing.
  for (int row = FirstRow; row <= LastRow; ++row) sheet->Cells().SetRowOulineLevel(row - 1, Level);
}

int TXLSFile::GetColOutlineLevel(int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Cells().GetColOutlineLevel(aCol - 1) : 0;
}

void TXLSFile::SetColOutlineLevel(int FirstCol, int LastCol, int Level) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  // As with rows: inclusive, one call per column, and an empty range when FirstCol > LastCol.
  for (int col = FirstCol; col <= LastCol; ++col) sheet->Cells().SetColOulineLevel(col - 1, Level);
}

// Merged cells.

void TXLSFile::MergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->Ranges().MergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

void TXLSFile::UnMergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->Ranges().UnMergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

int TXLSFile::CellMergedListCount() {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Ranges().CellMergedListCount() : 0;
}

biff::TXlsCellRange TXLSFile::GetCellMergedBounds(int aRow, int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // Without a worksheet the cell itself is returned as a one-cell range; its coordinates are
  // already 1-based, so it does not go through Raised.
  if (!sheet) return {aCol, aRow, aCol, aRow};
  return Raised(sheet->Ranges().CellMergedBounds(aRow - 1, aCol - 1));
}

biff::TXlsCellRange TXLSFile::GetCellMergedList(int index) {
  workbook::TWorkSheet* sheet = WorkSheet();
  // index is 1-based; without a worksheet a default-built range comes back.
  return sheet ? Raised(sheet->Ranges().CellMergedList(index - 1)) : biff::TXlsCellRange();
}

// Page breaks.

void TXLSFile::InsertHPageBreak(int aRow) {
  // Page break rows and columns are 1-based here and reach the sheet 0-based.
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->InsertHPageBreak(aRow - 1);
}

void TXLSFile::InsertVPageBreak(int aCol) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->InsertVPageBreak(aCol - 1);
}

void TXLSFile::DeleteHPageBreak(int aRow) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->DeleteHPageBreak(aRow - 1);
}

void TXLSFile::DeleteVPageBreak(int aCol) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->DeleteVPageBreak(aCol - 1);
}

bool TXLSFile::HasHPageBreak(int aRow) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet && sheet->HasHPageBreak(aRow - 1);
}

bool TXLSFile::HasVPageBreak(int aCol) {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet && sheet->HasVPageBreak(aCol - 1);
}

// Settings of every kind of sheet.

std::u16string TXLSFile::PageFooter() {
  // These use Sheet(), so they apply to whatever kind of sheet is active, with no worksheet check.
  return Sheet().Settings().PageFooter();
}

std::u16string TXLSFile::PageHeader() {
  return Sheet().Settings().PageHeader();
}

void TXLSFile::SetPageFooter(const std::u16string& Value) {
  Sheet().Settings().SetPageFooter(Value);
}

void TXLSFile::SetPageHeader(const std::u16string& Value) {
  Sheet().Settings().SetPageHeader(Value);
}

records::TXlsMargins TXLSFile::Margins() {
  return Sheet().Settings().Margins();
}

void TXLSFile::SetMargins(const records::TXlsMargins& Value) {
  Sheet().Settings().SetMargins(Value);
}

int TXLSFile::SheetZoom() {
  return Sheet().Settings().SheetZoom();
}

void TXLSFile::FreezePanes(int Row, int Col) {
  Sheet().Settings().FreezePanes(Row - 1, Col - 1);
}

void TXLSFile::GetFrozenPanes(int& Row, int& Col) {
  // The engine gives 0-based values, which are raised to 1-based, mirroring FreezePanes; for
  // example, FreezePanes(3, 2) stores (2, 1) and GetFrozenPanes gives back 3 and 2.
  Sheet().Settings().GetFrozenPanes(Row, Col);
  ++Row;
  ++Col;
}

void TXLSFile::SplitWindow(int xOffset, int yOffset) {
  // The offsets are passed unchanged, with no 1-based conversion, since they are not cell
  // coordinates.
  Sheet().Settings().SplitWindow(xOffset, yOffset);
}

void TXLSFile::GetSplitWindow(int& xOffset, int& yOffset) {
  Sheet().Settings().GetSplitWindow(xOffset, yOffset);
}

// Worksheet settings: a read of another kind of sheet gives the setting's default.

bool TXLSFile::ShowGridLines() {
  return WorkSheetSettingsToRead().ShowGridLines();
}

void TXLSFile::SetShowGridLines(bool Value) {
  // Setters of worksheet settings do nothing when the active sheet is not a worksheet.
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetShowGridLines(Value);
}

bool TXLSFile::ShowGridHeaders() {
  return WorkSheetSettingsToRead().ShowGridHeaders();
}

void TXLSFile::SetShowGridHeaders(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetShowGridHeaders(Value);
}

bool TXLSFile::PrintGridLines() {
  return WorkSheetSettingsToRead().PrintGridLines();
}

void TXLSFile::SetPrintGridLines(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintGridLines(Value);
}

// SheetZoom reads any kind of sheet, but this setter only writes to worksheets.
void TXLSFile::SetSheetZoom(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetSheetZoom(Value);
}

int TXLSFile::PrintNumberOfHorizontalPages() {
  return WorkSheetSettingsToRead().PrintNumberOfHorizontalPages();
}

int TXLSFile::PrintNumberOfVerticalPages() {
  return WorkSheetSettingsToRead().PrintNumberOfVerticalPages();
}

int TXLSFile::PrintScale() {
  return WorkSheetSettingsToRead().PrintScale();
}

int TXLSFile::PrintOptions() {
  return WorkSheetSettingsToRead().PrintOptions();
}

bool TXLSFile::PrintToFit() {
  return WorkSheetSettingsToRead().PrintToFit();
}

void TXLSFile::SetPrintNumberOfHorizontalPages(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->Settings().SetPrintNumberOfHorizontalPages(Value);
}

void TXLSFile::SetPrintNumberOfVerticalPages(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->Settings().SetPrintNumberOfVerticalPages(Value);
}

void TXLSFile::SetPrintScale(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintScale(Value);
}

void TXLSFile::SetPrintOptions(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintOptions(Value);
}

void TXLSFile::SetPrintToFit(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintToFit(Value);
}

bool TXLSFile::PrintHCentered() {
  return WorkSheetSettingsToRead().PrintHCentered();
}

bool TXLSFile::PrintVCentered() {
  return WorkSheetSettingsToRead().PrintVCentered();
}

void TXLSFile::SetPrintHCentered(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintHCentered(Value);
}

void TXLSFile::SetPrintVCentered(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintVCentered(Value);
}

int TXLSFile::PrintCopies() {
  return WorkSheetSettingsToRead().PrintCopies();
}

records::TPrinterDriverSettings TXLSFile::PrinterDriverSettings() {
  return WorkSheetSettingsToRead().PrinterDriverSettings();
}

int TXLSFile::PrintPaperSize() {
  return WorkSheetSettingsToRead().PrintPaperSize();
}

int TXLSFile::PrintXResolution() {
  return WorkSheetSettingsToRead().PrintXResolution();
}

int TXLSFile::PrintYResolution() {
  return WorkSheetSettingsToRead().PrintYResolution();
}

void TXLSFile::SetPrintCopies(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintCopies(Value);
}

void TXLSFile::SetPrinterDriverSettings(const records::TPrinterDriverSettings& Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrinterDriverSettings(Value);
}

void TXLSFile::SetPrintPaperSize(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintPaperSize(Value);
}

void TXLSFile::SetPrintXResolution(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintXResolution(Value);
}

void TXLSFile::SetPrintYResolution(int Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetPrintYResolution(Value);
}

bool TXLSFile::OutlineSummaryColsRightOfDetail() {
  return WorkSheetSettingsToRead().OutlineSummaryColsRightOfDetail();
}

bool TXLSFile::OutlineSummaryRowsBelowDetail() {
  return WorkSheetSettingsToRead().OutlineSummaryRowsBelowDetail();
}

bool TXLSFile::OutlineAutomaticStyles() {
  return WorkSheetSettingsToRead().OutlineAutomaticStyles();
}

void TXLSFile::SetOutlineSummaryColsRightOfDetail(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->Settings().SetOutlineSummaryColsRightOfDetail(Value);
}

void TXLSFile::SetOutlineSummaryRowsBelowDetail(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet())
    sheet->Settings().SetOutlineSummaryRowsBelowDetail(Value);
}

void TXLSFile::SetOutlineAutomaticStyles(bool Value) {
  if (workbook::TWorkSheet* sheet = WorkSheet()) sheet->Settings().SetOutlineAutomaticStyles(Value);
}

// Workbook options.

bool TXLSFile::IsXltTemplate() {
  return Globals().IsXltTemplate();
}

void TXLSFile::SetIsXltTemplate(bool Value) {
  Globals().SetIsXltTemplate(Value);
}

bool TXLSFile::Options1904Dates() {
  return Globals().Settings().Is1904();
}

void TXLSFile::SetOptions1904Dates(bool Value) {
  Globals().Settings().SetIs1904(Value);
}

// The value comes from the first worksheet found, and false is returned when the workbook has no
// worksheet; SetOptionsR1C1 writes every worksheet, so after it all of them agree.
bool TXLSFile::OptionsR1C1() {
  workbook::TWorkbook& book = Workbook();
  for (std::size_t i = 0; i < book.SheetCount(); ++i)
    if (book.IsWorksheet(i)) return book.Sheets(i).Settings().IsR1C1();
  return false;
}

void TXLSFile::SetOptionsR1C1(bool Value) {
  workbook::TWorkbook& book = Workbook();
  for (std::size_t i = 0; i < book.SheetCount(); ++i)
    if (book.IsWorksheet(i)) book.Sheets(i).Settings().SetIsR1C1(Value);
}

bool TXLSFile::OptionsSaveExternalLinkValues() {
  return Globals().Settings().SaveExternalLinkValues();
}

void TXLSFile::SetOptionsSaveExternalLinkValues(bool Value) {
  Globals().Settings().SetSaveExternalLinkValues(Value);
}

bool TXLSFile::OptionsPrecisionAsDisplayed() {
  return Globals().Settings().PrecisionAsDisplayed();
}

void TXLSFile::SetOptionsPrecisionAsDisplayed(bool Value) {
  Globals().Settings().SetPrecisionAsDisplayed(Value);
}

// Formats, fonts and the palette.

std::uint32_t TXLSFile::GetColorPalette(TColorPaletteRange Index) {
  return Globals().ColorPalette(Index);
}

void TXLSFile::SetColorPalette(TColorPaletteRange Index, std::uint32_t Value) {
  Globals().SetColorPalette(Index, Value);
}

records::TTabrixFont TXLSFile::GetFontList(int index) {
  return records::GetFontListItem(Globals().Fonts(), index);
}

void TXLSFile::SetFontList(int index, const records::TTabrixFont& Value) {
  records::SetFontListItem(Globals().Fonts(), index, Value);
}

records::TTabrixFormat TXLSFile::GetFormatList(int index) {
  return records::GetFormatListItem(Globals().FormatLists(), index);
}

void TXLSFile::SetFormatList(int index, const records::TTabrixFormat& Value) {
  records::SetFormatListItem(Globals().FormatLists(), index, Value);
}

BooleanArray TXLSFile::GetUsedPaletteColors() {
  // Colors in use are worked out from both the XF list and the font list.
  return records::GetUsedPaletteColors(Globals().XF(), Globals().Fonts());
}

int TXLSFile::FontListCount() {
  return records::FontListCount(Globals().Fonts());
}

int TXLSFile::FormatListCount() {
  // The count comes from XF, while GetFormatList, SetFormatList and AddFormat work on
  // FormatLists().
  return records::FormatListCount(Globals().XF());
}

int TXLSFile::AddFormat(const records::TTabrixFormat& Fmt) {
  // The returned index is what WriteTypedText stores as the written cell's format.
  return records::AddFormat(Globals().FormatLists(), Fmt);
}

int TXLSFile::AddFont(const records::TTabrixFont& Fmt) {
  return records::AddFont(Globals().Fonts(), Fmt);
}

// Defined names.

formulas::TNameRecord& TXLSFile::Name(int index) const {
  formulas::TNameRecordList& names = Globals().Names();
  // Names are 1-based; an index of 0 or above Count() raises IndexOutOfRange with the index,
  // "RangeName" and the bounds 1 and Count(). The result refers to the stored record, so changes
  // through it reach the workbook.
  if (index < 1 || index > names.Count())
    base::Raise(base::TMessage::IndexOutOfRange, {index, "RangeName", 1, names.Count()});
  return *names[static_cast<std::size_t>(index - 1)];
}

int TXLSFile::GetExcelNameCount() {
  return Globals().Names().Count();
}

std::u16string TXLSFile::GetRangeName(int index) {
  return Name(index).Name();
}

int TXLSFile::GetRangeR1(int index) {
  // The name's bounds are held 0-based and are returned 1-based, here and in the three getters
  // below.
  return Name(index).GetR1() + 1;
}

int TXLSFile::GetRangeR2(int index) {
  return Name(index).GetR2() + 1;
}

int TXLSFile::GetRangeC1(int index) {
  return Name(index).GetC1() + 1;
}

int TXLSFile::GetRangeC2(int index) {
  return Name(index).GetC2() + 1;
}

void TXLSFile::SetNameSide(int index, std::int64_t (formulas::TNameRecord::*ASetter)(int),
                           int AValue) {
  formulas::TNameRecord& name = Name(index);
  // The 1-based value is lowered by one before the setter chosen through the member pointer runs,
  // and the setter's result is passed on to AdaptSize of the name list.
  Globals().Names().AdaptSize((name.*ASetter)(AValue - 1));
}

void TXLSFile::SetRangeR1(int index, int Value) {
  SetNameSide(index, &formulas::TNameRecord::SetR1, Value);
}

void TXLSFile::SetRangeR2(int index, int Value) {
  SetNameSide(index, &formulas::TNameRecord::SetR2, Value);
}

void TXLSFile::SetRangeC1(int index, int Value) {
  SetNameSide(index, &formulas::TNameRecord::SetC1, Value);
}

void TXLSFile::SetRangeC2(int index, int Value) {
  SetNameSide(index, &formulas::TNameRecord::SetC2, Value);
}

int TXLSFile::GetRangeSheet(int index) {
  // The sheet the name refers to is resolved through the workbook's references and returned
  // 1-based.
  return Name(index).RefersToSheet(Globals().References()) + 1;
}

void TXLSFile::AddRange(formulas::TXlsNamedRange& NamedRange) {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  // The caller's record comes back as it was given, also when adding fails.
  formulas::TXlsNamedRange range = NamedRange;
  // The copy's sheet index goes from 1-based to 0-based before the name is added in the active
  // worksheet's formula context; without a worksheet nothing is added.
  range.NameSheetIndex -= 1;
  Globals().AddName(range, sheet->FormulaContext());
}

}  // namespace engine::facade
