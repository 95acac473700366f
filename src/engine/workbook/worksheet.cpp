#include "engine/workbook/worksheet.h"

#include "base/exception.h"
#include "engine/biff/record_ids.h"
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
  return ARecord.DataSize() >= 8 && ARange.Contains(ARecord.GetWord(0), ARecord.GetWord(4));
}

}  // namespace

void TSheetCFFormulas::ArrangeInsertRowsAndCols(std::span<std::uint8_t> ATokens, int ARowPos,
                                                int ARowCount, int AColPos, int AColCount,
                                                const biff::TSheetInfo& ASheetInfo) const {
  formulas::ArrangeInsertRowsAndCols(
      ATokens, ARowPos, ARowCount, AColPos, AColCount,
      formulas::TTokenSheets{ASheetInfo.InsSheet, ASheetInfo.FormulaSheet,
                             FGlobals->SheetReferences(), nullptr});
}

TWorkSheet::TWorkSheet(TWorkbookGlobals& AWorkbookGlobals)
    : TSheet(AWorkbookGlobals),
      FCFFormulas(AWorkbookGlobals),
      FRanges(FCFFormulas),
      FSettings(records::TSheetSettings::ForWorksheet(FMiscRecords1, FMiscRecords2)) {}

TWorkSheet::~TWorkSheet() = default;

void TWorkSheet::Clear() {
  TSheet::Clear();
  FMiscRecords1.Clear();
  FMiscRecords2.Clear();
  FCurrentList = &FMiscRecords1;
  FHPageBreaks.Clear();
  FVPageBreaks.Clear();
  FDrawing.Clear();
  FCellRecords.Clear();
  FRanges.Clear();
  FNotes.Clear();
  FColumns.Clear();
  FHLinks.Clear();
  FDefRowHeight = kDefaultRowHeight;
  FDefColWidth = kDefaultColWidth;
}

void TWorkSheet::LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) {
  Clear();
  TWidthState widths;
  for (;;) {
    const std::uint16_t id = AHeader.Id;
    LoadRecord(AStream, AHeader, biff::ReadRecord(AStream, AHeader), ASST, widths);
    if (id == rid::Eof) break;
  }
  FCurrentList = &FMiscRecords1;
  FBOF = std::move(AFirst);
}

void TWorkSheet::LoadRecord(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                            std::unique_ptr<biff::TBaseRecord> ARecord, strings::TSST& ASST,
                            TWidthState& AWidths) {
  const std::uint16_t id = ARecord->Id();
  if (id == rid::Window2) FCurrentList = &FMiscRecords2;
  switch (id) {
    case rid::DefColWidth: {
      const int width = static_cast<const records::TDefColWidthRecord&>(*ARecord).Width();
      if (width != 8 || !AWidths.StandardWidthSeen) {
        AWidths.LastDefColWidth = width;
        FDefColWidth = kCharWidth * width;
      }
      break;
    }
    case rid::StandardWidth:
      if (AWidths.LastDefColWidth == 8) {
        AWidths.StandardWidthSeen = true;
        FDefColWidth = static_cast<const records::TStandardWidthRecord&>(*ARecord).Width();
      }
      break;
    case rid::DefaultRowHeight:
      FDefRowHeight = static_cast<const records::TDefRowHeightRecord&>(*ARecord).Height();
      break;
    case rid::LabelSst:
      static_cast<strings::TLabelSSTRecord&>(*ARecord).AttachToSST(ASST);
      break;
    case rid::Bof:
      base::Raise(base::TMessage::ErrorReadingRecords);
    default:
      break;
  }

  if (dynamic_cast<biff::TIgnoreRecord*>(ARecord.get())) return;
  switch (id) {
    case rid::MsoDrawing:
      return FDrawing.LoadFromStream(AStream, AHeader, std::move(ARecord));
    case rid::Dimensions:
      return TakeDimensions(*ARecord);
    case rid::Note:
      FNotes.Add(std::move(ARecord));
      return;
    case rid::ColInfo:
      FColumns.Add(std::move(ARecord));
      return;
    case rid::Blank:
    case rid::Number:
    case rid::Rk:
    case rid::BoolErr:
    case rid::Label:
    case rid::RString:
    case rid::LabelSst:
    case rid::Formula:
    case rid::MulRk:
    case rid::MulBlank:
    case rid::Row:
    case rid::ShrFmla:
    case rid::String:
    case rid::Array:
      FCellRecords.Add(std::move(ARecord));
      return;
    case rid::CondFmt:
      return FRanges.LoadCondFmt(AStream, AHeader,
                                 static_cast<const records::TCondFmtRecord&>(*ARecord));
    case rid::MergedCells:
      return FRanges.LoadMergedCells(AStream, AHeader,
                                     static_cast<const records::TCellMergingRecord&>(*ARecord));
    case rid::HLink:
      FHLinks.Add(std::move(ARecord));
      return;
    case rid::HorizontalPageBreaks:
      FHPageBreaks.Add(std::move(ARecord));
      return;
    case rid::VerticalPageBreaks:
      FVPageBreaks.Add(std::move(ARecord));
      return;
    case rid::Eof:
      return TakeEOF(std::move(ARecord));
    case rid::CodeName:
      return TakeCodeName(std::move(ARecord));
    default: {
      biff::TBaseRecord& stored = *ARecord;
      FCurrentList->Add(std::move(ARecord));
      FSettings.LinkRecord(stored);
      return;
    }
  }
}

std::int64_t TWorkSheet::FixedGroupsSize() const {
  return FramingSize() + CodeNameSize() + FMiscRecords1.TotalSize() + FMiscRecords2.TotalSize();
}

std::int64_t TWorkSheet::FixTotalSize(bool) {
  constexpr std::int64_t kDimensionsSize = biff::kRecordHeaderSize + 14;
  return FixedGroupsSize() + FHPageBreaks.TotalSize() + FVPageBreaks.TotalSize() +
         FColumns.TotalSize() + kDimensionsSize + FCellRecords.TotalSize() + FDrawing.TotalSize() +
         FNotes.TotalSize() + FRanges.TotalSize() + FHLinks.TotalSize();
}

std::int64_t TWorkSheet::HLinksRangeSize(const biff::TXlsCellRange& ACellRange) const {
  std::int64_t size = 0;
  for (std::size_t i = 0; i < FHLinks.Count(); ++i)
    if (LinkInRange(*FHLinks[i], ACellRange)) size += FHLinks[i]->TotalSize();
  return size;
}

std::int64_t TWorkSheet::TotalRangeSize(int, const biff::TXlsCellRange& ACellRange) {
  constexpr std::int64_t kDimensionsSize = biff::kRecordHeaderSize + 14;
  return FixedGroupsSize() + FColumns.TotalSize() + kDimensionsSize + FCellRecords.TotalSize() +
         FRanges.TotalRangeSize(ACellRange) + HLinksRangeSize(ACellRange);
}

void TWorkSheet::SaveToStream(biff::TRecordSink& AStream) {
  CheckLoaded();
  SaveBOF(AStream);
  FMiscRecords1.SaveToStream(AStream);
  FHPageBreaks.SaveToStream(AStream);
  FVPageBreaks.SaveToStream(AStream);
  FColumns.SaveToStream(AStream);
  std::uint8_t dimensions[4 + 14] = {0x00, 0x02, 14, 0};
  AStream.WriteMem(dimensions, sizeof dimensions);
  FCellRecords.SaveToStream(AStream);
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
  FColumns.SaveToStream(AStream);
  std::uint8_t dimensions[4 + 14] = {0x00, 0x02, 14, 0};
  AStream.WriteMem(dimensions, sizeof dimensions);
  FCellRecords.SaveToStream(AStream);
  FMiscRecords2.SaveToStream(AStream);
  FRanges.SaveRangeToStream(AStream, ACellRange);
  for (std::size_t i = 0; i < FHLinks.Count(); ++i)
    if (LinkInRange(*FHLinks[i], ACellRange)) biff::SaveRecordChecked(*FHLinks[i], AStream);
  SaveCodeName(AStream);
  SaveEOF(AStream);
}

std::unique_ptr<TSheet> TWorkSheet::DoCopyTo() const {
  auto copy = std::make_unique<TWorkSheet>(WorkbookGlobals());
  CopySectionTo(*copy);
  copy->FMiscRecords1.CopyFrom(FMiscRecords1);
  copy->FMiscRecords2.CopyFrom(FMiscRecords2);
  copy->FHPageBreaks.CopyFrom(FHPageBreaks);
  copy->FVPageBreaks.CopyFrom(FVPageBreaks);
  copy->FDrawing.CopyFrom(FDrawing);
  copy->FCellRecords.CopyFrom(FCellRecords);
  copy->FRanges.CopyFrom(FRanges);
  copy->FNotes.CopyFrom(FNotes);
  copy->FColumns.CopyFrom(FColumns);
  copy->FHLinks.CopyFrom(FHLinks);
  copy->FDefRowHeight = FDefRowHeight;
  copy->FDefColWidth = FDefColWidth;
  copy->LinkSettingRecords();
  return copy;
}

void TWorkSheet::InsertAndCopyRowsAndCols(int, int, int, int, int, int, int, int,
                                          const biff::TSheetInfo&, bool) {}
void TWorkSheet::DeleteRowsAndCols(int, int, int, int, const biff::TSheetInfo&) {}
void TWorkSheet::ArrangeInsertRowsAndCols(int, int, int, int, const biff::TSheetInfo&) {}
void TWorkSheet::ArrangeCopySheet(const biff::TSheetInfo&) {}

}  // namespace engine::workbook
