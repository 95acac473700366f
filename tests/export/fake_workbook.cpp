/*
 * Stands in for the engine workbook in export tests: TFakeBook holds the state a test sets up and
 * inspects, and TRecordingWorkbook implements the workbook interface over the TFakeBook it refers
 * to as FBook. Cell and layout writes land in the active TFakeSheet. Structural calls are appended
 * to Calls as text such as "NewFile(1)", and any call whose name is in FailingCalls throws
 * base::Exception right after being logged. Sheet-level members reach the sheet through
 * ActiveSheet(), so NewFile or OpenFile must run first to create sheets. Every member an export is
 * not expected to use throws std::logic_error naming itself.
 */
#include "fake_workbook.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/exception.h"
#include "base/utf.h"
#include "engine/records/standard_palette.h"

namespace export_testing {

using engine::records::TTabrixFormat;

namespace {

// kTemplateFormats is the number of formats a fresh book starts with. New cells take
// kDefaultFormat as their XF, and the constructor leaves that index as the plain template.
constexpr int kTemplateFormats = 21;
constexpr int kDefaultFormat = 15;

// Joins the values with commas, for example {3, 1, 2} gives "3,1,2" and an empty list gives "".
// Bool arguments arrive here as 0 or 1.
std::string Args(std::initializer_list<int> AValues) {
  std::string text;
  for (int value : AValues) text += (text.empty() ? "" : ",") + std::to_string(value);
  return text;
}

// A sheet with only its name set and every other field at its default. OpenFile,
// InsertAndCopySheets and ClearSheet build sheets this way.
TFakeSheet NamedSheet(std::u16string AName) {
  TFakeSheet sheet;
  sheet.Name = std::move(AName);
  return sheet;
}

}  // namespace

// Returns null for a cell that nothing has written yet. The key is the same 1-based row and column
// pair that CellAt uses.
const TFakeCell* TFakeSheet::Cell(int ARow, int ACol) const {
  auto found = Cells.find({ARow, ACol});
  return found == Cells.end() ? nullptr : &found->second;
}

// Every format of a fresh TFakeBook starts as a copy of this one, so tests can build an equal
// value to compare against.
TTabrixFormat TemplateDefaultFormat() {
  TTabrixFormat format;
  format.Font.Name = u"Arial";
  format.Font.Size20 = 200;
  format.Font.ColorIndex = 32760;
  for (auto* border : {&format.Borders.Left, &format.Borders.Right, &format.Borders.Top,
                       &format.Borders.Bottom, &format.Borders.Diagonal})
    border->ColorIndex = 1;
  format.FillPattern = {engine::records::kPatternNone, 57, 58};
  format.VAlignment = engine::records::TVTabrixAlignment::fva_bottom;
  format.Locked = true;
  return format;
}

// For example, index 0 gets Parent 16, index 14 gets 240 and index 20 gets 336. Index 15 keeps the
// template's own Parent, which leaves Formats[15] exactly equal to TemplateDefaultFormat().
TFakeBook::TFakeBook() {
  for (int index = 0; index < kTemplateFormats; ++index) {
    TTabrixFormat format = TemplateDefaultFormat();
    // The style formats differ from the default cell format and from each other.
    if (index != kDefaultFormat) format.Parent = 16 * (index + 1);
    Formats.push_back(format);
  }
  // Palette is filled from the standard palette. The getters and setters address it from 1, so
  // palette index 1 is Palette[0].
  std::copy(engine::records::kStandardPalette.begin(), engine::records::kStandardPalette.end(),
            Palette.begin());
}

TFakeSheet& TFakeBook::ActiveSheet() {
  // Active is 1-based. at() throws std::out_of_range when there are no sheets yet or Active points
  // past the end, for example Active 1 before any NewFile.
  return Sheets.at(static_cast<std::size_t>(Active - 1));
}

// Matches a whole log entry, arguments included, so "NewFile(1)" and "NewFile(2)" count as
// different calls.
bool TFakeBook::Called(const std::string& ACall) const {
  return std::find(Calls.begin(), Calls.end(), ACall) != Calls.end();
}

// Lets a test collect every call of one member whatever its arguments, for example the prefix
// "Save(" returns all saves in call order.
std::vector<std::string> TFakeBook::CallsStartingWith(const std::string& APrefix) const {
  std::vector<std::string> found;
  for (const std::string& call : Calls)
    if (call.starts_with(APrefix)) found.push_back(call);
  return found;
}

void TRecordingWorkbook::Record(std::string ACall) {
  // The name is the text before '(', or the whole string when there is none. For example,
  // "SetActiveSheet(2)" yields "SetActiveSheet" and "Connect" yields itself.
  const std::string name = ACall.substr(0, ACall.find('('));
  // The call is logged before the injected throw, so a failing call still shows up in Calls.
  FBook.Calls.push_back(std::move(ACall));
  if (FBook.FailingCalls.contains(name)) throw base::Exception("injected failure in " + name);
}

void TRecordingWorkbook::Unexpected(const char* AName) {
  // Throws a type other than the injected base::Exception, so a test can tell an unsupported call
  // apart from an injected failure.
  throw std::logic_error(std::string("unexpected call: ") + AName);
}

TFakeCell& TRecordingWorkbook::CellAt(int ARow, int ACol) {
  // Creates the cell on first touch with XF kDefaultFormat. A cell that already exists keeps its
  // XF and contents until the caller overwrites them.
  auto [cell, added] = FBook.ActiveSheet().Cells.try_emplace({ARow, ACol});
  if (added) cell->second.XF = kDefaultFormat;
  return cell->second;
}

void TRecordingWorkbook::SetCellValue(int aRow, int aCol, const base::TVariant& Value) {
  // Per-cell writes are logged only when a failure is injected for them, which keeps Calls free of
  // one entry per cell. When injected, Record throws before the cell is created or changed.
  if (FBook.FailingCalls.contains("SetCellValue")) Record("SetCellValue");
  TFakeCell& cell = CellAt(aRow, aCol);
  cell.Kind = TFakeCell::TKind::Value;
  cell.Value = Value;
}

void TRecordingWorkbook::SetCellFormula(int aRow, int aCol, const std::u16string& Value) {
  if (FBook.FailingCalls.contains("SetCellFormula")) Record("SetCellFormula");
  TFakeCell& cell = CellAt(aRow, aCol);
  cell.Kind = TFakeCell::TKind::Formula;
  cell.Text = Value;
}

void TRecordingWorkbook::SetCellString(int aRow, int aCol, const std::u16string& Text,
                                       const TTabrixFormat& Fm, const std::u16string&,
                                       const std::u16string&) {
  // The two trailing strings are ignored. XF comes from AddFormat, so equal formats across cells
  // share one index.
  if (FBook.FailingCalls.contains("SetCellString")) Record("SetCellString");
  TFakeCell& cell = CellAt(aRow, aCol);
  cell.Kind = TFakeCell::TKind::String;
  cell.Text = Text;
  cell.Fm = Fm;
  cell.XF = AddFormat(Fm);
}

// Returns the 1-based index that SetActiveSheet stored, without checking that such a sheet exists.
int TRecordingWorkbook::ActiveSheet() {
  return FBook.Active;
}

void TRecordingWorkbook::SetActiveSheet(int Value) {
  // Logged first, so an injected failure leaves Active unchanged. The index is not checked here,
  // and a bad one only fails at the next ActiveSheet() access.
  Record("SetActiveSheet(" + Args({Value}) + ")");
  FBook.Active = Value;
}

std::u16string TRecordingWorkbook::ActiveSheetName() {
  return FBook.ActiveSheet().Name;
}

void TRecordingWorkbook::SetActiveSheetName(const std::u16string& Value) {
  // The name is logged as UTF-8, for example "SetActiveSheetName(Items)".
  Record("SetActiveSheetName(" + base::Utf16ToUtf8(Value) + ")");
  FBook.ActiveSheet().Name = Value;
}

// Widths, heights, grid lines, print settings and outline flags are stored on the active sheet
// without being logged, so tests inspect the sheet to check them.
void TRecordingWorkbook::SetColumnWidth(int aCol, int Value) {
  FBook.ActiveSheet().ColumnWidths[aCol] = Value;
}

void TRecordingWorkbook::SetRowHeight(int aRow, int Value) {
  FBook.ActiveSheet().RowHeights[aRow] = Value;
}

void TRecordingWorkbook::SetRowHidden(int aRow, bool Value) {
  // Only true is stored. A later call with false leaves an earlier hide in place.
  if (Value) FBook.ActiveSheet().HiddenRows.insert(aRow);
}

void TRecordingWorkbook::SetColumnHidden(int aCol, bool Value) {
  if (Value) FBook.ActiveSheet().HiddenColumns.insert(aCol);
}

// Returns -1 when no format is stored for the column. SetColumnFormat is unsupported here, so
// ColumnFormats holds only what a test put there; row formats behave the same way.
int TRecordingWorkbook::GetColumnFormat(int aCol) {
  auto found = FBook.ActiveSheet().ColumnFormats.find(aCol);
  return found == FBook.ActiveSheet().ColumnFormats.end() ? -1 : found->second;
}

int TRecordingWorkbook::GetRowFormat(int aRow) {
  auto found = FBook.ActiveSheet().RowFormats.find(aRow);
  return found == FBook.ActiveSheet().RowFormats.end() ? -1 : found->second;
}

int TRecordingWorkbook::GetCellFormat(int aRow, int aCol) {
  const TFakeCell* cell = FBook.ActiveSheet().Cell(aRow, aCol);
  // An unwritten cell reports -1 rather than kDefaultFormat.
  return cell == nullptr ? -1 : cell->XF;
}

void TRecordingWorkbook::SetCellFormat(int aRow, int aCol, int Value) {
  // Creates the cell if needed, then overwrites whatever XF CellAt or AddFormat gave it.
  CellAt(aRow, aCol).XF = Value;
}

std::uint32_t TRecordingWorkbook::GetColorPalette(engine::facade::TColorPaletteRange Index) {
  // Index 1 reads Palette[0]. An index outside the palette throws from at().
  return FBook.Palette.at(static_cast<std::size_t>(Index - 1));
}

void TRecordingWorkbook::SetColorPalette(engine::facade::TColorPaletteRange Index,
                                         std::uint32_t Value) {
  // The colour is logged as an int next to its index, and the palette is changed only after the
  // log entry, so an injected failure leaves it as it was.
  Record("SetColorPalette(" + Args({Index, static_cast<int>(Value)}) + ")");
  FBook.Palette.at(static_cast<std::size_t>(Index - 1)) = Value;
}

TTabrixFormat TRecordingWorkbook::GetFormatList(int index) {
  // Any index outside the list falls back to format 0. On a fresh book, for example, both -1 and
  // 21 return Formats[0].
  if (index < 0 || index >= static_cast<int>(FBook.Formats.size())) index = 0;
  return FBook.Formats[static_cast<std::size_t>(index)];
}

void TRecordingWorkbook::SetShowGridLines(bool Value) {
  FBook.ActiveSheet().ShowGridLines = Value;
}

// Reads back whatever SetPrintOptions last stored on the active sheet, or the sheet's default.
int TRecordingWorkbook::PrintOptions() {
  return FBook.ActiveSheet().PrintOptions;
}

void TRecordingWorkbook::SetPrintScale(int Value) {
  FBook.ActiveSheet().PrintScale = Value;
}

void TRecordingWorkbook::SetPrintOptions(int Value) {
  FBook.ActiveSheet().PrintOptions = Value;
}

void TRecordingWorkbook::SetOutlineSummaryColsRightOfDetail(bool Value) {
  FBook.ActiveSheet().SummaryColsRight = Value;
}

void TRecordingWorkbook::SetOutlineSummaryRowsBelowDetail(bool Value) {
  FBook.ActiveSheet().SummaryRowsBelow = Value;
}

void TRecordingWorkbook::Connect() {
  // Connect and Disconnect only log themselves, so tests can check their order relative to the
  // other calls.
  Record("Connect");
}

void TRecordingWorkbook::Disconnect() {
  Record("Disconnect");
}

void TRecordingWorkbook::OpenFile(const std::string& FileName) {
  Record("OpenFile(" + FileName + ")");
  // Ignores the file on disk. The sheets are rebuilt from FileSheets by name only, so an empty
  // FileSheets leaves no sheet and the next ActiveSheet() throws.
  FBook.Sheets.clear();
  for (const std::u16string& name : FBook.FileSheets) FBook.Sheets.push_back(NamedSheet(name));
  FBook.Active = 1;
}

void TRecordingWorkbook::NewFile(int SheetCount) {
  Record("NewFile(" + Args({SheetCount}) + ")");
  FBook.Sheets.clear();
  // A count of zero or below still yields one sheet. Each sheet copies the NewSheet template and
  // is renamed, so NewFile(3) gives "Sheet1", "Sheet2" and "Sheet3" with Active set to 1.
  for (int sheet = 1; sheet <= std::max(SheetCount, 1); ++sheet) {
    FBook.Sheets.push_back(FBook.NewSheet);
    FBook.Sheets.back().Name = u"Sheet" + base::Utf8ToUtf16(std::to_string(sheet));
  }
  FBook.Active = 1;
}

void TRecordingWorkbook::CloseFile() {
  Record("CloseFile");
}

void TRecordingWorkbook::InsertAndCopySheets(int CopyFrom, int InsertBefore, int SheetCount) {
  // CopyFrom is only logged. Blank sheets named "New" are inserted at 1-based position
  // InsertBefore, so on a book holding one sheet, (1, 1, 2) gives "New", "New", "Sheet1". Active
  // is not adjusted, so it may now name a different sheet.
  Record("InsertAndCopySheets(" + Args({CopyFrom, InsertBefore, SheetCount}) + ")");
  for (int added = 0; added < SheetCount; ++added)
    FBook.Sheets.insert(FBook.Sheets.begin() + InsertBefore - 1, NamedSheet(u"New"));
}

void TRecordingWorkbook::ClearSheet() {
  Record("ClearSheet");
  // Replaces the whole sheet (cells, sizes, hidden lines, print settings) and keeps only its name.
  // Cleared then shows the call reached this sheet.
  FBook.ActiveSheet() = NamedSheet(FBook.ActiveSheet().Name);
  FBook.ActiveSheet().Cleared = true;
}

int TRecordingWorkbook::SheetCount() {
  return static_cast<int>(FBook.Sheets.size());
}

void TRecordingWorkbook::SelectSheet(int SheetNo) {
  Record("SelectSheet(" + Args({SheetNo}) + ")");
  // Selected is kept apart from Active, so selecting a sheet does not redirect any writes.
  FBook.Selected = SheetNo;
}

// Refuses to overwrite a file, as the engine's workbook does unless told otherwise.
void TRecordingWorkbook::Save(bool, const std::string& FileName,
                              const engine::facade::TOnGetFileNameEvent&,
                              const engine::facade::TOnGetOutStreamEvent&, base::TByteStream*) {
  // Logging first means an injected failure throws before the existence check. An existing file
  // always throws, so the exporter has to clear the name before calling Save. The file gets
  // placeholder text rather than a workbook, and SavedFile is set only when writing goes ahead.
  Record("Save(" + FileName + ")");
  if (std::filesystem::exists(FileName)) throw base::Exception("file exists: " + FileName);
  std::ofstream(FileName) << "saved by the recording workbook";
  FBook.SavedFile = FileName;
}

void TRecordingWorkbook::InsertAndCopyRows(int FirstRow, int LastRow, int DestRow, int aCount,
                                           bool OnlyFormulas) {
  // Rows and columns are not moved here. Only the logged call, with OnlyFormulas shown as 0 or 1,
  // records what the exporter asked for.
  Record("InsertAndCopyRows(" + Args({FirstRow, LastRow, DestRow, aCount, OnlyFormulas}) + ")");
}

void TRecordingWorkbook::InsertAndCopyCols(int FirstCol, int LastCol, int DestCol, int aCount,
                                           bool OnlyFormulas) {
  Record("InsertAndCopyCols(" + Args({FirstCol, LastCol, DestCol, aCount, OnlyFormulas}) + ")");
}

void TRecordingWorkbook::AddRange(engine::formulas::TXlsNamedRange& NamedRange) {
  Record("AddRange");
  // Keeps a copy of each range in call order, with duplicates allowed.
  FBook.Names.push_back(NamedRange);
}

engine::facade::BooleanArray TRecordingWorkbook::GetUsedPaletteColors() {
  Record("GetUsedPaletteColors");
  // Returns whatever the test put in UsedColors, whatever cells have been written.
  return FBook.UsedColors;
}

int TRecordingWorkbook::AddFormat(const TTabrixFormat& Fmt) {
  // Returns the first equal entry when there is one and appends otherwise. On a fresh book, for
  // example, a new format gets 21 and the same format passed again gets 21 again.
  auto found = std::find(FBook.Formats.begin(), FBook.Formats.end(), Fmt);
  if (found != FBook.Formats.end()) return static_cast<int>(found - FBook.Formats.begin());
  FBook.Formats.push_back(Fmt);
  return static_cast<int>(FBook.Formats.size()) - 1;
}

void TRecordingWorkbook::MergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) {
  // Only logged; no cell is marked as merged.
  Record("MergeCells(" + Args({FirstRow, FirstCol, LastRow, LastCol}) + ")");
}

void TRecordingWorkbook::SetRowOutlineLevel(int FirstRow, int LastRow, int Level) {
  // An empty range, for example rows 5 to 4, is neither logged nor checked for an injected
  // failure.
  if (LastRow >= FirstRow) Record("SetRowOutlineLevel(" + Args({FirstRow, LastRow, Level}) + ")");
}

// This member and all below it throw through Unexpected, so any export path that reaches one fails
// with the member's name.
base::TVariant TRecordingWorkbook::GetCellValue(int, int) {
  Unexpected("GetCellValue");
}
engine::records::TXlsCellValue TRecordingWorkbook::GetCellValueX(int, int) {
  Unexpected("GetCellValueX");
}
void TRecordingWorkbook::SetCellValueX(int, int, const engine::records::TXlsCellValue&) {
  Unexpected("SetCellValueX");
}
std::u16string TRecordingWorkbook::GetCellFormula(int, int) {
  Unexpected("GetCellFormula");
}
int TRecordingWorkbook::GetCommentsCount(int) {
  Unexpected("GetCommentsCount");
}
std::u16string TRecordingWorkbook::GetCommentText(int, int) {
  Unexpected("GetCommentText");
}
int TRecordingWorkbook::GetCommentColumn(int, int) {
  Unexpected("GetCommentColumn");
}
std::u16string TRecordingWorkbook::GetPictureName(int, int) {
  Unexpected("GetPictureName");
}
int TRecordingWorkbook::GetPicturesCount(int) {
  Unexpected("GetPicturesCount");
}
int TRecordingWorkbook::GetExcelNameCount() {
  Unexpected("GetExcelNameCount");
}
std::u16string TRecordingWorkbook::GetRangeName(int) {
  Unexpected("GetRangeName");
}
int TRecordingWorkbook::GetRangeR1(int) {
  Unexpected("GetRangeR1");
}
int TRecordingWorkbook::GetRangeR2(int) {
  Unexpected("GetRangeR2");
}
int TRecordingWorkbook::GetRangeC1(int) {
  Unexpected("GetRangeC1");
}
int TRecordingWorkbook::GetRangeC2(int) {
  Unexpected("GetRangeC2");
}
void TRecordingWorkbook::SetRangeR1(int, int) {
  Unexpected("SetRangeR1");
}
void TRecordingWorkbook::SetRangeR2(int, int) {
  Unexpected("SetRangeR2");
}
void TRecordingWorkbook::SetRangeC1(int, int) {
  Unexpected("SetRangeC1");
}
void TRecordingWorkbook::SetRangeC2(int, int) {
  Unexpected("SetRangeC2");
}
int TRecordingWorkbook::GetRangeSheet(int) {
  Unexpected("GetRangeSheet");
}
std::u16string TRecordingWorkbook::ActiveSheetCodeName() {
  Unexpected("ActiveSheetCodeName");
}
void TRecordingWorkbook::SetActiveSheetCodeName(const std::u16string&) {
  Unexpected("SetActiveSheetCodeName");
}
engine::facade::TXlsSheetVisible TRecordingWorkbook::ActiveSheetVisible() {
  Unexpected("ActiveSheetVisible");
}
void TRecordingWorkbook::SetActiveSheetVisible(engine::facade::TXlsSheetVisible) {
  Unexpected("SetActiveSheetVisible");
}
// The size and hidden-state getters are unsupported while their setters are stored, so an export
// has to write layout without reading it back.
int TRecordingWorkbook::GetColumnWidth(int) {
  Unexpected("GetColumnWidth");
}
int TRecordingWorkbook::GetColumnWidthHiddenIsZero(int) {
  Unexpected("GetColumnWidthHiddenIsZero");
}
int TRecordingWorkbook::GetRowHeight(int) {
  Unexpected("GetRowHeight");
}
int TRecordingWorkbook::GetRowHeightHiddenIsZero(int) {
  Unexpected("GetRowHeightHiddenIsZero");
}
bool TRecordingWorkbook::GetRowHidden(int) {
  Unexpected("GetRowHidden");
}
bool TRecordingWorkbook::GetColumnHidden(int) {
  Unexpected("GetColumnHidden");
}
int TRecordingWorkbook::DefaultColWidth() {
  Unexpected("DefaultColWidth");
}
int TRecordingWorkbook::DefaultRowHeight() {
  Unexpected("DefaultRowHeight");
}
bool TRecordingWorkbook::GetAutoRowHeight(int) {
  Unexpected("GetAutoRowHeight");
}
void TRecordingWorkbook::SetAutoRowHeight(int, bool) {
  Unexpected("SetAutoRowHeight");
}
void TRecordingWorkbook::SetColumnFormat(int, int) {
  Unexpected("SetColumnFormat");
}
void TRecordingWorkbook::SetRowFormat(int, int) {
  Unexpected("SetRowFormat");
}
engine::records::TTabrixFont TRecordingWorkbook::GetFontList(int) {
  Unexpected("GetFontList");
}
void TRecordingWorkbook::SetFontList(int, const engine::records::TTabrixFont&) {
  Unexpected("SetFontList");
}
// The format list changes only through AddFormat, which keeps the index of each format stable once
// returned.
void TRecordingWorkbook::SetFormatList(int, const engine::records::TTabrixFormat&) {
  Unexpected("SetFormatList");
}
std::u16string TRecordingWorkbook::PageFooter() {
  Unexpected("PageFooter");
}
std::u16string TRecordingWorkbook::PageHeader() {
  Unexpected("PageHeader");
}
void TRecordingWorkbook::SetPageFooter(const std::u16string&) {
  Unexpected("SetPageFooter");
}
void TRecordingWorkbook::SetPageHeader(const std::u16string&) {
  Unexpected("SetPageHeader");
}
// Only the setter for grid lines is supported, so the export has to set this without reading it
// first.
bool TRecordingWorkbook::ShowGridLines() {
  Unexpected("ShowGridLines");
}
bool TRecordingWorkbook::ShowGridHeaders() {
  Unexpected("ShowGridHeaders");
}
void TRecordingWorkbook::SetShowGridHeaders(bool) {
  Unexpected("SetShowGridHeaders");
}
bool TRecordingWorkbook::PrintGridLines() {
  Unexpected("PrintGridLines");
}
void TRecordingWorkbook::SetPrintGridLines(bool) {
  Unexpected("SetPrintGridLines");
}
int TRecordingWorkbook::SheetZoom() {
  Unexpected("SheetZoom");
}
void TRecordingWorkbook::SetSheetZoom(int) {
  Unexpected("SetSheetZoom");
}
engine::records::TXlsMargins TRecordingWorkbook::Margins() {
  Unexpected("Margins");
}
void TRecordingWorkbook::SetMargins(const engine::records::TXlsMargins&) {
  Unexpected("SetMargins");
}
int TRecordingWorkbook::PrintNumberOfHorizontalPages() {
  Unexpected("PrintNumberOfHorizontalPages");
}
int TRecordingWorkbook::PrintNumberOfVerticalPages() {
  Unexpected("PrintNumberOfVerticalPages");
}
// PrintOptions can be read back but the print scale cannot, so an export may set the scale only
// without first reading it.
int TRecordingWorkbook::PrintScale() {
  Unexpected("PrintScale");
}
bool TRecordingWorkbook::PrintToFit() {
  Unexpected("PrintToFit");
}
void TRecordingWorkbook::SetPrintNumberOfHorizontalPages(int) {
  Unexpected("SetPrintNumberOfHorizontalPages");
}
void TRecordingWorkbook::SetPrintNumberOfVerticalPages(int) {
  Unexpected("SetPrintNumberOfVerticalPages");
}
void TRecordingWorkbook::SetPrintToFit(bool) {
  Unexpected("SetPrintToFit");
}
bool TRecordingWorkbook::PrintHCentered() {
  Unexpected("PrintHCentered");
}
bool TRecordingWorkbook::PrintVCentered() {
  Unexpected("PrintVCentered");
}
void TRecordingWorkbook::SetPrintHCentered(bool) {
  Unexpected("SetPrintHCentered");
}
void TRecordingWorkbook::SetPrintVCentered(bool) {
  Unexpected("SetPrintVCentered");
}
int TRecordingWorkbook::PrintCopies() {
  Unexpected("PrintCopies");
}
engine::records::TPrinterDriverSettings TRecordingWorkbook::PrinterDriverSettings() {
  Unexpected("PrinterDriverSettings");
}
int TRecordingWorkbook::PrintPaperSize() {
  Unexpected("PrintPaperSize");
}
int TRecordingWorkbook::PrintXResolution() {
  Unexpected("PrintXResolution");
}
int TRecordingWorkbook::PrintYResolution() {
  Unexpected("PrintYResolution");
}
void TRecordingWorkbook::SetPrintCopies(int) {
  Unexpected("SetPrintCopies");
}
void TRecordingWorkbook::SetPrinterDriverSettings(const engine::records::TPrinterDriverSettings&) {
  Unexpected("SetPrinterDriverSettings");
}
void TRecordingWorkbook::SetPrintPaperSize(int) {
  Unexpected("SetPrintPaperSize");
}
void TRecordingWorkbook::SetPrintXResolution(int) {
  Unexpected("SetPrintXResolution");
}
void TRecordingWorkbook::SetPrintYResolution(int) {
  Unexpected("SetPrintYResolution");
}
bool TRecordingWorkbook::InvalidateFormulas() {
  Unexpected("InvalidateFormulas");
}
void TRecordingWorkbook::SetInvalidateFormulas(bool) {
  Unexpected("SetInvalidateFormulas");
}
bool TRecordingWorkbook::IsXltTemplate() {
  Unexpected("IsXltTemplate");
}
void TRecordingWorkbook::SetIsXltTemplate(bool) {
  Unexpected("SetIsXltTemplate");
}
engine::biff::TXlsCellRange TRecordingWorkbook::GetCellMergedBounds(int, int) {
  Unexpected("GetCellMergedBounds");
}
engine::biff::TXlsCellRange TRecordingWorkbook::GetCellMergedList(int) {
  Unexpected("GetCellMergedList");
}
bool TRecordingWorkbook::Options1904Dates() {
  Unexpected("Options1904Dates");
}
bool TRecordingWorkbook::OptionsR1C1() {
  Unexpected("OptionsR1C1");
}
bool TRecordingWorkbook::OptionsSaveExternalLinkValues() {
  Unexpected("OptionsSaveExternalLinkValues");
}
void TRecordingWorkbook::SetOptions1904Dates(bool) {
  Unexpected("SetOptions1904Dates");
}
void TRecordingWorkbook::SetOptionsR1C1(bool) {
  Unexpected("SetOptionsR1C1");
}
void TRecordingWorkbook::SetOptionsSaveExternalLinkValues(bool) {
  Unexpected("SetOptionsSaveExternalLinkValues");
}
bool TRecordingWorkbook::OptionsPrecisionAsDisplayed() {
  Unexpected("OptionsPrecisionAsDisplayed");
}
void TRecordingWorkbook::SetOptionsPrecisionAsDisplayed(bool) {
  Unexpected("SetOptionsPrecisionAsDisplayed");
}
// The outline summary flags can be set through the supported setters, but reading them back fails
// here.
bool TRecordingWorkbook::OutlineSummaryColsRightOfDetail() {
  Unexpected("OutlineSummaryColsRightOfDetail");
}
bool TRecordingWorkbook::OutlineSummaryRowsBelowDetail() {
  Unexpected("OutlineSummaryRowsBelowDetail");
}
bool TRecordingWorkbook::OutlineAutomaticStyles() {
  Unexpected("OutlineAutomaticStyles");
}
void TRecordingWorkbook::SetOutlineAutomaticStyles(bool) {
  Unexpected("SetOutlineAutomaticStyles");
}
void TRecordingWorkbook::OpenFileAndSearch(const std::string&) {
  Unexpected("OpenFileAndSearch");
}
void TRecordingWorkbook::LoadFromStream(base::TByteStream&) {
  Unexpected("LoadFromStream");
}
void TRecordingWorkbook::DeleteSheet(int) {
  Unexpected("DeleteSheet");
}
void TRecordingWorkbook::DeleteMarkedRows(const std::u16string&) {
  Unexpected("DeleteMarkedRows");
}
void TRecordingWorkbook::MakePageBreaks(const std::u16string&) {
  Unexpected("MakePageBreaks");
}
void TRecordingWorkbook::InsertHPageBreak(int) {
  Unexpected("InsertHPageBreak");
}
void TRecordingWorkbook::InsertVPageBreak(int) {
  Unexpected("InsertVPageBreak");
}
void TRecordingWorkbook::DeleteHPageBreak(int) {
  Unexpected("DeleteHPageBreak");
}
void TRecordingWorkbook::DeleteVPageBreak(int) {
  Unexpected("DeleteVPageBreak");
}
bool TRecordingWorkbook::HasHPageBreak(int) {
  Unexpected("HasHPageBreak");
}
bool TRecordingWorkbook::HasVPageBreak(int) {
  Unexpected("HasVPageBreak");
}
void TRecordingWorkbook::RefreshPivotTables() {
  Unexpected("RefreshPivotTables");
}
void TRecordingWorkbook::RefreshChartRanges(const engine::formulas::TXlsNamedRange&) {
  Unexpected("RefreshChartRanges");
}
void TRecordingWorkbook::DeleteRows(int, int) {
  Unexpected("DeleteRows");
}
void TRecordingWorkbook::DeleteCols(int, int) {
  Unexpected("DeleteCols");
}
void TRecordingWorkbook::BeginSheet() {
  Unexpected("BeginSheet");
}
void TRecordingWorkbook::EndSheet(int) {
  Unexpected("EndSheet");
}
bool TRecordingWorkbook::CanOptimizeRead() {
  Unexpected("CanOptimizeRead");
}
void TRecordingWorkbook::AssignPicture(int, int, std::span<const std::uint8_t>,
                                       engine::facade::TPictureType) {
  Unexpected("AssignPicture");
}
// Both AssignPicture overloads report the same name, so the message does not tell which one was
// called.
void TRecordingWorkbook::AssignPicture(int, int, std::span<const std::uint8_t>,
                                       engine::facade::TPictureType,
                                       const engine::facade::TPictureProperties&,
                                       engine::facade::TAnchorType) {
  Unexpected("AssignPicture");
}
void TRecordingWorkbook::AssignPictureProperties(int, int,
                                                 const engine::facade::TPictureProperties&,
                                                 engine::facade::TAnchorType) {
  Unexpected("AssignPictureProperties");
}
void TRecordingWorkbook::GetPicture(int, int, std::vector<std::uint8_t>&,
                                    engine::facade::TPictureType&, engine::facade::TCellAnchor&) {
  Unexpected("GetPicture");
}
void TRecordingWorkbook::DeleteImage(int) {
  Unexpected("DeleteImage");
}
void TRecordingWorkbook::ClearImage(int) {
  Unexpected("ClearImage");
}
void TRecordingWorkbook::AddImage(std::span<const std::uint8_t>, engine::facade::TPictureType,
                                  const engine::facade::TPictureProperties&,
                                  engine::facade::TAnchorType) {
  Unexpected("AddImage");
}
void TRecordingWorkbook::AssignComment(int, int, const std::u16string&) {
  Unexpected("AssignComment");
}
void TRecordingWorkbook::SetCellComment(int, int, const std::u16string&,
                                        const engine::facade::TPictureProperties&) {
  Unexpected("SetCellComment");
}
std::u16string TRecordingWorkbook::GetCellComment(int, int) {
  Unexpected("GetCellComment");
}
int TRecordingWorkbook::CellCount(int) {
  Unexpected("CellCount");
}
base::TVariant TRecordingWorkbook::GetCellData(int, int) {
  Unexpected("GetCellData");
}
engine::records::TXlsCellValue TRecordingWorkbook::GetCellDataX(int, int) {
  Unexpected("GetCellDataX");
}
void TRecordingWorkbook::GetCellDataX2(int, int, engine::records::TXlsCellValue&,
                                       engine::strings::TRichString&) {
  Unexpected("GetCellDataX2");
}
void TRecordingWorkbook::AssignCellData(int, int, const base::TVariant&) {
  Unexpected("AssignCellData");
}
void TRecordingWorkbook::AssignCellDataX(int, int, const engine::records::TXlsCellValue&) {
  Unexpected("AssignCellDataX");
}
void TRecordingWorkbook::AssignCellDataX2(int, int, const engine::records::TXlsCellValue&,
                                          const engine::strings::TRichString&) {
  Unexpected("AssignCellDataX2");
}
void TRecordingWorkbook::GetCellValueX2(int, int, engine::records::TXlsCellValue&,
                                        engine::strings::TRichString&) {
  Unexpected("GetCellValueX2");
}
void TRecordingWorkbook::AssignCellValueX2(int, int, const engine::records::TXlsCellValue&,
                                           const engine::strings::TRichString&) {
  Unexpected("AssignCellValueX2");
}
// Only the overload that takes a format is recorded. This one, without a format, stays
// unsupported.
void TRecordingWorkbook::SetCellString(int, int, const std::u16string&, const std::u16string&,
                                       const std::u16string&) {
  Unexpected("SetCellString");
}
int TRecordingWorkbook::MaxRow() {
  Unexpected("MaxRow");
}
int TRecordingWorkbook::MaxCol() {
  Unexpected("MaxCol");
}
bool TRecordingWorkbook::IsEmptyRow(int) {
  Unexpected("IsEmptyRow");
}
void TRecordingWorkbook::SetCellFormulaX(int, int, const std::u16string&) {
  Unexpected("SetCellFormulaX");
}
int TRecordingWorkbook::ColByIndex(int, int) {
  Unexpected("ColByIndex");
}
int TRecordingWorkbook::ColIndexCount(int) {
  Unexpected("ColIndexCount");
}
int TRecordingWorkbook::ColIndex(int, int) {
  Unexpected("ColIndex");
}
void TRecordingWorkbook::SetBounds(int) {
  Unexpected("SetBounds");
}
int TRecordingWorkbook::GetFirstColumn() {
  Unexpected("GetFirstColumn");
}
void TRecordingWorkbook::PrepareBlockData(int, int, int, int) {
  Unexpected("PrepareBlockData");
}
void TRecordingWorkbook::AssignBlockData(int, int, const base::TVariant&) {
  Unexpected("AssignBlockData");
}
void TRecordingWorkbook::PasteBlockData() {
  Unexpected("PasteBlockData");
}
bool TRecordingWorkbook::IsWorksheet() {
  Unexpected("IsWorksheet");
}
int TRecordingWorkbook::FontListCount() {
  Unexpected("FontListCount");
}
int TRecordingWorkbook::FormatListCount() {
  Unexpected("FormatListCount");
}
int TRecordingWorkbook::AddFont(const engine::records::TTabrixFont&) {
  Unexpected("AddFont");
}
void TRecordingWorkbook::UnMergeCells(int, int, int, int) {
  Unexpected("UnMergeCells");
}
int TRecordingWorkbook::CellMergedListCount() {
  Unexpected("CellMergedListCount");
}
void TRecordingWorkbook::CopyToClipboard() {
  Unexpected("CopyToClipboard");
}
// Both clipboard overloads report "CopyToClipboard" under one name.
void TRecordingWorkbook::CopyToClipboard(const engine::biff::TXlsCellRange&) {
  Unexpected("CopyToClipboard");
}
void TRecordingWorkbook::PasteFromClipboard(int, int) {
  Unexpected("PasteFromClipboard");
}
void TRecordingWorkbook::ParseComments() {
  Unexpected("ParseComments");
}
int TRecordingWorkbook::HyperLinkCount() {
  Unexpected("HyperLinkCount");
}
engine::facade::THyperLink TRecordingWorkbook::GetHyperLink(int) {
  Unexpected("GetHyperLink");
}
void TRecordingWorkbook::SetHyperLink(int, const engine::facade::THyperLink&) {
  Unexpected("SetHyperLink");
}
engine::biff::TXlsCellRange TRecordingWorkbook::GetHyperLinkCellRange(int) {
  Unexpected("GetHyperLinkCellRange");
}
void TRecordingWorkbook::SetHyperLinkCellRange(int, const engine::biff::TXlsCellRange&) {
  Unexpected("SetHyperLinkCellRange");
}
void TRecordingWorkbook::AddHyperLink(const engine::biff::TXlsCellRange&,
                                      const engine::facade::THyperLink&) {
  Unexpected("AddHyperLink");
}
void TRecordingWorkbook::DeleteHyperLink(int) {
  Unexpected("DeleteHyperLink");
}
int TRecordingWorkbook::GetRowOutlineLevel(int) {
  Unexpected("GetRowOutlineLevel");
}
int TRecordingWorkbook::GetColOutlineLevel(int) {
  Unexpected("GetColOutlineLevel");
}
void TRecordingWorkbook::SetColOutlineLevel(int, int, int) {
  Unexpected("SetColOutlineLevel");
}
void TRecordingWorkbook::FreezePanes(int, int) {
  Unexpected("FreezePanes");
}
void TRecordingWorkbook::GetFrozenPanes(int&, int&) {
  Unexpected("GetFrozenPanes");
}
void TRecordingWorkbook::SplitWindow(int, int) {
  Unexpected("SplitWindow");
}
void TRecordingWorkbook::GetSplitWindow(int&, int&) {
  Unexpected("GetSplitWindow");
}
void TRecordingWorkbook::AutofitRow(int, int, bool, double) {
  Unexpected("AutofitRow");
}
void TRecordingWorkbook::AutofitCol(int, int, double) {
  Unexpected("AutofitCol");
}
void TRecordingWorkbook::AutofitRowsOnWorkbook(bool, double) {
  Unexpected("AutofitRowsOnWorkbook");
}
void TRecordingWorkbook::SetAutoFilter(int, int, int) {
  Unexpected("SetAutoFilter");
}
void TRecordingWorkbook::RemoveAutoFilter() {
  Unexpected("RemoveAutoFilter");
}
bool TRecordingWorkbook::HasAutoFilter() {
  Unexpected("HasAutoFilter");
}
// Both HasAutoFilter overloads share one name, and no auto-filter member is supported.
bool TRecordingWorkbook::HasAutoFilter(int, int) {
  Unexpected("HasAutoFilter");
}
engine::biff::TXlsCellRange TRecordingWorkbook::GetAutoFilterRange() {
  Unexpected("GetAutoFilterRange");
}

}  // namespace export_testing
