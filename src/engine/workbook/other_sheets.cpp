/*
 * Implements the single-list sheets. Loading sorts each record into the EOF, the dimensions, the
 * code name or the one list, and links settings outside chart blocks. Saving writes everything
 * back in file order. Row and column changes touch only a chart's series links, whose formula
 * tokens are moved in place. Copies duplicate the section and the list and then relink the
 * settings.
 */
#include "engine/workbook/other_sheets.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/token_walker.h"
#include "engine/records/chart_records.h"
#include "engine/strings/string_records.h"
#include "engine/workbook/workbook_globals.h"

namespace engine::workbook {

namespace {

// AI (0x1051): a link from a chart series to its data.
//   off  size  field
//   0    1     link kind (title, values, categories, bubble sizes)
//   1    1     reference type
//   2    2     options
//   4    2     number format
//   6    2     cce: bytes of the formula
//   8    cce   the formula's tokens
constexpr std::size_t kAITokensAt = 8;

// A body shorter than the header gives no tokens, and cce is clamped to the bytes present. A
// stated cce of 20 in a 16-byte body gives 8 tokens.
std::span<std::uint8_t> SeriesTokens(records::TChartAIRecord& ARecord) {
  if (ARecord.DataSize() < kAITokensAt) return {};
  const std::size_t length =
      std::min<std::size_t>(ARecord.GetWord(6), ARecord.DataSize() - kAITokensAt);
  return ARecord.Data().subspan(kAITokensAt, length);
}

}  // namespace

TSingleListSheet::TSingleListSheet(TWorkbookGlobals& AWorkbookGlobals, bool ANested,
                                   records::TSheetSettings (*AMakeSettings)(biff::TBaseRecordList&))
    : TSheet(AWorkbookGlobals), FNested(ANested), FSettings(AMakeSettings(FRecords)) {}

void TSingleListSheet::Clear() {
  TSheet::Clear();
  FRecords.Clear();
}

std::int64_t TSingleListSheet::TotalSize() {
  return TSheet::TotalSize() + FRecords.TotalSize();
}

std::int64_t TSingleListSheet::TotalRangeSize(int, const biff::TXlsCellRange&) {
  return TotalSize();
}

void TSingleListSheet::LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                      std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) {
  // Clearing first drops any earlier load, so loading twice does not append.
  Clear();
  int depth = 0;
  for (;;) {
    const std::uint16_t id = AHeader.Id;
    // The id is read before ReadRecord, which moves AHeader on to the following record.
    std::unique_ptr<biff::TBaseRecord> record = biff::ReadRecord(AStream, AHeader);
    // A BOF inside the sheet raises instead of being stored.
    if (id == biff::rid::Bof) base::Raise(base::TMessage::ErrorReadingRecords);
    if (id == biff::rid::Eof) {
      // After the break, AHeader holds the header of the record after EOF, as LoadFromStream
      // requires.
      TakeEOF(std::move(record));
      break;
    }
    // Labels attach to the shared string table before any filtering, so stored labels can resolve
    // their strings.
    if (auto* label = dynamic_cast<strings::TLabelSSTRecord*>(record.get()))
      label->AttachToSST(ASST);
    if (dynamic_cast<biff::TIgnoreRecord*>(record.get())) continue;
    if (id == biff::rid::Dimensions) {
      TakeDimensions(*record);
      continue;
    }
    if (id == biff::rid::CodeName) {
      TakeCodeName(std::move(record));
      continue;
    }
    // Inside a chart's BEGIN/END blocks the records belong to the chart's parts (axes,
    // series, ...), never to the sheet's settings.
    const bool linked = depth == 0;
    if (FNested && id == biff::rid::ChartBegin) ++depth;
    // The depth check keeps an unmatched END from driving depth below zero.
    if (FNested && id == biff::rid::ChartEnd && depth > 0) --depth;
    // The reference is taken before the move, because the record is still needed for linking after
    // the list owns it.
    biff::TBaseRecord& stored = *record;
    FRecords.Add(std::move(record));
    if (linked) FSettings.LinkRecord(stored);
  }
  // The BOF is taken only after a complete load, so a load that raises leaves the sheet unloaded.
  FBOF = std::move(AFirst);
}

void TSingleListSheet::SaveToStream(biff::TRecordSink& AStream) {
  // Saving an unloaded sheet raises before any byte is written.
  CheckLoaded();
  SaveBOF(AStream);
  FRecords.SaveToStream(AStream);
  // The code name is written separately because LoadFromStream kept it out of the list.
  SaveCodeName(AStream);
  SaveEOF(AStream);
}

void TSingleListSheet::SaveRangeToStream(biff::TRecordSink& AStream, int,
                                         const biff::TXlsCellRange&) {
  SaveToStream(AStream);
}

void TSingleListSheet::CopyRecordsTo(TSingleListSheet& ACopy) const {
  CopySectionTo(ACopy);
  ACopy.FRecords.CopyFrom(FRecords);
  // The copy's settings are linked to the copy's own records, not the source's.
  ACopy.LinkSettingRecords();
}

void TSingleListSheet::InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow,
                                                int ARowCount, int AFirstCol, int ALastCol,
                                                int ADestCol, int AColCount,
                                                const biff::TSheetInfo& ASheetInfo, bool) {
  // Counts are whole copies of the block: two copies of rows 2 to 4 insert 2 * 3 = 6 rows at
  // ADestRow.
  ArrangeInsertRowsAndCols(ADestRow, ARowCount * (ALastRow - AFirstRow + 1), ADestCol,
                           AColCount * (ALastCol - AFirstCol + 1), ASheetInfo);
}

void TSingleListSheet::DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                                         const biff::TSheetInfo& ASheetInfo) {
  // Deletion uses the insert path with negative counts.
  ArrangeInsertRowsAndCols(ARow, -ARowCount, ACol, -AColCount, ASheetInfo);
}

void TSingleListSheet::ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos,
                                                int AColCount, const biff::TSheetInfo& ASheetInfo) {
  // Only chart sheets, built with FNested set, have series links to move.
  if (!FNested) return;
  formulas::TTokenSheets sheets{ASheetInfo.InsSheet, ASheetInfo.FormulaSheet,
                                WorkbookGlobals().SheetReferences(), nullptr};
  // The tokens of each AI record are changed in place inside its body.
  for (std::size_t i = 0; i < FRecords.Count(); ++i)
    if (auto* series = dynamic_cast<records::TChartAIRecord*>(FRecords[i]))
      formulas::ArrangeInsertRowsAndCols(SeriesTokens(*series), ARowPos, ARowCount, AColPos,
                                         AColCount, sheets);
}

TTabrixChart::TTabrixChart(TWorkbookGlobals& AWorkbookGlobals)
    : TSingleListSheet(AWorkbookGlobals, true, records::TSheetSettings::ForChart) {}

std::unique_ptr<TSheet> TTabrixChart::DoCopyTo() const {
  auto copy = std::make_unique<TTabrixChart>(WorkbookGlobals());
  CopyRecordsTo(*copy);
  return copy;
}

TTabrixUnsupportedSheet::TTabrixUnsupportedSheet(TWorkbookGlobals& AWorkbookGlobals)
    : TSingleListSheet(AWorkbookGlobals, false, records::TSheetSettings::ForUnsupportedSheet) {}

std::unique_ptr<TSheet> TTabrixUnsupportedSheet::DoCopyTo() const {
  auto copy = std::make_unique<TTabrixUnsupportedSheet>(WorkbookGlobals());
  CopyRecordsTo(*copy);
  return copy;
}

}  // namespace engine::workbook
