// TWorkSheet: a worksheet section. Its records sit in groups that are written back in a fixed
// order: the settings before WINDOW2 (FMiscRecords1), page breaks, column settings, the cell
// block (rows and cells, regenerated at every save), the drawing, cell comments, WINDOW2 and
// the records after it (FMiscRecords2), merged cells and conditional formats, hyperlinks and
// the code name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/biff/record_lists.h"
#include "engine/formulas/formula_records.h"
#include "engine/formulas/workbook_formula_context.h"
#include "engine/records/page_breaks.h"
#include "engine/records/range_list.h"
#include "engine/records/sheet_cells.h"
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

// What the formulas of one worksheet see of the workbook: the sheets, sheet references and
// names of the globals, and the ARRAY and TABLE records of the sheet's own formulas.
class TSheetFormulaContext final : public formulas::TWorkbookFormulaContext {
 public:
  TSheetFormulaContext(TWorkbookGlobals& AGlobals, records::TCellList& ACells);
  std::span<const std::uint8_t> GetArrayRecord(int ARow, int ACol) const override;
  std::span<const std::uint8_t> GetTableRecord(int ARow, int ACol) const override;

 private:
  records::TCellList* FCells;  // not owned
};

class TWorkSheet final : public TSheet {
 public:
  explicit TWorkSheet(TWorkbookGlobals& AWorkbookGlobals);
  ~TWorkSheet() override;

  // A blank worksheet: the sheet section of the built-in empty workbook, loaded anew.
  static std::unique_ptr<TWorkSheet> CreateFromData(TWorkbookGlobals& AWorkbookGlobals,
                                                    strings::TSST& ASST);
  // Empties the sheet and loads the empty workbook's sheet section into it again.
  void ClearValues();

  records::TSheetKind Kind() const noexcept override { return records::TSheetKind::Worksheet; }
  records::TSheetSettings& Settings() noexcept override { return FSettings; }

  // Cells, rows and columns with their settings and default sizes.
  records::TSheetCells& Cells() noexcept { return FCells; }
  records::TCellList& CellList() noexcept { return FCells.CellList(); }
  // What formulas on this sheet are encoded and decoded against.
  formulas::IFormulaContext& FormulaContext() noexcept { return FFormulaContext; }
  int DefRowHeight() const noexcept { return FCells.DefRowHeight(); }
  int DefColWidth() const noexcept { return FCells.DefColWidth(); }
  const records::TDimensionsRec& OriginalDimensions() const noexcept override {
    return FCells.OriginalDimensions();
  }

  // Manual page breaks after row ARow (0..65534) or column ACol (0..254), across the whole
  // sheet; another row or column raises "Invalid Row (%d)" or "Invalid Column (%d)".
  bool HasHPageBreak(int ARow);
  void InsertHPageBreak(int ARow);
  void DeleteHPageBreak(int ARow);
  bool HasVPageBreak(int ACol);
  void InsertVPageBreak(int ACol);
  void DeleteVPageBreak(int ACol);

  biff::TBaseRecordList& MiscRecords1() noexcept { return FMiscRecords1; }
  biff::TBaseRecordList& MiscRecords2() noexcept { return FMiscRecords2; }
  records::TRangeList& Ranges() noexcept { return FRanges; }
  const TSheetDrawing& Drawing() const noexcept { return FDrawing; }
  const biff::TBaseRecordList& Notes() const noexcept { return FNotes; }
  const biff::TBaseRecordList& HLinks() const noexcept { return FHLinks; }

  void Clear() override;
  std::int64_t TotalSize() override { return FixTotalSize(false); }
  std::int64_t TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange) override;
  std::int64_t FixTotalSize(bool ANeedsRecalc) override;
  void FixRows() override { FCells.Cells().FixRows(); }
  void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                      std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) override;
  // An outline gutter marked for recomputation takes the rows' and columns' outline levels
  // first.
  void SaveToStream(biff::TRecordSink& AStream) override;
  // The cells, rows, column settings, merged cells, conditional formats and hyperlinks inside
  // ACellRange with the sheet's other records; without the drawing and the cell comments that
  // belong to it, and without page breaks.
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
  // While loading: the list that takes the general records (the second from WINDOW2 on), the
  // formula read last (the one a STRING, ARRAY or SHRFMLA record completes) and the shared
  // formulas until the formulas take their tokens.
  struct TLoadState {
    biff::TBaseRecordList* CurrentList = nullptr;
    formulas::TFormulaRecord* LastFormula = nullptr;
    biff::TShrFmlaRecordList SharedFormulas;
  };
  void LoadRecord(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                  std::unique_ptr<biff::TBaseRecord> ARecord, strings::TSST& ASST,
                  TLoadState& AState);
  // Tells the list holding the formula of AState that the formula's size changed.
  void FormulaResized(const formulas::TFormulaRecord& AFormula, std::int64_t ADelta);
  void ResolveSharedFormulas(biff::TShrFmlaRecordList& ASharedFormulas);
  template <class F>
  void ForEachFormula(F&& AAction);
  // The groups that are neither cells, columns, range records nor carried records.
  std::int64_t FixedGroupsSize() const;
  records::TColInfoList ColumnsIn(const biff::TXlsCellRange& ACellRange) const;
  // The breaks after row ARow, or column ACol, checked.
  records::TPageBreaks RowBreaksAfter(int ARow);
  records::TPageBreaks ColumnBreaksAfter(int ACol);

  biff::TBaseRecordList FMiscRecords1;
  biff::TBaseRecordList FMiscRecords2;
  records::TSheetSettings FSettings;
  biff::TBaseRecordList FHPageBreaks;
  biff::TBaseRecordList FVPageBreaks;
  TSheetDrawing FDrawing;
  TSheetCFFormulas FCFFormulas;
  records::TRangeList FRanges;
  records::TSheetCells FCells;
  biff::TBaseRecordList FNotes;
  biff::TBaseRecordList FHLinks;
  TSheetFormulaContext FFormulaContext;
};

}  // namespace engine::workbook
