/*
 * Reads, sizes, saves and copies one worksheet section. LoadFromStream hands each record to its
 * owner: cells, columns, drawing, notes, hyperlinks, page breaks or ranges. Anything else goes to
 * FMiscRecords1, or to FMiscRecords2 from WINDOW2 on, and is linked into FSettings. Once EOF is
 * read, shared formulas are expanded into their cells and the rows are fixed. Saving writes these
 * groups in a fixed order between BOF and EOF; the range variants keep only columns, cells, ranges
 * and links in the range. All formulas use the workbook globals' sheet references.
 */
#include "engine/workbook/worksheet.h"

#include "base/exception.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_records.h"
#include "engine/formulas/token_walker.h"
#include "engine/records/range_records.h"
#include "engine/records/setting_records.h"
#include "engine/strings/string_records.h"
#include "engine/workbook/workbook_globals.h"

namespace engine::workbook {

namespace rid = biff::rid;

namespace {

// HLINK (0x01B8): starts with the cells it covers.
//   off  size  field
//   0    2     first row
//   2    2     last row
//   4    2     first column
//   6    2     last column
bool LinkInRange(const biff::TBaseRecord& ARecord, const biff::TXlsCellRange& ARange) {
  // Only the first row and first column are tested, so a link that starts in the range counts even
  // if it extends past it. Records shorter than 8 bytes never count.
  return ARecord.DataSize() >= 8 && ARange.Contains(ARecord.GetWord(0), ARecord.GetWord(4));
}

std::int64_t LinksRangeSize(const biff::TBaseRecordList& ALinks,
                            const biff::TXlsCellRange& ARange) {
  std::int64_t size = 0;
  for (std::size_t i = 0; i < ALinks.Count(); ++i)
    if (LinkInRange(*ALinks[i], ARange)) size += ALinks[i]->TotalSize();
  return size;
}

// The key of a shared formula: the column (high 16 bits) and row of the formula before it.
std::uint32_t CellKey(const biff::TCellRecord& ACell) {
  // For example, column 3, row 10 gives 0x0003000A.
  return static_cast<std::uint32_t>(ACell.Column()) << 16 | ACell.Row();
}

}  // namespace

// No name list is passed, unlike ArrangeCopySheet below.
void TSheetCFFormulas::ArrangeInsertRowsAndCols(std::span<std::uint8_t> ATokens, int ARowPos,
                                                int ARowCount, int AColPos, int AColCount,
                                                const biff::TSheetInfo& ASheetInfo) const {
  formulas::ArrangeInsertRowsAndCols(
      ATokens, ARowPos, ARowCount, AColPos, AColCount,
      formulas::TTokenSheets{ASheetInfo.InsSheet, ASheetInfo.FormulaSheet,
                             FGlobals->SheetReferences(), nullptr});
}

TSheetFormulaContext::TSheetFormulaContext(TWorkbookGlobals& AGlobals, records::TCellList& ACells)
    : TWorkbookFormulaContext(AGlobals.BoundSheets(), AGlobals.References(), AGlobals.Names()),
      FCells(&ACells) {}

// A cell that is missing or not a formula yields an empty span, since dynamic_cast of null gives
// null.
std::span<const std::uint8_t> TSheetFormulaContext::GetArrayRecord(int ARow, int ACol) const {
  auto* formula = dynamic_cast<formulas::TFormulaRecord*>(FCells->FindCell(ARow, ACol));
  return formula ? formula->ArrayData() : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> TSheetFormulaContext::GetTableRecord(int ARow, int ACol) const {
  auto* formula = dynamic_cast<formulas::TFormulaRecord*>(FCells->FindCell(ARow, ACol));
  return formula ? formula->TableData() : std::span<const std::uint8_t>();
}

// FRanges gets the conditional-format formulas, FCells gets the ranges and settings, and
// FFormulaContext looks up array and table data in FCells' cell list.
TWorkSheet::TWorkSheet(TWorkbookGlobals& AWorkbookGlobals)
    : TSheet(AWorkbookGlobals),
      FSettings(records::TSheetSettings::ForWorksheet(FMiscRecords1, FMiscRecords2)),
      FCFFormulas(AWorkbookGlobals),
      FRanges(FCFFormulas),
      FCells(AWorkbookGlobals.SST(), FSettings, FRanges),
      FFormulaContext(AWorkbookGlobals, FCells.CellList()) {}

TWorkSheet::~TWorkSheet() = default;

void TWorkSheet::Clear() {
  TSheet::Clear();
  FMiscRecords1.Clear();
  FMiscRecords2.Clear();
  FHPageBreaks.Clear();
  FVPageBreaks.Clear();
  FDrawing.Clear();
  FRanges.Clear();
  FCells.Clear();
  FNotes.Clear();
  FHLinks.Clear();
}

void TWorkSheet::LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) {
  // Clearing first means reloading starts from an empty sheet.
  Clear();
  TLoadState state;
  state.CurrentList = &FMiscRecords1;
  for (;;) {
    // The id is taken before the call because AHeader is passed on by reference. The loop ends
    // only after the EOF record itself has been handled.
    const std::uint16_t id = AHeader.Id;
    LoadRecord(AStream, AHeader, biff::ReadRecord(AStream, AHeader), ASST, state);
    if (id == rid::Eof) break;
  }
  // This runs after the loop so that every formula is in the cell list before it is matched by
  // key.
  ResolveSharedFormulas(state.SharedFormulas);
  FCells.Cells().FixRows();
  FBOF = std::move(AFirst);
}

void TWorkSheet::FormulaResized(const formulas::TFormulaRecord& AFormula, std::int64_t ADelta) {
  // The row's byte total is adjusted by the size change of its formula, so sizes stay in step with
  // the data.
  FCells.CellList().GetItems(AFormula.Row()).AdaptSize(ADelta);
}

void TWorkSheet::LoadRecord(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                            std::unique_ptr<biff::TBaseRecord> ARecord, strings::TSST& ASST,
                            TLoadState& AState) {
  const std::uint16_t id = ARecord->Id();
  // This is set before the switches, so WINDOW2 itself lands in FMiscRecords2.
  if (id == rid::Window2) AState.CurrentList = &FMiscRecords2;
  switch (id) {
    // This switch does per-type side work; the second switch decides where the record is stored.
    // FORMULA and LABELSST pass through both.
    case rid::Formula: {
      auto& formula = RecordRef<formulas::TFormulaRecord>(*ARecord);
      formula.SetSheetReferences(WorkbookGlobals().SheetReferences());
      // Later STRING, ARRAY and SHRFMLA records attach to the formula remembered here.
      AState.LastFormula = &formula;
      break;
    }
    case rid::DefColWidth:
      FCells.LoadDefColWidth(RecordRef<records::TDefColWidthRecord>(*ARecord));
      break;
    case rid::StandardWidth:
      FCells.LoadStandardWidth(RecordRef<records::TStandardWidthRecord>(*ARecord));
      break;
    case rid::DefaultRowHeight:
      FCells.LoadDefRowHeight(RecordRef<records::TDefRowHeightRecord>(*ARecord));
      break;
    case rid::LabelSst:
      RecordRef<strings::TLabelSSTRecord>(*ARecord).AttachToSST(ASST);
      break;
    // A BOF inside a worksheet is a read error.
    case rid::Bof:
      base::Raise(base::TMessage::ErrorReadingRecords);
    default:
      break;
  }

  // Ignored records keep the side effects of the first switch but are never stored.
  if (dynamic_cast<biff::TIgnoreRecord*>(ARecord.get())) return;
  switch (id) {
    case rid::MsoDrawing:
      return FDrawing.LoadFromStream(AStream, AHeader, std::move(ARecord));
    case rid::Dimensions:
      return FCells.LoadDimensions(RecordRef<records::TDimensionsRecord>(*ARecord));
    case rid::Note:
      FNotes.Add(std::move(ARecord));
      return;
    case rid::ColInfo:
      return FCells.LoadColInfo(RecordRef<records::TColInfoRecord>(*ARecord));
    case rid::Blank:
    case rid::Number:
    case rid::Rk:
    case rid::BoolErr:
    case rid::Label:
    case rid::RString:
    case rid::LabelSst:
    case rid::Formula:
      // Every single-cell type goes to the cell store; LABELSST was already attached to the SST
      // above.
      return FCells.Cells().AddCell(RecordAs<biff::TCellRecord>(std::move(ARecord)));
    case rid::MulRk:
    case rid::MulBlank:
      // The record is only read through a reference here. ARecord still owns it, so it is
      // destroyed when LoadRecord returns, as happens for DIMENSIONS and COLINFO.
      return FCells.Cells().AddMultipleCells(RecordRef<records::TMultipleValueRecord>(*ARecord));
    case rid::Row:
      return FCells.Cells().AddRow(RecordAs<records::TRowRecord>(std::move(ARecord)));
    case rid::CondFmt:
      return FRanges.LoadCondFmt(AStream, AHeader, RecordRef<records::TCondFmtRecord>(*ARecord));
    case rid::MergedCells:
      return FRanges.LoadMergedCells(AStream, AHeader,
                                     RecordRef<records::TCellMergingRecord>(*ARecord));
    case rid::HLink:
      FHLinks.Add(std::move(ARecord));
      return;
    case rid::ShrFmla:
      // A SHRFMLA with no formula before it is a read error.
      if (!AState.LastFormula) base::Raise(base::TMessage::ErrorReadingRecords);
      // The shared formula is keyed by the preceding formula's position, in the CellKey layout.
      AState.SharedFormulas.Add(std::move(ARecord), CellKey(*AState.LastFormula));
      return;
    case rid::HorizontalPageBreaks:
      FHPageBreaks.Add(std::move(ARecord));
      return;
    case rid::VerticalPageBreaks:
      FVPageBreaks.Add(std::move(ARecord));
      return;
    case rid::String: {
      if (!AState.LastFormula) base::Raise(base::TMessage::ErrorReadingRecords);
      const std::u16string text = RecordRef<formulas::TStringRecord>(*ARecord).Text();
      // SetCachedString returns the size change, which goes to the formula's row.
      return FormulaResized(*AState.LastFormula, AState.LastFormula->SetCachedString(text));
    }
    case rid::Array: {
      if (!AState.LastFormula) base::Raise(base::TMessage::ErrorReadingRecords);
      // The size is read before the move, because ARecord is empty afterwards.
      const std::int64_t size = ARecord->TotalSize();
      AState.LastFormula->Attach(std::move(ARecord));
      return FormulaResized(*AState.LastFormula, size);
    }
    case rid::Eof:
      return TakeEOF(std::move(ARecord));
    case rid::CodeName:
      return TakeCodeName(std::move(ARecord));
    default: {
      // The reference is taken before the move for the same reason, so FSettings can be linked to
      // the stored record.
      biff::TBaseRecord& stored = *ARecord;
      AState.CurrentList->Add(std::move(ARecord));
      FSettings.LinkRecord(stored);
      return;
    }
  }
}

// Visits every cell of every row and skips non-formulas via dynamic_cast.
template <class F>
void TWorkSheet::ForEachFormula(F&& AAction) {
  records::TCellList& cells = FCells.CellList();
  for (std::size_t row = 0; row < cells.Count(); ++row) {
    records::TCellRecordList& list = cells.GetItems(row);
    for (std::size_t i = 0; i < list.Count(); ++i)
      if (auto* formula = dynamic_cast<formulas::TFormulaRecord*>(list[i])) AAction(*formula);
  }
}

void TWorkSheet::ResolveSharedFormulas(biff::TShrFmlaRecordList& ASharedFormulas) {
  if (ASharedFormulas.Count() == 0) return;
  // A formula that points at no shared formula belongs to an array formula: it stays.
  ForEachFormula([&](formulas::TFormulaRecord& AFormula) {
    std::size_t index = 0;
    // Only formulas flagged IsExp whose key is found are expanded; others are left as they are.
    if (!AFormula.IsExp() || !ASharedFormulas.Find(AFormula.ExpKey(), index)) return;
    const auto& shared = RecordRef<formulas::TShrFmlaRecord>(*ASharedFormulas[index]);
    FormulaResized(AFormula, AFormula.MixShared(shared));
  });
}

// These groups are sized in full by both TotalSize and TotalRangeSize.
std::int64_t TWorkSheet::FixedGroupsSize() const {
  return FramingSize() + CodeNameSize() + FMiscRecords1.TotalSize() + FMiscRecords2.TotalSize();
}

// ANeedsRecalc reaches only the cell sizing. The groups summed here are the ones SaveToStream
// writes.
std::int64_t TWorkSheet::FixTotalSize(bool ANeedsRecalc) {
  return FixedGroupsSize() + FHPageBreaks.TotalSize() + FVPageBreaks.TotalSize() +
         FCells.Columns().TotalSize() + FCells.Cells().FixTotalSize(ANeedsRecalc) +
         FDrawing.TotalSize() + FNotes.TotalSize() + FRanges.TotalSize() + FHLinks.TotalSize();
}

// A column is kept when it lies in Left..Right inclusive.
records::TColInfoList TWorkSheet::ColumnsIn(const biff::TXlsCellRange& ACellRange) const {
  records::TColInfoList columns;
  const records::TColInfoList& all = FCells.Columns();
  for (std::size_t i = 0; i < all.Count(); ++i)
    if (all[i].Column >= ACellRange.Left && all[i].Column <= ACellRange.Right) columns.Add(all[i]);
  return columns;
}

// Page breaks, drawing and notes are left out, matching SaveRangeToStream, which does not write
// them.
std::int64_t TWorkSheet::TotalRangeSize(int, const biff::TXlsCellRange& ACellRange) {
  return FixedGroupsSize() + ColumnsIn(ACellRange).TotalSize() +
         FCells.Cells().TotalRangeSize(ACellRange, false) + FRanges.TotalRangeSize(ACellRange) +
         LinksRangeSize(FHLinks, ACellRange);
}

void TWorkSheet::SaveToStream(biff::TRecordSink& AStream) {
  CheckLoaded();
  SaveBOF(AStream);
  // RecalcGuts runs before the first list is written, so whatever it updates from FCells is
  // current in what follows.
  FSettings.RecalcGuts(FCells);
  FMiscRecords1.SaveToStream(AStream);
  FHPageBreaks.SaveToStream(AStream);
  FVPageBreaks.SaveToStream(AStream);
  FCells.Columns().SaveToStream(AStream);
  FCells.Cells().SaveToStream(AStream);
  FDrawing.SaveToStream(AStream);
  FNotes.SaveToStream(AStream);
  FMiscRecords2.SaveToStream(AStream);
  FRanges.SaveToStream(AStream);
  FHLinks.SaveToStream(AStream);
  SaveCodeName(AStream);
  SaveEOF(AStream);
}

void TWorkSheet::SaveRangeToStream(biff::TRecordSink& AStream, int,
                                   const biff::TXlsCellRange& ACellRange) {
  CheckLoaded();
  SaveBOF(AStream);
  FMiscRecords1.SaveToStream(AStream);
  ColumnsIn(ACellRange).SaveToStream(AStream);
  FCells.Cells().SaveRangeToStream(AStream, ACellRange);
  FMiscRecords2.SaveToStream(AStream);
  FRanges.SaveRangeToStream(AStream, ACellRange);
  for (std::size_t i = 0; i < FHLinks.Count(); ++i)
    if (LinkInRange(*FHLinks[i], ACellRange)) biff::SaveRecordChecked(*FHLinks[i], AStream);
  SaveCodeName(AStream);
  SaveEOF(AStream);
}

std::unique_ptr<TSheet> TWorkSheet::DoCopyTo() const {
  // The copy shares this sheet's workbook globals.
  auto copy = std::make_unique<TWorkSheet>(WorkbookGlobals());
  CopySectionTo(*copy);
  copy->FMiscRecords1.CopyFrom(FMiscRecords1);
  copy->FMiscRecords2.CopyFrom(FMiscRecords2);
  copy->FHPageBreaks.CopyFrom(FHPageBreaks);
  copy->FVPageBreaks.CopyFrom(FVPageBreaks);
  copy->FDrawing.CopyFrom(FDrawing);
  copy->FRanges.CopyFrom(FRanges);
  copy->FCells.CopyFrom(FCells);
  copy->FNotes.CopyFrom(FNotes);
  copy->FHLinks.CopyFrom(FHLinks);
  // This runs after every list is copied, so the copy's settings are linked against its own
  // miscellaneous records.
  copy->LinkSettingRecords();
  return copy;
}

records::TPageBreaks TWorkSheet::RowBreaksAfter(int ARow) {
  // The checks allow 0..kMaxRow-1, so ARow + 1 below never exceeds kMaxRow.
  if (ARow < 0 || ARow >= biff::kMaxRow) base::Raise(base::TMessage::InvalidRow, {ARow});
  // The other dimension's maximum is passed along with the list.
  return records::TPageBreaks(FHPageBreaks, rid::HorizontalPageBreaks,
                              static_cast<std::uint16_t>(biff::kMaxCol));
}

records::TPageBreaks TWorkSheet::ColumnBreaksAfter(int ACol) {
  if (ACol < 0 || ACol >= biff::kMaxCol) base::Raise(base::TMessage::InvalidColumn, {ACol});
  return records::TPageBreaks(FVPageBreaks, rid::VerticalPageBreaks,
                              static_cast<std::uint16_t>(biff::kMaxRow));
}

bool TWorkSheet::HasHPageBreak(int ARow) {
  // A break after ARow is stored at ARow + 1; a break after row 9 is entry 10.
  return RowBreaksAfter(ARow).Has(ARow + 1);
}

void TWorkSheet::InsertHPageBreak(int ARow) {
  RowBreaksAfter(ARow).Insert(ARow + 1);
}

void TWorkSheet::DeleteHPageBreak(int ARow) {
  RowBreaksAfter(ARow).Delete(ARow + 1);
}

bool TWorkSheet::HasVPageBreak(int ACol) {
  return ColumnBreaksAfter(ACol).Has(ACol + 1);
}

void TWorkSheet::InsertVPageBreak(int ACol) {
  ColumnBreaksAfter(ACol).Insert(ACol + 1);
}

void TWorkSheet::DeleteVPageBreak(int ACol) {
  ColumnBreaksAfter(ACol).Delete(ACol + 1);
}

void TWorkSheet::InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow, int ARowCount,
                                          int AFirstCol, int ALastCol, int ADestCol, int AColCount,
                                          const biff::TSheetInfo& ASheetInfo, bool) {
  // AOnlyFormulas is unnamed and not passed on.
  FCells.InsertAndCopyRowsAndCols(AFirstRow, ALastRow, ADestRow, ARowCount, AFirstCol, ALastCol,
                                  ADestCol, AColCount, ASheetInfo);
}

void TWorkSheet::DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                                   const biff::TSheetInfo& ASheetInfo) {
  FCells.DeleteRowsAndCols(ARow, ARowCount, ACol, AColCount, ASheetInfo);
}

void TWorkSheet::ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                          const biff::TSheetInfo& ASheetInfo) {
  FCells.ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount, ASheetInfo);
}

void TWorkSheet::ArrangeCopySheet(const biff::TSheetInfo& ASheetInfo) {
  // Each formula gets InsSheet, the copy's position, and FormulaSheet, the source's position after
  // insertion, together with the names list.
  TWorkbookGlobals& globals = WorkbookGlobals();
  const formulas::TTokenSheets sheets{ASheetInfo.InsSheet, ASheetInfo.FormulaSheet,
                                      globals.SheetReferences(), &globals.Names()};
  ForEachFormula([&](formulas::TFormulaRecord& AFormula) { AFormula.ArrangeCopySheet(sheets); });
}

}  // namespace engine::workbook
