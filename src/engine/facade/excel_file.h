// TExcelFile: the workbook interface the grid export is written against. An abstract class
// without state: one workbook, one active sheet in it, and cells, rows and columns numbered
// from 1. The operations are declared in their fixed slot order (the numbers in the comments);
// a property's read and write operations hold a slot each. The destructor comes last so that it
// takes no slot before them.
//
// Units: row heights in twips (1/20 point), column widths in 1/256 of the width of a character
// of the default font, colours as 0x00BBGGRR, palette positions 1..56, sheet numbers, rows
// (1..65536) and columns (1..256) from 1. File names are UTF-8 paths; texts are UTF-16.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/locale_settings.h"
#include "base/variant.h"
#include "engine/biff/row_col_record.h"
#include "engine/facade/typed_text.h"
#include "engine/formulas/named_range.h"
#include "engine/records/cell_value.h"
#include "engine/records/setting_records.h"
#include "engine/records/sheet_settings.h"
#include "engine/records/tabrix_format.h"
#include "engine/strings/excel_string.h"
#include "engine/workbook/section_records.h"

namespace engine::facade {

// The kinds of file a save can write, numbered 0..3.
enum class TExcelSaveFormatNative : std::uint8_t {
  snXLS,
  snCSVComma,
  snCSVSemiColon,
  snTabDelimited,
};

class TSetOfExcelSaveFormatNative {
 public:
  constexpr TSetOfExcelSaveFormatNative() noexcept = default;
  constexpr TSetOfExcelSaveFormatNative(
      std::initializer_list<TExcelSaveFormatNative> AFormats) noexcept {
    for (TExcelSaveFormatNative format : AFormats) Include(format);
  }
  constexpr bool Contains(TExcelSaveFormatNative AFormat) const noexcept {
    return FBits & Bit(AFormat);
  }
  constexpr void Include(TExcelSaveFormatNative AFormat) noexcept { FBits |= Bit(AFormat); }
  constexpr bool operator==(const TSetOfExcelSaveFormatNative&) const noexcept = default;

 private:
  static constexpr std::uint8_t Bit(TExcelSaveFormatNative AFormat) noexcept {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(AFormat));
  }
  std::uint8_t FBits = 0;
};

class TExcelFile;

// Save callbacks: the first may change the file name of format FileFormat (0..3), the second
// supplies the stream to write that format into (not owned by the workbook).
using TOnGetFileNameEvent =
    std::function<void(TExcelFile& Sender, int FileFormat, std::string& Filename)>;
using TOnGetOutStreamEvent =
    std::function<void(TExcelFile& Sender, int FileFormat, base::TByteStream*& OutStream)>;

// A real palette entry, 1..56.
using TColorPaletteRange = int;

using workbook::TXlsSheetVisible;

using BooleanArray = std::vector<bool>;

enum class TPictureType : std::uint8_t { Emf, Wmf, Jpeg, Png, Bmp, Unknown };

// How a drawing object follows the cells it is anchored to.
enum class TAnchorType : std::uint8_t { MoveAndResize, MoveAndDontResize, DontMoveAndDontResize };

// A drawing object's place: the cells of its corners (1-based) and the offsets inside them
// (1/1024 of the cell's width, 1/256 of its height).
struct TCellAnchor {
  int Col1 = 1;
  int Dx1 = 0;
  int Row1 = 1;
  int Dy1 = 0;
  int Col2 = 1;
  int Dx2 = 0;
  int Row2 = 1;
  int Dy2 = 0;
  bool operator==(const TCellAnchor&) const = default;
};

struct TPictureProperties {
  TCellAnchor Anchor;
  std::u16string FileName;
  bool operator==(const TPictureProperties&) const = default;
};

enum class THyperLinkType : std::uint8_t { URL, LocalFile, UNC, CurrentWorkbook };

struct THyperLink {
  THyperLinkType LinkType = THyperLinkType::URL;
  std::u16string Description;
  std::u16string TargetFrame;
  std::u16string TextMark;  // the place inside the target
  std::u16string Text;      // the address or file name
  std::u16string Hint;
  bool operator==(const THyperLink&) const = default;
};

class TExcelFile {
 public:
  TExcelFile() = default;
  TExcelFile(const TExcelFile&) = delete;
  TExcelFile& operator=(const TExcelFile&) = delete;

  // Cells (0..5). A value written through SetCellValue has no format given (XF -1).
  virtual base::TVariant GetCellValue(int aRow, int aCol) = 0;
  virtual void SetCellValue(int aRow, int aCol, const base::TVariant& Value) = 0;
  virtual records::TXlsCellValue GetCellValueX(int aRow, int aCol) = 0;
  virtual void SetCellValueX(int aRow, int aCol, const records::TXlsCellValue& Value) = 0;
  virtual std::u16string GetCellFormula(int aRow, int aCol) = 0;
  virtual void SetCellFormula(int aRow, int aCol, const std::u16string& Value) = 0;

  // Comments and pictures of a row (6..10); aPos counts from 0 within the row.
  virtual int GetCommentsCount(int Row) = 0;
  virtual std::u16string GetCommentText(int Row, int aPos) = 0;
  virtual int GetCommentColumn(int Row, int aPos) = 0;
  virtual std::u16string GetPictureName(int Row, int aPos) = 0;
  virtual int GetPicturesCount(int Row) = 0;

  // Defined names by 1-based position (11..21).
  virtual int GetExcelNameCount() = 0;
  virtual std::u16string GetRangeName(int index) = 0;
  virtual int GetRangeR1(int index) = 0;
  virtual int GetRangeR2(int index) = 0;
  virtual int GetRangeC1(int index) = 0;
  virtual int GetRangeC2(int index) = 0;
  virtual void SetRangeR1(int index, int Value) = 0;
  virtual void SetRangeR2(int index, int Value) = 0;
  virtual void SetRangeC1(int index, int Value) = 0;
  virtual void SetRangeC2(int index, int Value) = 0;
  virtual int GetRangeSheet(int index) = 0;

  // The active sheet (22..29). Writing ActiveSheet stores the number without any check.
  virtual int ActiveSheet() = 0;
  virtual void SetActiveSheet(int Value) = 0;
  virtual std::u16string ActiveSheetName() = 0;
  virtual void SetActiveSheetName(const std::u16string& Value) = 0;
  virtual std::u16string ActiveSheetCodeName() = 0;
  virtual void SetActiveSheetCodeName(const std::u16string& Value) = 0;
  virtual TXlsSheetVisible ActiveSheetVisible() = 0;
  virtual void SetActiveSheetVisible(TXlsSheetVisible Value) = 0;

  // Row and column sizes, hiding and formats (30..47).
  virtual int GetColumnWidth(int aCol) = 0;
  virtual int GetColumnWidthHiddenIsZero(int aCol) = 0;
  virtual int GetRowHeight(int aRow) = 0;
  virtual int GetRowHeightHiddenIsZero(int aRow) = 0;
  virtual void SetColumnWidth(int aCol, int Value) = 0;
  virtual void SetRowHeight(int aRow, int Value) = 0;
  virtual bool GetRowHidden(int aRow) = 0;
  virtual bool GetColumnHidden(int aCol) = 0;
  virtual void SetRowHidden(int aRow, bool Value) = 0;
  virtual void SetColumnHidden(int aCol, bool Value) = 0;
  virtual int DefaultColWidth() = 0;
  virtual int DefaultRowHeight() = 0;
  virtual bool GetAutoRowHeight(int Row) = 0;
  virtual void SetAutoRowHeight(int Row, bool Value) = 0;
  virtual int GetColumnFormat(int aCol) = 0;
  virtual int GetRowFormat(int aRow) = 0;
  virtual void SetColumnFormat(int aCol, int Value) = 0;
  virtual void SetRowFormat(int aRow, int Value) = 0;

  // A cell's XF, -1 when the cell does not exist (48, 49).
  virtual int GetCellFormat(int aRow, int aCol) = 0;
  virtual void SetCellFormat(int aRow, int aCol, int Value) = 0;

  // Palette, fonts and formats (50..55). Fonts are indexed as BIFF8 font indexes (4 unused).
  virtual std::uint32_t GetColorPalette(TColorPaletteRange Index) = 0;
  virtual void SetColorPalette(TColorPaletteRange Index, std::uint32_t Value) = 0;
  virtual records::TTabrixFont GetFontList(int index) = 0;
  virtual void SetFontList(int index, const records::TTabrixFont& Value) = 0;
  virtual records::TTabrixFormat GetFormatList(int index) = 0;
  virtual void SetFormatList(int index, const records::TTabrixFormat& Value) = 0;

  // Sheet view and print settings (56..93).
  virtual std::u16string PageFooter() = 0;
  virtual std::u16string PageHeader() = 0;
  virtual void SetPageFooter(const std::u16string& Value) = 0;
  virtual void SetPageHeader(const std::u16string& Value) = 0;
  virtual bool ShowGridLines() = 0;
  virtual void SetShowGridLines(bool Value) = 0;
  virtual bool ShowGridHeaders() = 0;
  virtual void SetShowGridHeaders(bool Value) = 0;
  virtual bool PrintGridLines() = 0;
  virtual void SetPrintGridLines(bool Value) = 0;
  virtual int SheetZoom() = 0;
  virtual void SetSheetZoom(int Value) = 0;
  virtual records::TXlsMargins Margins() = 0;
  virtual void SetMargins(const records::TXlsMargins& Value) = 0;
  virtual int PrintNumberOfHorizontalPages() = 0;
  virtual int PrintNumberOfVerticalPages() = 0;
  virtual int PrintScale() = 0;
  // Bit 1 (value 2) portrait, bit 2 (value 4) printer settings not valid.
  virtual int PrintOptions() = 0;
  virtual bool PrintToFit() = 0;
  virtual void SetPrintNumberOfHorizontalPages(int Value) = 0;
  virtual void SetPrintNumberOfVerticalPages(int Value) = 0;
  virtual void SetPrintScale(int Value) = 0;
  virtual void SetPrintOptions(int Value) = 0;
  virtual void SetPrintToFit(bool Value) = 0;
  virtual bool PrintHCentered() = 0;
  virtual bool PrintVCentered() = 0;
  virtual void SetPrintHCentered(bool Value) = 0;
  virtual void SetPrintVCentered(bool Value) = 0;
  virtual int PrintCopies() = 0;
  virtual records::TPrinterDriverSettings PrinterDriverSettings() = 0;
  virtual int PrintPaperSize() = 0;
  virtual int PrintXResolution() = 0;
  virtual int PrintYResolution() = 0;
  virtual void SetPrintCopies(int Value) = 0;
  virtual void SetPrinterDriverSettings(const records::TPrinterDriverSettings& Value) = 0;
  virtual void SetPrintPaperSize(int Value) = 0;
  virtual void SetPrintXResolution(int Value) = 0;
  virtual void SetPrintYResolution(int Value) = 0;

  // Workbook flags (94..97). InvalidateFormulas is the modified flag passed to the save.
  virtual bool InvalidateFormulas() = 0;
  virtual void SetInvalidateFormulas(bool Value) = 0;
  virtual bool IsXltTemplate() = 0;
  virtual void SetIsXltTemplate(bool Value) = 0;

  // Merged cells (98, 99): the merged range holding a cell (the cell itself when none), and
  // the merged ranges by 1-based position.
  virtual biff::TXlsCellRange GetCellMergedBounds(int aRow, int aCol) = 0;
  virtual biff::TXlsCellRange GetCellMergedList(int index) = 0;

  // Workbook options and outline settings (100..113).
  virtual bool Options1904Dates() = 0;
  virtual bool OptionsR1C1() = 0;
  virtual bool OptionsSaveExternalLinkValues() = 0;
  virtual void SetOptions1904Dates(bool Value) = 0;
  virtual void SetOptionsR1C1(bool Value) = 0;
  virtual void SetOptionsSaveExternalLinkValues(bool Value) = 0;
  virtual bool OptionsPrecisionAsDisplayed() = 0;
  virtual void SetOptionsPrecisionAsDisplayed(bool Value) = 0;
  virtual bool OutlineSummaryColsRightOfDetail() = 0;
  virtual bool OutlineSummaryRowsBelowDetail() = 0;
  virtual bool OutlineAutomaticStyles() = 0;
  virtual void SetOutlineSummaryColsRightOfDetail(bool Value) = 0;
  virtual void SetOutlineSummaryRowsBelowDetail(bool Value) = 0;
  virtual void SetOutlineAutomaticStyles(bool Value) = 0;

  // Life cycle and sheets (114..125): Connect, then one of the opening operations, then any
  // operations and saves, then CloseFile and Disconnect.
  virtual void Connect() = 0;
  virtual void Disconnect() = 0;
  virtual void OpenFile(const std::string& FileName) = 0;
  virtual void OpenFileAndSearch(const std::string& FileName) = 0;
  // A new workbook from the empty template with SheetCount worksheets.
  virtual void NewFile(int SheetCount) = 0;
  virtual void LoadFromStream(base::TByteStream& Stream) = 0;
  virtual void CloseFile() = 0;
  // Inserts SheetCount sheets before InsertBefore: copies of CopyFrom, or blank worksheets when
  // CopyFrom is below 1.
  virtual void InsertAndCopySheets(int CopyFrom, int InsertBefore, int SheetCount) = 0;
  virtual void ClearSheet() = 0;
  // Deletes aSheetCount sheets from the active one on.
  virtual void DeleteSheet(int aSheetCount) = 0;
  virtual int SheetCount() = 0;
  // Makes SheetNo the workbook's active and only selected sheet; ActiveSheet is not changed.
  virtual void SelectSheet(int SheetNo) = 0;

  // Marks and page breaks (126..133).
  virtual void DeleteMarkedRows(const std::u16string& Mark) = 0;
  virtual void MakePageBreaks(const std::u16string& Mark) = 0;
  virtual void InsertHPageBreak(int aRow) = 0;
  virtual void InsertVPageBreak(int aCol) = 0;
  virtual void DeleteHPageBreak(int aRow) = 0;
  virtual void DeleteVPageBreak(int aCol) = 0;
  virtual bool HasHPageBreak(int aRow) = 0;
  virtual bool HasVPageBreak(int aCol) = 0;

  virtual void RefreshPivotTables() = 0;                                          // 134
  virtual void RefreshChartRanges(const formulas::TXlsNamedRange& VarRange) = 0;  // 135

  // 136: writes the workbook to DataStream when given, else to the stream OnGetOutStream
  // supplies, else to the file FileName (which OnGetFileName may change). AutoClose has no
  // effect.
  virtual void Save(bool AutoClose, const std::string& FileName,
                    const TOnGetFileNameEvent& OnGetFileName,
                    const TOnGetOutStreamEvent& OnGetOutStream, base::TByteStream* DataStream) = 0;

  // Rows and columns (137..140): aCount copies of FirstRow..LastRow inserted before DestRow.
  virtual void InsertAndCopyRows(int FirstRow, int LastRow, int DestRow, int aCount,
                                 bool OnlyFormulas) = 0;
  virtual void InsertAndCopyCols(int FirstCol, int LastCol, int DestCol, int aCount,
                                 bool OnlyFormulas) = 0;
  virtual void DeleteRows(int aRow, int aCount) = 0;
  virtual void DeleteCols(int aCol, int aCount) = 0;

  // Block reading (141..143).
  virtual void BeginSheet() = 0;
  virtual void EndSheet(int RowOffset) = 0;
  virtual bool CanOptimizeRead() = 0;

  // 144: a defined name on the active worksheet; NameSheetIndex is 1-based (0 for a global
  // name) and comes back unchanged.
  virtual void AddRange(formulas::TXlsNamedRange& NamedRange) = 0;

  // Pictures (145..151).
  virtual void AssignPicture(int Row, int aPos, std::span<const std::uint8_t> Pic,
                             TPictureType PicType) = 0;
  virtual void AssignPicture(int Row, int aPos, std::span<const std::uint8_t> Pic,
                             TPictureType PicType, const TPictureProperties& Props,
                             TAnchorType Anchor) = 0;
  virtual void AssignPictureProperties(int Row, int aPos, const TPictureProperties& Props,
                                       TAnchorType Anchor) = 0;
  virtual void GetPicture(int Row, int aPos, std::vector<std::uint8_t>& Pic, TPictureType& PicType,
                          TCellAnchor& Anchor) = 0;
  virtual void DeleteImage(int Index) = 0;
  virtual void ClearImage(int Index) = 0;
  virtual void AddImage(std::span<const std::uint8_t> Data, TPictureType DataType,
                        const TPictureProperties& Properties, TAnchorType Anchor) = 0;

  // Comments (152..154); the properties give the comment box's place.
  virtual void AssignComment(int Row, int aPos, const std::u16string& Comment) = 0;
  virtual void SetCellComment(int Row, int Col, const std::u16string& Value,
                              const TPictureProperties& Properties) = 0;
  virtual std::u16string GetCellComment(int Row, int Col) = 0;

  // Cell reading and block writing (155..163); Col counts from FirstColumn (SetBounds).
  virtual int CellCount(int aRow) = 0;
  virtual base::TVariant GetCellData(int Row, int Col) = 0;
  virtual records::TXlsCellValue GetCellDataX(int Row, int Col) = 0;
  virtual void GetCellDataX2(int Row, int Col, records::TXlsCellValue& Value,
                             strings::TRichString& RichText) = 0;
  virtual void AssignCellData(int Row, int Col, const base::TVariant& Value) = 0;
  virtual void AssignCellDataX(int Row, int Col, const records::TXlsCellValue& Value) = 0;
  virtual void AssignCellDataX2(int Row, int Col, const records::TXlsCellValue& Value,
                                const strings::TRichString& RichText) = 0;
  virtual void GetCellValueX2(int aRow, int aCol, records::TXlsCellValue& Value,
                              strings::TRichString& RichText) = 0;
  virtual void AssignCellValueX2(int aRow, int aCol, const records::TXlsCellValue& Value,
                                 const strings::TRichString& RichText) = 0;

  // 164, 165: the text typed into a number, Boolean, date or text; the second starts from the
  // format Fm instead of the cell's own.
  virtual void SetCellString(int aRow, int aCol, const std::u16string& Text,
                             const std::u16string& DateFormat,
                             const std::u16string& TimeFormat) = 0;
  virtual void SetCellString(int aRow, int aCol, const std::u16string& Text,
                             const records::TTabrixFormat& Fm, const std::u16string& DateFormat,
                             const std::u16string& TimeFormat) = 0;
  // Texts typed ahead, off the thread that writes the cells: the settings TypeText reads for
  // this workbook (null: the workbook types its texts itself), and the second SetCellString
  // given Typed, the TypeText of Text with those settings and these formats.
  virtual const base::TXlsLocaleSettings* TypingSettings() const { return nullptr; }
  virtual void SetCellString(int aRow, int aCol, const std::u16string& Text,
                             const records::TTabrixFormat& Fm, const std::u16string& DateFormat,
                             const std::u16string& TimeFormat, const TTypedText&) {
    SetCellString(aRow, aCol, Text, Fm, DateFormat, TimeFormat);
  }

  // Sheet extent and row contents (166..174).
  virtual int MaxRow() = 0;
  virtual int MaxCol() = 0;
  virtual bool IsEmptyRow(int aRow) = 0;
  virtual void SetCellFormulaX(int Row, int Col, const std::u16string& Formula) = 0;
  virtual int ColByIndex(int Row, int ColIndex) = 0;
  virtual int ColIndexCount(int Row) = 0;
  virtual int ColIndex(int Row, int Col) = 0;
  virtual void SetBounds(int aRangePos) = 0;
  virtual int GetFirstColumn() = 0;

  // Block data (175..177).
  virtual void PrepareBlockData(int R1, int C1, int R2, int C2) = 0;
  virtual void AssignBlockData(int Row, int Col, const base::TVariant& v) = 0;
  virtual void PasteBlockData() = 0;

  virtual bool IsWorksheet() = 0;  // 178

  // Formats (179..183). GetUsedPaletteColors is indexed by palette position 0..56.
  virtual BooleanArray GetUsedPaletteColors() = 0;
  virtual int FontListCount() = 0;
  virtual int FormatListCount() = 0;
  // The XF index for Fmt, found or added.
  virtual int AddFormat(const records::TTabrixFormat& Fmt) = 0;
  virtual int AddFont(const records::TTabrixFont& Fmt) = 0;

  // Merging (184..186).
  virtual void MergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) = 0;
  virtual void UnMergeCells(int FirstRow, int FirstCol, int LastRow, int LastCol) = 0;
  virtual int CellMergedListCount() = 0;

  // Clipboard (187..189).
  virtual void CopyToClipboard() = 0;
  virtual void CopyToClipboard(const biff::TXlsCellRange& Range) = 0;
  virtual void PasteFromClipboard(int Row, int Col) = 0;

  virtual void ParseComments() = 0;  // 190

  // Hyperlinks by 1-based position (191..197).
  virtual int HyperLinkCount() = 0;
  virtual THyperLink GetHyperLink(int HyperLinkIndex) = 0;
  virtual void SetHyperLink(int HyperLinkIndex, const THyperLink& Value) = 0;
  virtual biff::TXlsCellRange GetHyperLinkCellRange(int HyperLinkIndex) = 0;
  virtual void SetHyperLinkCellRange(int HyperLinkIndex, const biff::TXlsCellRange& CellRange) = 0;
  virtual void AddHyperLink(const biff::TXlsCellRange& CellRange, const THyperLink& Value) = 0;
  virtual void DeleteHyperLink(int HyperLinkIndex) = 0;

  // Outline levels (198..201); nothing happens for a LastRow below FirstRow.
  virtual int GetRowOutlineLevel(int aRow) = 0;
  virtual void SetRowOutlineLevel(int FirstRow, int LastRow, int Level) = 0;
  virtual int GetColOutlineLevel(int aCol) = 0;
  virtual void SetColOutlineLevel(int FirstCol, int LastCol, int Level) = 0;

  // Panes (202..205); split offsets in twips pass unchanged.
  virtual void FreezePanes(int Row, int Col) = 0;
  virtual void GetFrozenPanes(int& Row, int& Col) = 0;
  virtual void SplitWindow(int xOffset, int yOffset) = 0;
  virtual void GetSplitWindow(int& xOffset, int& yOffset) = 0;

  // Autofit (206..208); Adjustment scales the measured size.
  virtual void AutofitRow(int Row1, int Row2, bool AutofitNotAutofittingRows,
                          double Adjustment) = 0;
  virtual void AutofitCol(int Col1, int Col2, double Adjustment) = 0;
  virtual void AutofitRowsOnWorkbook(bool AutofitNotAutofittingRows, double Adjustment) = 0;

  // Auto-filter (209..213).
  virtual void SetAutoFilter(int Row, int Col1, int Col2) = 0;
  virtual void RemoveAutoFilter() = 0;
  virtual bool HasAutoFilter() = 0;
  virtual bool HasAutoFilter(int Row, int Col) = 0;
  virtual biff::TXlsCellRange GetAutoFilterRange() = 0;

  virtual ~TExcelFile() = default;
};

}  // namespace engine::facade
