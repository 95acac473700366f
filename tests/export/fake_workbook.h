// A workbook that records what the export asks of it and keeps just enough state to answer:
// sheets with their cells, sizes and settings, the format list (entry 15 shaped like the
// template's default cell format), the palette and the defined names. Its state lives in a
// TFakeBook the test owns, so it can be inspected after the export has freed the workbook.
// Operations the export never uses fail the test with "unexpected call".
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/facade/excel_file.h"

namespace export_testing {

// One cell as the export's setters left it. Which members carry data depends on Kind, so a test
// should check Kind before reading Text or Value.
struct TFakeCell {
  enum class TKind { String, Value, Formula };
  // Defaults to Value. Per the member comments, SetCellString and SetCellFormula go with the
  // String and Formula kinds, and SetCellValue goes with Value.
  TKind Kind = TKind::Value;
  std::u16string Text;                // typed text (String) or formula text (Formula)
  base::TVariant Value;               // Value
  engine::records::TTabrixFormat Fm;  // the format SetCellString was given
  // Starts at -1, which can never index Formats. A test can therefore tell a cell whose format
  // index was never stored from one set to format 0.
  int XF = -1;
};

// Everything the export can change on one worksheet, kept in plain containers so tests can compare
// exact positions. A map or set holds only keys the export wrote, so an empty one means nothing of
// that kind was set.
struct TFakeSheet {
  std::u16string Name;
  // Pairs order row first, so iterating Cells runs row by row, left to right within each row.
  std::map<std::pair<int, int>, TFakeCell> Cells;  // (row, column), 1-based
  // Keyed by the 1-based sheet row. begin() is the lowest row written, which the tests use to see
  // where the grid started; for example, with XlsStartRow 5 it is 5.
  std::map<int, int> RowHeights;
  // Keyed by the 1-based sheet column. begin() is the leftmost column written.
  std::map<int, int> ColumnWidths;
  // Sets, so hiding the same row or column twice is held once.
  std::set<int> HiddenRows;
  std::set<int> HiddenColumns;
  // Format indexes into Formats, per row and per column.
  std::map<int, int> RowFormats;
  std::map<int, int> ColumnFormats;
  // Print scale in percent, starting at 100.
  int PrintScale = 100;
  int PrintOptions = 4;
  // Starts false, so reading true proves the export turned grid lines on.
  bool ShowGridLines = false;
  // Both outline flags start true, so a false value shows the export turned them off.
  bool SummaryRowsBelow = true;
  bool SummaryColsRight = true;
  // Becomes true once ClearSheet has run on this sheet.
  bool Cleared = false;

  // Read-only lookup by (row, column). The tests compare the result with nullptr to see that a
  // position was written, which the workbook's CellAt cannot signal because it returns a
  // reference.
  const TFakeCell* Cell(int ARow, int ACol) const;
};

// State shared by every workbook one test makes. It survives across exports within a test, so a
// looping test resets Calls, FileSheets, FailingCalls and the file on disk itself before each
// case.
struct TFakeBook {
  // Operations that shape the workbook, in order, with their arguments.
  std::vector<std::string> Calls;
  // The current workbook's sheets. Active counts from 1, so the active sheet is Sheets[Active -
  // 1], as the tests read it.
  std::vector<TFakeSheet> Sheets;
  // What every sheet of a new workbook starts as (formats of rows, columns and cells).
  TFakeSheet NewSheet;
  int Active = 0;
  int Selected = 0;
  // Entry 15 is the template default, so after construction the list holds at least 16 formats and
  // GetFormatList(15) has something to return.
  std::vector<engine::records::TTabrixFormat> Formats;
  // Fifty-six colours, the size of the classic Excel palette. Zero-filled by the braces until
  // something writes an entry.
  std::array<std::uint32_t, 56> Palette{};
  // What GetUsedPaletteColors hands back to the export.
  engine::facade::BooleanArray UsedColors;
  // Named ranges gathered from AddRange.
  std::vector<engine::formulas::TXlsNamedRange> Names;
  // What OpenFile finds in an existing file: its sheet names.
  std::vector<std::u16string> FileSheets{u"Sheet1"};
  // The name the last save went to. A test compares it with the target to show the save wrote the
  // final path and not a side file.
  std::string SavedFile;
  // A call whose name is here raises "injected failure" (CloseFile and Disconnect included).
  std::set<std::string> FailingCalls;
  // Made and Freed count construction and destruction of recording workbooks. Made staying 0 shows
  // the export never got as far as making one; equal counts show every workbook it made was freed.
  int Made = 0;
  int Freed = 0;

  TFakeBook();
  TFakeSheet& ActiveSheet();
  // Whether a call was recorded, written out with its arguments as in Calls, for example
  // "NewFile(1)" or "OpenFile(" plus the file name plus ")".
  bool Called(const std::string& ACall) const;
  // The calls whose text starts with APrefix.
  std::vector<std::string> CallsStartingWith(const std::string& APrefix) const;
};

// The template's default cell format as it reads back: Arial 10 pt in the automatic colour,
// General, locked, bottom-aligned, no borders, no fill.
engine::records::TTabrixFormat TemplateDefaultFormat();

// Stands in for the real engine during an export. Shaping calls are written to FBook.Calls and
// applied to FBook's sheets, and a call whose name is in FailingCalls throws instead of
// completing.
class TRecordingWorkbook : public engine::facade::TExcelFile {
 public:
  // Counts itself in Made when built, so Made minus Freed is the number of recording workbooks
  // still alive.
  explicit TRecordingWorkbook(TFakeBook& ABook) : FBook(ABook) { ++FBook.Made; }
  // Counted even when the export frees the workbook during a failure, which is how tests check
  // that no workbook is leaked.
  ~TRecordingWorkbook() override { ++FBook.Freed; }

  // Stores a Value cell at a 1-based position of the active sheet.
  void SetCellValue(int aRow, int aCol, const base::TVariant& Value) override;
  // Stores a Formula cell whose Text is the formula text.
  void SetCellFormula(int aRow, int aCol, const std::u16string& Value) override;
  // Answers with FBook.Active, counting from 1.
  int ActiveSheet() override;
  void SetActiveSheet(int Value) override;
  std::u16string ActiveSheetName() override;
  // Renames the active sheet. With an existing sheet matched case-insensitively, the tests expect
  // the requested spelling to replace the old one.
  void SetActiveSheetName(const std::u16string& Value) override;
  void SetColumnWidth(int aCol, int Value) override;
  // Lands in the active sheet's RowHeights. Tests read begin() to find the grid's first sheet row.
  void SetRowHeight(int aRow, int Value) override;
  void SetRowHidden(int aRow, bool Value) override;
  void SetColumnHidden(int aCol, bool Value) override;
  int GetColumnFormat(int aCol) override;
  int GetRowFormat(int aRow) override;
  int GetCellFormat(int aRow, int aCol) override;
  void SetCellFormat(int aRow, int aCol, int Value) override;
  std::uint32_t GetColorPalette(engine::facade::TColorPaletteRange Index) override;
  void SetColorPalette(engine::facade::TColorPaletteRange Index, std::uint32_t Value) override;
  // Reads FBook.Formats by index. The export relies on entry 15 for the template's default cell
  // format.
  engine::records::TTabrixFormat GetFormatList(int index) override;
  void SetShowGridLines(bool Value) override;
  int PrintOptions() override;
  void SetPrintScale(int Value) override;
  void SetPrintOptions(int Value) override;
  void SetOutlineSummaryColsRightOfDetail(bool Value) override;
  void SetOutlineSummaryRowsBelowDetail(bool Value) override;
  // The tests expect this as the very first call of an export.
  void Connect() override;
  // Disconnect and CloseFile are the last two calls even after a failure. Either can be made to
  // throw through FailingCalls.
  void Disconnect() override;
  // The sheets found come from FileSheets, in that order.
  void OpenFile(const std::string& FileName) override;
  // Recorded with its count, for example "NewFile(1)" for the one-sheet export.
  void NewFile(int SheetCount) override;
  void CloseFile() override;
  // Recorded with all three arguments, for example "InsertAndCopySheets(-1,3,1)" to add one sheet
  // before position 3.
  void InsertAndCopySheets(int CopyFrom, int InsertBefore, int SheetCount) override;
  // Marks the active sheet Cleared and is recorded as "ClearSheet".
  void ClearSheet() override;
  int SheetCount() override;
  // Recorded with its number, for example "SelectSheet(1)" just before the save.
  void SelectSheet(int SheetNo) override;
  // Recorded as "Save(" plus the file name plus ")", with the name kept in SavedFile. The tests
  // then expect the file to contain "saved by the recording workbook".
  void Save(bool AutoClose, const std::string& FileName,
            const engine::facade::TOnGetFileNameEvent& OnGetFileName,
            const engine::facade::TOnGetOutStreamEvent& OnGetOutStream,
            base::TByteStream* DataStream) override;
  // Recorded with OnlyFormulas written as 1 or 0, for example
  // "InsertAndCopyRows(65536,65536,4,6,1)". InsertAndCopyCols is recorded the same way.
  void InsertAndCopyRows(int FirstRow, int LastRow, int DestRow, int aCount,
                         bool OnlyFormulas) override;
  void InsertAndCopyCols(int FirstCol, int LastCol, int DestCol, int aCount,
                         bool OnlyFormulas) override;
  void AddRange(engine::formulas::TXlsNamedRange& NamedRange) override;
  // The overload the export writes text through. It keeps Text and the format Fm in a String cell,
  // and FailingCalls can make it throw mid-export.
  void SetCellString(int aRow, int aCol, const std::u16string& Text,
                     const engine::records::TTabrixFormat& Fm, const std::u16string& DateFormat,
                     const std::u16string& TimeFormat) override;
  engine::facade::BooleanArray GetUsedPaletteColors() override;
  // Returns an index into FBook.Formats, usable later with SetCellFormat or GetFormatList.
  int AddFormat(const engine::records::TTabrixFormat& Fmt) override;
  void MergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) override;
  void SetRowOutlineLevel(int FirstRow, int LastRow, int Level) override;

  // Never used by the export.
  base::TVariant GetCellValue(int aRow, int aCol) override;
  engine::records::TXlsCellValue GetCellValueX(int aRow, int aCol) override;
  void SetCellValueX(int aRow, int aCol, const engine::records::TXlsCellValue& Value) override;
  std::u16string GetCellFormula(int aRow, int aCol) override;
  int GetCommentsCount(int Row) override;
  std::u16string GetCommentText(int Row, int aPos) override;
  int GetCommentColumn(int Row, int aPos) override;
  std::u16string GetPictureName(int Row, int aPos) override;
  int GetPicturesCount(int Row) override;
  int GetExcelNameCount() override;
  std::u16string GetRangeName(int index) override;
  int GetRangeR1(int index) override;
  int GetRangeR2(int index) override;
  int GetRangeC1(int index) override;
  int GetRangeC2(int index) override;
  void SetRangeR1(int index, int Value) override;
  void SetRangeR2(int index, int Value) override;
  void SetRangeC1(int index, int Value) override;
  void SetRangeC2(int index, int Value) override;
  int GetRangeSheet(int index) override;
  std::u16string ActiveSheetCodeName() override;
  void SetActiveSheetCodeName(const std::u16string& Value) override;
  engine::facade::TXlsSheetVisible ActiveSheetVisible() override;
  void SetActiveSheetVisible(engine::facade::TXlsSheetVisible Value) override;
  int GetColumnWidth(int aCol) override;
  int GetColumnWidthHiddenIsZero(int aCol) override;
  int GetRowHeight(int aRow) override;
  int GetRowHeightHiddenIsZero(int aRow) override;
  bool GetRowHidden(int aRow) override;
  bool GetColumnHidden(int aCol) override;
  int DefaultColWidth() override;
  int DefaultRowHeight() override;
  bool GetAutoRowHeight(int Row) override;
  void SetAutoRowHeight(int Row, bool Value) override;
  void SetColumnFormat(int aCol, int Value) override;
  void SetRowFormat(int aRow, int Value) override;
  engine::records::TTabrixFont GetFontList(int index) override;
  void SetFontList(int index, const engine::records::TTabrixFont& Value) override;
  void SetFormatList(int index, const engine::records::TTabrixFormat& Value) override;
  std::u16string PageFooter() override;
  std::u16string PageHeader() override;
  void SetPageFooter(const std::u16string& Value) override;
  void SetPageHeader(const std::u16string& Value) override;
  bool ShowGridLines() override;
  bool ShowGridHeaders() override;
  void SetShowGridHeaders(bool Value) override;
  bool PrintGridLines() override;
  void SetPrintGridLines(bool Value) override;
  int SheetZoom() override;
  void SetSheetZoom(int Value) override;
  engine::records::TXlsMargins Margins() override;
  void SetMargins(const engine::records::TXlsMargins& Value) override;
  int PrintNumberOfHorizontalPages() override;
  int PrintNumberOfVerticalPages() override;
  int PrintScale() override;
  bool PrintToFit() override;
  void SetPrintNumberOfHorizontalPages(int Value) override;
  void SetPrintNumberOfVerticalPages(int Value) override;
  void SetPrintToFit(bool Value) override;
  bool PrintHCentered() override;
  bool PrintVCentered() override;
  void SetPrintHCentered(bool Value) override;
  void SetPrintVCentered(bool Value) override;
  int PrintCopies() override;
  engine::records::TPrinterDriverSettings PrinterDriverSettings() override;
  int PrintPaperSize() override;
  int PrintXResolution() override;
  int PrintYResolution() override;
  void SetPrintCopies(int Value) override;
  void SetPrinterDriverSettings(const engine::records::TPrinterDriverSettings& Value) override;
  void SetPrintPaperSize(int Value) override;
  void SetPrintXResolution(int Value) override;
  void SetPrintYResolution(int Value) override;
  bool InvalidateFormulas() override;
  void SetInvalidateFormulas(bool Value) override;
  bool IsXltTemplate() override;
  void SetIsXltTemplate(bool Value) override;
  engine::biff::TXlsCellRange GetCellMergedBounds(int aRow, int aCol) override;
  engine::biff::TXlsCellRange GetCellMergedList(int index) override;
  bool Options1904Dates() override;
  bool OptionsR1C1() override;
  bool OptionsSaveExternalLinkValues() override;
  void SetOptions1904Dates(bool Value) override;
  void SetOptionsR1C1(bool Value) override;
  void SetOptionsSaveExternalLinkValues(bool Value) override;
  bool OptionsPrecisionAsDisplayed() override;
  void SetOptionsPrecisionAsDisplayed(bool Value) override;
  bool OutlineSummaryColsRightOfDetail() override;
  bool OutlineSummaryRowsBelowDetail() override;
  bool OutlineAutomaticStyles() override;
  void SetOutlineAutomaticStyles(bool Value) override;
  void OpenFileAndSearch(const std::string& FileName) override;
  void LoadFromStream(base::TByteStream& Stream) override;
  void DeleteSheet(int aSheetCount) override;
  void DeleteMarkedRows(const std::u16string& Mark) override;
  void MakePageBreaks(const std::u16string& Mark) override;
  void InsertHPageBreak(int aRow) override;
  void InsertVPageBreak(int aCol) override;
  void DeleteHPageBreak(int aRow) override;
  void DeleteVPageBreak(int aCol) override;
  bool HasHPageBreak(int aRow) override;
  bool HasVPageBreak(int aCol) override;
  void RefreshPivotTables() override;
  void RefreshChartRanges(const engine::formulas::TXlsNamedRange& VarRange) override;
  void DeleteRows(int aRow, int aCount) override;
  void DeleteCols(int aCol, int aCount) override;
  void BeginSheet() override;
  void EndSheet(int RowOffset) override;
  bool CanOptimizeRead() override;
  void AssignPicture(int Row, int aPos, std::span<const std::uint8_t> Pic,
                     engine::facade::TPictureType PicType) override;
  void AssignPicture(int Row, int aPos, std::span<const std::uint8_t> Pic,
                     engine::facade::TPictureType PicType,
                     const engine::facade::TPictureProperties& Props,
                     engine::facade::TAnchorType Anchor) override;
  void AssignPictureProperties(int Row, int aPos, const engine::facade::TPictureProperties& Props,
                               engine::facade::TAnchorType Anchor) override;
  void GetPicture(int Row, int aPos, std::vector<std::uint8_t>& Pic,
                  engine::facade::TPictureType& PicType,
                  engine::facade::TCellAnchor& Anchor) override;
  void DeleteImage(int Index) override;
  void ClearImage(int Index) override;
  void AddImage(std::span<const std::uint8_t> Data, engine::facade::TPictureType DataType,
                const engine::facade::TPictureProperties& Properties,
                engine::facade::TAnchorType Anchor) override;
  void AssignComment(int Row, int aPos, const std::u16string& Comment) override;
  void SetCellComment(int Row, int Col, const std::u16string& Value,
                      const engine::facade::TPictureProperties& Properties) override;
  std::u16string GetCellComment(int Row, int Col) override;
  int CellCount(int aRow) override;
  base::TVariant GetCellData(int Row, int Col) override;
  engine::records::TXlsCellValue GetCellDataX(int Row, int Col) override;
  void GetCellDataX2(int Row, int Col, engine::records::TXlsCellValue& Value,
                     engine::strings::TRichString& RichText) override;
  void AssignCellData(int Row, int Col, const base::TVariant& Value) override;
  void AssignCellDataX(int Row, int Col, const engine::records::TXlsCellValue& Value) override;
  void AssignCellDataX2(int Row, int Col, const engine::records::TXlsCellValue& Value,
                        const engine::strings::TRichString& RichText) override;
  void GetCellValueX2(int aRow, int aCol, engine::records::TXlsCellValue& Value,
                      engine::strings::TRichString& RichText) override;
  void AssignCellValueX2(int aRow, int aCol, const engine::records::TXlsCellValue& Value,
                         const engine::strings::TRichString& RichText) override;
  // The overload without a format sits among the unused ones; the export's text goes through the
  // overload that takes Fm.
  void SetCellString(int aRow, int aCol, const std::u16string& Text,
                     const std::u16string& DateFormat, const std::u16string& TimeFormat) override;
  int MaxRow() override;
  int MaxCol() override;
  bool IsEmptyRow(int aRow) override;
  void SetCellFormulaX(int Row, int Col, const std::u16string& Formula) override;
  int ColByIndex(int Row, int ColIndex) override;
  int ColIndexCount(int Row) override;
  int ColIndex(int Row, int Col) override;
  void SetBounds(int aRangePos) override;
  int GetFirstColumn() override;
  void PrepareBlockData(int R1, int C1, int R2, int C2) override;
  void AssignBlockData(int Row, int Col, const base::TVariant& v) override;
  void PasteBlockData() override;
  bool IsWorksheet() override;
  int FontListCount() override;
  int FormatListCount() override;
  int AddFont(const engine::records::TTabrixFont& Fmt) override;
  void UnMergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) override;
  int CellMergedListCount() override;
  void CopyToClipboard() override;
  void CopyToClipboard(const engine::biff::TXlsCellRange& Range) override;
  void PasteFromClipboard(int Row, int Col) override;
  void ParseComments() override;
  int HyperLinkCount() override;
  engine::facade::THyperLink GetHyperLink(int HyperLinkIndex) override;
  void SetHyperLink(int HyperLinkIndex, const engine::facade::THyperLink& Value) override;
  engine::biff::TXlsCellRange GetHyperLinkCellRange(int HyperLinkIndex) override;
  void SetHyperLinkCellRange(int HyperLinkIndex,
                             const engine::biff::TXlsCellRange& CellRange) override;
  void AddHyperLink(const engine::biff::TXlsCellRange& CellRange,
                    const engine::facade::THyperLink& Value) override;
  void DeleteHyperLink(int HyperLinkIndex) override;
  int GetRowOutlineLevel(int aRow) override;
  int GetColOutlineLevel(int aCol) override;
  void SetColOutlineLevel(int FirstCol, int LastCol, int Level) override;
  void FreezePanes(int Row, int Col) override;
  void GetFrozenPanes(int& Row, int& Col) override;
  void SplitWindow(int xOffset, int yOffset) override;
  void GetSplitWindow(int& xOffset, int& yOffset) override;
  void AutofitRow(int Row1, int Row2, bool AutofitNotAutofittingRows, double Adjustment) override;
  void AutofitCol(int Col1, int Col2, double Adjustment) override;
  void AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, double Adjustment) override;
  void SetAutoFilter(int Row, int Col1, int Col2) override;
  void RemoveAutoFilter() override;
  bool HasAutoFilter() override;
  bool HasAutoFilter(int Row, int Col) override;
  // Last of the unused stubs, each failing the test through Unexpected.
  engine::biff::TXlsCellRange GetAutoFilterRange() override;

 private:
  // Appends one formatted call to FBook.Calls. FailingCalls tests expect close and disconnect to
  // be recorded even when they throw.
  void Record(std::string ACall);
  // Declared noreturn, so a stub with a return type needs no return statement after calling it.
  [[noreturn]] static void Unexpected(const char* AName);
  // Yields a writable cell at a 1-based position. Since it returns a reference, it always has a
  // cell to give back.
  TFakeCell& CellAt(int ARow, int ACol);

  // A reference rather than a copy, so the TFakeBook must outlive every workbook made on it. It
  // also means the class cannot be copy-assigned.
  TFakeBook& FBook;
};

}  // namespace export_testing
