// TWorkSheet: a worksheet section. Its records sit in groups that are written back in a fixed
// order: the settings before WINDOW2 (FMiscRecords1), page breaks, column settings, the cell
// block (rows and cells, regenerated at every save), the drawing, cell comments, WINDOW2 and
// the records after it (FMiscRecords2), merged cells and conditional formats, hyperlinks and
// the code name.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/biff/record_lists.h"
#include "engine/records/range_list.h"
#include "engine/records/sheet_settings.h"
#include "engine/workbook/drawing.h"
#include "engine/workbook/sheet.h"

namespace engine::workbook {

// Moves the references in the formulas of conditional formats through the token walker.
class TSheetCFFormulas final : public records::ICFFormulaArranger {
 public:
  explicit TSheetCFFormulas(TWorkbookGlobals& AGlobals) noexcept : FGlobals(&AGlobals) {}
  void ArrangeInsertRowsAndCols(std::span<std::uint8_t> ATokens, int ARowPos, int ARowCount,
                                int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo) const override;

 private:
  TWorkbookGlobals* FGlobals;  // not owned
};

class TWorkSheet final : public TSheet {
 public:
  static constexpr int kDefaultRowHeight = 255;             // twips
  static constexpr int kCharWidth = 293;                    // 1/256 of a character, per width
  static constexpr int kDefaultColWidth = 10 * kCharWidth;  // 1/256 of a character

  explicit TWorkSheet(TWorkbookGlobals& AWorkbookGlobals);
  ~TWorkSheet() override;

  // A blank worksheet: the sheet section of the built-in empty workbook, loaded anew.
  static std::unique_ptr<TWorkSheet> CreateFromData(TWorkbookGlobals& AWorkbookGlobals,
                                                    strings::TSST& ASST);
  // Empties the sheet and loads the empty workbook's sheet section into it again.
  void ClearValues();

  records::TSheetKind Kind() const noexcept override { return records::TSheetKind::Worksheet; }
  records::TSheetSettings& Settings() noexcept override { return FSettings; }

  biff::TBaseRecordList& MiscRecords1() noexcept { return FMiscRecords1; }
  biff::TBaseRecordList& MiscRecords2() noexcept { return FMiscRecords2; }
  const biff::TBaseRecordList& CellRecords() const noexcept { return FCellRecords; }
  records::TRangeList& Ranges() noexcept { return FRanges; }
  const TSheetDrawing& Drawing() const noexcept { return FDrawing; }
  const biff::TBaseRecordList& Notes() const noexcept { return FNotes; }
  const biff::TBaseRecordList& HLinks() const noexcept { return FHLinks; }
  int DefRowHeight() const noexcept { return FDefRowHeight; }
  int DefColWidth() const noexcept { return FDefColWidth; }

  void Clear() override;
  std::int64_t TotalSize() override { return FixTotalSize(false); }
  std::int64_t TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange) override;
  std::int64_t FixTotalSize(bool ANeedsRecalc) override;
  void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                      std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) override;
  void SaveToStream(biff::TRecordSink& AStream) override;
  // The cells, column settings, merged cells and conditional formats and hyperlinks inside
  // ACellRange, with the sheet's other records; without the drawing and the cell comments,
  // which belong to it, and without page breaks.
  void SaveRangeToStream(biff::TRecordSink& AStream, int ASheetIndex,
                         const biff::TXlsCellRange& ACellRange) override;

  void InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow, int ARowCount,
                                int AFirstCol, int ALastCol, int ADestCol, int AColCount,
                                const biff::TSheetInfo& ASheetInfo, bool AOnlyFormulas) override;
  void DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                         const biff::TSheetInfo& ASheetInfo) override;
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo) override;
  void ArrangeCopySheet(const biff::TSheetInfo& ASheetInfo) override;

 protected:
  std::unique_ptr<TSheet> DoCopyTo() const override;

 private:
  // Loading state of the default column width: DEFCOLWIDTH and STANDARDWIDTH both say it.
  struct TWidthState {
    int LastDefColWidth = 8;
    bool StandardWidthSeen = false;
  };
  void LoadRecord(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                  std::unique_ptr<biff::TBaseRecord> ARecord, strings::TSST& ASST,
                  TWidthState& AWidths);
  // The sizes of the groups that are not cells, columns and range records.
  std::int64_t FixedGroupsSize() const;
  std::int64_t HLinksRangeSize(const biff::TXlsCellRange& ACellRange) const;

  biff::TBaseRecordList FMiscRecords1;
  biff::TBaseRecordList FMiscRecords2;
  biff::TBaseRecordList* FCurrentList = &FMiscRecords1;  // while loading
  biff::TBaseRecordList FHPageBreaks;
  biff::TBaseRecordList FVPageBreaks;
  TSheetDrawing FDrawing;
  biff::TBaseRecordList FCellRecords;
  TSheetCFFormulas FCFFormulas;
  records::TRangeList FRanges;
  biff::TBaseRecordList FNotes;
  biff::TBaseRecordList FColumns;
  biff::TBaseRecordList FHLinks;
  int FDefRowHeight = kDefaultRowHeight;
  int FDefColWidth = kDefaultColWidth;
  records::TSheetSettings FSettings;
};

}  // namespace engine::workbook
