// TXLSFile: the workbook interface (TExcelFile) over the engine's in-memory workbook. It opens a
// workbook from the built-in empty workbook, a file or a stream, forwards every operation to
// the active sheet or to the workbook globals with its 1-based numbers made 0-based (and the
// numbers it returns made 1-based again), and saves the workbook as a compound document.
//
// Life cycle: construct, Connect, one of NewFile / OpenFile / OpenFileAndSearch /
// LoadFromStream, any operations and saves, CloseFile, Disconnect. An operation that needs the
// workbook before Connect raises "There is no workbook to work on: Connect was not called"; an
// ActiveSheet outside the sheets makes the next sheet operation raise "The active sheet %d is
// not a sheet of the workbook (1 to %d)".
//
// The worksheet rule: operations on cells, rows, columns and worksheet settings do nothing when
// the active sheet is a chart or another kind of sheet, and their reads give a neutral value
// (-1 for CellFormat and ColumnFormat, 0 for RowFormat, sizes, counts and outline levels, 10
// for DefaultColWidth, 255 for DefaultRowHeight, a setting's value without its record).
//
// Pictures, comments, hyperlinks, the clipboard, auto-filters and autofit raise "%s is not
// supported by this workbook engine": the workbook keeps such records of a file as they were
// read and writes them back, but does not read or make them. The refresh operations and
// CopyToClipboard do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/locale_settings.h"
#include "engine/facade/excel_file.h"
#include "engine/facade/format_memo.h"
#include "engine/formulas/cell_formulas.h"
#include "engine/workbook/workbook.h"

namespace engine::facade {

class TXLSAdapter;

class TXLSFile final : public TExcelFile {
 public:
  // aAdapter (not owned, may be null) is the adapter that made this object: its template store
  // gives the bytes of opened files, its save formats say what Save writes and its base path
  // where OpenFileAndSearch looks. Cell texts are typed with the user's regional settings.
  explicit TXLSFile(TXLSAdapter* aAdapter, bool aAllowOverwritingFiles = false);
  // The same with the regional settings given (texts are typed and the built-in number
  // formats worded with them).
  TXLSFile(TXLSAdapter* aAdapter, bool aAllowOverwritingFiles,
           const base::TXlsLocaleSettings& ASettings);
  ~TXLSFile() override;

  // The workbook Connect made; none before Connect and after Disconnect.
  workbook::TWorkbook* GetTWorkbook() const noexcept { return FWorkbook.get(); }
  bool AllowOverwritingFiles() const noexcept { return FAllowOverwritingFiles; }
  void SetAllowOverwritingFiles(bool AValue) noexcept { FAllowOverwritingFiles = AValue; }
  // A value, formula, row or sheet changed since the workbook was opened: a save asks readers
  // to recalculate the formulas.
  bool IsFileModified() const noexcept { return FIsFileModified; }
  // The compound document of the opened file without its workbook stream: what every save
  // writes the new workbook stream into.
  const std::vector<std::uint8_t>& OtherStreams() const noexcept { return FOtherStreams; }

  // Cells.
  base::TVariant GetCellValue(int aRow, int aCol) override;
  void SetCellValue(int aRow, int aCol, const base::TVariant& Value) override;
  records::TXlsCellValue GetCellValueX(int aRow, int aCol) override;
  void SetCellValueX(int aRow, int aCol, const records::TXlsCellValue& Value) override;
  std::u16string GetCellFormula(int aRow, int aCol) override;
  void SetCellFormula(int aRow, int aCol, const std::u16string& Value) override;

  // Comments and pictures: not supported.
  int GetCommentsCount(int Row) override;
  std::u16string GetCommentText(int Row, int aPos) override;
  int GetCommentColumn(int Row, int aPos) override;
  std::u16string GetPictureName(int Row, int aPos) override;
  int GetPicturesCount(int Row) override;

  // Defined names by 1-based position. The range of a name is that of the first 3-D
  // reference or area of its formula; RangeSheet is the sheet that range lies on (0 for a
  // formula of another shape).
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

  // The active sheet.
  int ActiveSheet() override { return FActiveSheet; }
  void SetActiveSheet(int Value) override { FActiveSheet = Value; }
  std::u16string ActiveSheetName() override;
  void SetActiveSheetName(const std::u16string& Value) override;
  std::u16string ActiveSheetCodeName() override;
  // A code name that any sheet has (compared without regard to the case of a-z) raises "Sheet
  // name already exists: %s".
  void SetActiveSheetCodeName(const std::u16string& Value) override;
  TXlsSheetVisible ActiveSheetVisible() override;
  void SetActiveSheetVisible(TXlsSheetVisible Value) override;

  // Row and column sizes, hiding and formats.
  int GetColumnWidth(int aCol) override;
  int GetColumnWidthHiddenIsZero(int aCol) override;
  int GetRowHeight(int aRow) override;
  int GetRowHeightHiddenIsZero(int aRow) override;
  void SetColumnWidth(int aCol, int Value) override;
  void SetRowHeight(int aRow, int Value) override;
  bool GetRowHidden(int aRow) override;
  // False outside 1..256.
  bool GetColumnHidden(int aCol) override;
  void SetRowHidden(int aRow, bool Value) override;
  // Ignored outside 1..256.
  void SetColumnHidden(int aCol, bool Value) override;
  int DefaultColWidth() override;
  int DefaultRowHeight() override;
  bool GetAutoRowHeight(int Row) override;
  void SetAutoRowHeight(int Row, bool Value) override;
  int GetColumnFormat(int aCol) override;
  int GetRowFormat(int aRow) override;
  void SetColumnFormat(int aCol, int Value) override;
  void SetRowFormat(int aRow, int Value) override;

  int GetCellFormat(int aRow, int aCol) override;
  void SetCellFormat(int aRow, int aCol, int Value) override;

  // Palette, fonts and formats of the workbook.
  std::uint32_t GetColorPalette(TColorPaletteRange Index) override;
  void SetColorPalette(TColorPaletteRange Index, std::uint32_t Value) override;
  records::TTabrixFont GetFontList(int index) override;
  void SetFontList(int index, const records::TTabrixFont& Value) override;
  // An index outside the XF list reads (and replaces) XF 0.
  records::TTabrixFormat GetFormatList(int index) override;
  void SetFormatList(int index, const records::TTabrixFormat& Value) override;

  // Sheet view and print settings. Header, footer, margins, the zoom read, panes and the split
  // work on every kind of sheet, the others on worksheets only.
  std::u16string PageFooter() override;
  std::u16string PageHeader() override;
  void SetPageFooter(const std::u16string& Value) override;
  void SetPageHeader(const std::u16string& Value) override;
  bool ShowGridLines() override;
  void SetShowGridLines(bool Value) override;
  bool ShowGridHeaders() override;
  void SetShowGridHeaders(bool Value) override;
  bool PrintGridLines() override;
  void SetPrintGridLines(bool Value) override;
  int SheetZoom() override;
  void SetSheetZoom(int Value) override;
  records::TXlsMargins Margins() override;
  void SetMargins(const records::TXlsMargins& Value) override;
  int PrintNumberOfHorizontalPages() override;
  int PrintNumberOfVerticalPages() override;
  int PrintScale() override;
  int PrintOptions() override;
  bool PrintToFit() override;
  void SetPrintNumberOfHorizontalPages(int Value) override;
  void SetPrintNumberOfVerticalPages(int Value) override;
  void SetPrintScale(int Value) override;
  void SetPrintOptions(int Value) override;
  void SetPrintToFit(bool Value) override;
  bool PrintHCentered() override;
  bool PrintVCentered() override;
  void SetPrintHCentered(bool Value) override;
  void SetPrintVCentered(bool Value) override;
  int PrintCopies() override;
  records::TPrinterDriverSettings PrinterDriverSettings() override;
  int PrintPaperSize() override;
  int PrintXResolution() override;
  int PrintYResolution() override;
  void SetPrintCopies(int Value) override;
  void SetPrinterDriverSettings(const records::TPrinterDriverSettings& Value) override;
  void SetPrintPaperSize(int Value) override;
  void SetPrintXResolution(int Value) override;
  void SetPrintYResolution(int Value) override;

  bool InvalidateFormulas() override { return FIsFileModified; }
  void SetInvalidateFormulas(bool Value) override { FIsFileModified = Value; }
  bool IsXltTemplate() override;
  void SetIsXltTemplate(bool Value) override;

  biff::TXlsCellRange GetCellMergedBounds(int aRow, int aCol) override;
  biff::TXlsCellRange GetCellMergedList(int index) override;

  // Workbook options; OptionsR1C1 reads the first worksheet and writes every worksheet.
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
  void SetOutlineSummaryColsRightOfDetail(bool Value) override;
  void SetOutlineSummaryRowsBelowDetail(bool Value) override;
  void SetOutlineAutomaticStyles(bool Value) override;

  // Life cycle and sheets.
  void Connect() override;
  void Disconnect() override;
  // With an adapter whose template store is set the bytes come from the store; otherwise the
  // file is read (a missing one raises the file error "The specified file was not found").
  void OpenFile(const std::string& FileName) override;
  // With an adapter (and no store) the file is looked for: an absolute name as it is; else in
  // the adapter's BasePathToOpen when that is not blank; else beside the program. A file not
  // found raises "Can't find the file \"%s\"". Without an adapter, as OpenFile.
  void OpenFileAndSearch(const std::string& FileName) override;
  // The built-in empty workbook with SheetCount worksheets: "Sheet1", then the inserted ones.
  void NewFile(int SheetCount) override;
  void LoadFromStream(base::TByteStream& Stream) override;
  void CloseFile() override {}
  void InsertAndCopySheets(int CopyFrom, int InsertBefore, int SheetCount) override;
  void ClearSheet() override;
  // Deleting all sheets (or more) raises "There are not visible sheets on the file".
  void DeleteSheet(int aSheetCount) override;
  int SheetCount() override;
  void SelectSheet(int SheetNo) override;

  // Marks: the text of the cell in column 1 of a row. Page breaks lie after row aRow (column
  // aCol) and run across the whole sheet.
  void DeleteMarkedRows(const std::u16string& Mark) override;
  void MakePageBreaks(const std::u16string& Mark) override;
  void InsertHPageBreak(int aRow) override;
  void InsertVPageBreak(int aCol) override;
  void DeleteHPageBreak(int aRow) override;
  void DeleteVPageBreak(int aCol) override;
  bool HasHPageBreak(int aRow) override;
  bool HasVPageBreak(int aCol) override;

  void RefreshPivotTables() override {}
  void RefreshChartRanges(const formulas::TXlsNamedRange&) override {}

  // A file is written under a temporary name beside FileName and renamed to it only when
  // complete: a failed save leaves no partial file, and an existing file as it was. Without
  // AllowOverwritingFiles an existing file raises "Can't write to file \"%s\". Check it is not
  // in use by another user" before anything is written; so does a file the system does not let
  // us create or put in place (a read-only folder, a file that may not be replaced). The text
  // formats write nothing.
  void Save(bool AutoClose, const std::string& FileName, const TOnGetFileNameEvent& OnGetFileName,
            const TOnGetOutStreamEvent& OnGetOutStream, base::TByteStream* DataStream) override;

  void InsertAndCopyRows(int FirstRow, int LastRow, int DestRow, int aCount,
                         bool OnlyFormulas) override;
  void InsertAndCopyCols(int FirstCol, int LastCol, int DestCol, int aCount,
                         bool OnlyFormulas) override;
  void DeleteRows(int aRow, int aCount) override;
  void DeleteCols(int aCol, int aCount) override;

  // The sheet's pictures are not indexed (pictures are not supported): nothing to do.
  void BeginSheet() override {}
  void EndSheet(int) override {}
  bool CanOptimizeRead() override { return true; }

  void AddRange(formulas::TXlsNamedRange& NamedRange) override;

  // Pictures and comments: not supported.
  void AssignPicture(int Row, int aPos, std::span<const std::uint8_t> Pic,
                     TPictureType PicType) override;
  void AssignPicture(int Row, int aPos, std::span<const std::uint8_t> Pic, TPictureType PicType,
                     const TPictureProperties& Props, TAnchorType Anchor) override;
  void AssignPictureProperties(int Row, int aPos, const TPictureProperties& Props,
                               TAnchorType Anchor) override;
  void GetPicture(int Row, int aPos, std::vector<std::uint8_t>& Pic, TPictureType& PicType,
                  TCellAnchor& Anchor) override;
  void DeleteImage(int Index) override;
  void ClearImage(int Index) override;
  void AddImage(std::span<const std::uint8_t> Data, TPictureType DataType,
                const TPictureProperties& Properties, TAnchorType Anchor) override;
  void AssignComment(int Row, int aPos, const std::u16string& Comment) override;
  void SetCellComment(int Row, int Col, const std::u16string& Value,
                      const TPictureProperties& Properties) override;
  std::u16string GetCellComment(int Row, int Col) override;

  // Cell reading and block writing: the Data operations count columns from FirstColumn.
  int CellCount(int aRow) override;
  base::TVariant GetCellData(int Row, int Col) override;
  records::TXlsCellValue GetCellDataX(int Row, int Col) override;
  void GetCellDataX2(int Row, int Col, records::TXlsCellValue& Value,
                     strings::TRichString& RichText) override;
  void AssignCellData(int Row, int Col, const base::TVariant& Value) override;
  void AssignCellDataX(int Row, int Col, const records::TXlsCellValue& Value) override;
  void AssignCellDataX2(int Row, int Col, const records::TXlsCellValue& Value,
                        const strings::TRichString& RichText) override;
  void GetCellValueX2(int aRow, int aCol, records::TXlsCellValue& Value,
                      strings::TRichString& RichText) override;
  void AssignCellValueX2(int aRow, int aCol, const records::TXlsCellValue& Value,
                         const strings::TRichString& RichText) override;

  void SetCellString(int aRow, int aCol, const std::u16string& Text,
                     const std::u16string& DateFormat, const std::u16string& TimeFormat) override;
  void SetCellString(int aRow, int aCol, const std::u16string& Text,
                     const records::TTabrixFormat& Fm, const std::u16string& DateFormat,
                     const std::u16string& TimeFormat) override;
  const base::TXlsLocaleSettings* TypingSettings() const override { return &FSettings; }
  void SetCellString(int aRow, int aCol, const std::u16string& Text,
                     const records::TTabrixFormat& Fm, const std::u16string& DateFormat,
                     const std::u16string& TimeFormat, const TTypedText& Typed) override;

  // The number of row entries of the sheet, and the highest column used + 1.
  int MaxRow() override;
  int MaxCol() override;
  bool IsEmptyRow(int aRow) override;
  // As SetCellFormula, without marking the workbook modified.
  void SetCellFormulaX(int Row, int Col, const std::u16string& Formula) override;
  // The cells of a row by their 1-based position in it: the column of the ColIndex-th cell,
  // the number of cells, and the position of the cell in column Col (0 when there is none).
  int ColByIndex(int Row, int ColIndex) override;
  int ColIndexCount(int Row) override;
  int ColIndex(int Row, int Col) override;
  // FirstColumn becomes the first column of the defined name at aRangePos.
  void SetBounds(int aRangePos) override;
  int GetFirstColumn() override { return FFirstColumn + 1; }

  void PrepareBlockData(int, int, int, int) override {}
  void AssignBlockData(int Row, int Col, const base::TVariant& v) override;
  void PasteBlockData() override {}

  bool IsWorksheet() override;

  BooleanArray GetUsedPaletteColors() override;
  int FontListCount() override;
  int FormatListCount() override;
  int AddFormat(const records::TTabrixFormat& Fmt) override;
  int AddFont(const records::TTabrixFont& Fmt) override;

  void MergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) override;
  void UnMergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) override;
  int CellMergedListCount() override;

  void CopyToClipboard() override {}
  void CopyToClipboard(const biff::TXlsCellRange&) override {}
  void PasteFromClipboard(int Row, int Col) override;

  void ParseComments() override;

  // Hyperlinks: not supported.
  int HyperLinkCount() override;
  THyperLink GetHyperLink(int HyperLinkIndex) override;
  void SetHyperLink(int HyperLinkIndex, const THyperLink& Value) override;
  biff::TXlsCellRange GetHyperLinkCellRange(int HyperLinkIndex) override;
  void SetHyperLinkCellRange(int HyperLinkIndex, const biff::TXlsCellRange& CellRange) override;
  void AddHyperLink(const biff::TXlsCellRange& CellRange, const THyperLink& Value) override;
  void DeleteHyperLink(int HyperLinkIndex) override;

  int GetRowOutlineLevel(int aRow) override;
  void SetRowOutlineLevel(int FirstRow, int LastRow, int Level) override;
  int GetColOutlineLevel(int aCol) override;
  void SetColOutlineLevel(int FirstCol, int LastCol, int Level) override;

  void FreezePanes(int Row, int Col) override;
  void GetFrozenPanes(int& Row, int& Col) override;
  void SplitWindow(int xOffset, int yOffset) override;
  void GetSplitWindow(int& xOffset, int& yOffset) override;

  // Autofit and auto-filters: not supported.
  void AutofitRow(int Row1, int Row2, bool AutofitNotAutofittingRows, double Adjustment) override;
  void AutofitCol(int Col1, int Col2, double Adjustment) override;
  void AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, double Adjustment) override;
  void SetAutoFilter(int Row, int Col1, int Col2) override;
  void RemoveAutoFilter() override;
  bool HasAutoFilter() override;
  bool HasAutoFilter(int Row, int Col) override;
  biff::TXlsCellRange GetAutoFilterRange() override;

 private:
  workbook::TWorkbook& Workbook() const;
  workbook::TWorkbookGlobals& Globals() const { return Workbook().Globals(); }
  // The active sheet, checked against the workbook's sheets.
  std::size_t SheetIndex() const;
  workbook::TSheet& Sheet() const;
  // The active sheet when it is a worksheet, else none.
  workbook::TWorkSheet* WorkSheet() const;
  // The settings a read of a worksheet setting sees: the worksheet's, or settings without
  // records (every setting at its default) for another kind of sheet.
  const records::TSheetSettings& WorkSheetSettingsToRead() const;
  formulas::TCellFormulas Formulas(workbook::TWorkSheet& ASheet) const;
  formulas::TNameRecord& Name(int index) const;
  void SetNameSide(int index, std::int64_t (formulas::TNameRecord::*ASetter)(int), int AValue);

  void OpenDocument(base::TByteStream& AStream);
  void WriteDocument(base::TByteStream& AOutput);
  void WriteFile(const std::string& AName);
  bool SavesFormat(TExcelSaveFormatNative AFormat) const;
  void SetCell(int aRow, int aCol, const records::TXlsCellValue& AValue,
               std::span<const strings::TRTFRun> ARuns);
  // Writes Text as Typed says, starting from the format Fm (or the cell's own).
  void WriteTypedText(int aRow, int aCol, const std::u16string& Text, const TTypedText& Typed,
                      const records::TTabrixFormat* Fm);
  // Rows whose cell in column 1 holds the text AMark, from the last up (0-based).
  std::vector<int> MarkedRows(workbook::TWorkSheet& ASheet, const std::u16string& AMark) const;
  [[noreturn]] static void NotSupported(const char* AOperation);

  TXLSAdapter* FAdapter;  // not owned
  int FActiveSheet = 0;
  std::unique_ptr<workbook::TWorkbook> FWorkbook;
  std::vector<std::uint8_t> FOtherStreams;
  int FFirstColumn = 0;  // 0-based
  bool FAllowOverwritingFiles;
  bool FIsFileModified = false;
  base::TXlsLocaleSettings FSettings;
  TFormatMemo FFormatMemo;  // in front of AddFormat and GetFormatList
  // A sheet's settings without records, read for sheets that are not worksheets.
  biff::TBaseRecordList FNoRecords;
  records::TSheetSettings FDefaultSettings;
};

}  // namespace engine::facade
