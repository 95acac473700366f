/*
 * Holds the workbook-wide section: the sheet directory, the names, external references, the string
 * table, the formats, fonts and XF lists, the drawing group and every other record, kept in read
 * order. While loading, each record is routed to its typed list, and a placeholder marks where
 * each format list was first met in the misc list; the lists are written back at those
 * placeholders. Sizes are computed with the same parts and order as the save, so the workbook can
 * compute sheet offsets before anything is written. Range saves keep only one directory entry and
 * no drawing group.
 */
#include "engine/workbook/workbook_globals.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/biff/record_ids.h"
#include "engine/strings/string_records.h"

namespace engine::workbook {

namespace {

// A TEMPLATE record: a header without a body.
constexpr std::int64_t kTemplateRecordSize = biff::kRecordHeaderSize;

}  // namespace

TWorkbookGlobals::TWorkbookGlobals(const base::TXlsLocaleSettings& ASettings)
    : FFormats(ASettings) {}

TWorkbookGlobals::~TWorkbookGlobals() = default;

void TWorkbookGlobals::Clear() {
  TBaseSection::Clear();
  FSettings.ClearReferences();
  FPalette.Clear();
  FMiscRecords.Clear();
  FSST.Clear();
  FReferences.Clear();
  FBoundSheets.Clear();
  FNames.Clear();
  FDrawingGroup.Clear();
  FXF.Clear();
  FFonts.Clear();
  FFormats.Clear();
  // kNone marks a format list as not yet placed; LoadRecord places each list on its first record.
  FXFPlace = FFontPlace = FFormatPlace = kNone;
  FHasMacro = false;
  FIsXltTemplate = false;
  FCodeName.clear();
}

void TWorkbookGlobals::LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                      std::unique_ptr<TBOFRecord> AFirst, strings::TSST&) {
  Clear();
  for (;;) {
    const std::uint16_t id = AHeader.Id;
    // The id is taken before ReadRecord, and the record itself is passed on, because ReadRecord
    // advances AHeader to the next record.
    LoadRecord(AStream, AHeader, biff::ReadRecord(AStream, AHeader));
    if (id == biff::rid::Eof) break;
  }
  EnsureSubLists();
  // The BOF read by the caller is stored only after Clear and the loop have run.
  FBOF = std::move(AFirst);
}

void TWorkbookGlobals::AddSubList(biff::TRecordListCore& AList, std::size_t& APosition) {
  // The placeholder's index in the misc list becomes the list's remembered place.
  APosition = FMiscRecords.Add(biff::TSubListRecord::CreateAndAssign(AList));
}

void TWorkbookGlobals::LoadRecord(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                                  std::unique_ptr<biff::TBaseRecord> ARecord) {
  const std::uint16_t id = ARecord->Id();
  // The format lists are written where their first record stood.
  if (id == biff::rid::XF && FXFPlace == kNone) AddSubList(FXF, FXFPlace);
  if (id == biff::rid::Font && FFontPlace == kNone) AddSubList(FFonts, FFontPlace);
  if (id == biff::rid::Format && FFormatPlace == kNone) AddSubList(FFormats, FFormatPlace);
  // A new PALETTE record goes after the last XF or STYLE record.
  if (id == biff::rid::XF) FPalette.SetInsertIndex(FXFPlace + 1);
  if (id == biff::rid::Style) FPalette.SetInsertIndex(FMiscRecords.Count() + 1);
  if (id == biff::rid::ObProj) FHasMacro = true;
  if (id == biff::rid::CodeName) FCodeName = static_cast<const TCodeNameRecord&>(*ARecord).Name();
  // A BOF inside the globals means an unterminated section and is refused.
  if (id == biff::rid::Bof) base::Raise(base::TMessage::ErrorReadingRecords);

  // The flags and places above are set even for a record that is dropped here.
  if (dynamic_cast<biff::TIgnoreRecord*>(ARecord.get())) return;
  switch (id) {
    case biff::rid::BoundSheet:
      return FBoundSheets.Add(RecordAs<TBoundSheetRecord>(std::move(ARecord)));
    case biff::rid::Name:
      FNames.Add(RecordAs<formulas::TNameRecord>(std::move(ARecord)));
      return;
    case biff::rid::XF:
      FXF.Add(RecordAs<records::TXFRecord>(std::move(ARecord)));
      return;
    case biff::rid::Font:
      FFonts.Add(RecordAs<records::TFontRecord>(std::move(ARecord)));
      return;
    case biff::rid::Format:
      FFormats.Add(RecordAs<records::TFormatRecord>(std::move(ARecord)));
      return;
    case biff::rid::Eof:
      FEOF = RecordAs<TEOFRecord>(std::move(ARecord));
      return;
    case biff::rid::Sst:
      FSST.Load(*RecordAs<strings::TSSTRecord>(std::move(ARecord)));
      return;
    case biff::rid::SupBook:
      return FReferences.AddSupBook(RecordAs<formulas::TSupBookRecord>(std::move(ARecord)));
    case biff::rid::ExternName:
    case biff::rid::ExternNameBiff3:
      return FReferences.AddExternName(RecordAs<formulas::TExternNameRecord>(std::move(ARecord)));
    case biff::rid::ExternSheet:
      // The EXTERNSHEET record is read through a reference and not stored; the references keep
      // what they need from it.
      return FReferences.AddExternRef(RecordRef<formulas::TExternSheetRecord>(*ARecord));
    case biff::rid::MsoDrawingGroup:
      return FDrawingGroup.LoadFromStream(AStream, AHeader, std::move(ARecord));
    case biff::rid::Template:
      FIsXltTemplate = true;
      return;
    default: {
      if (id == biff::rid::Palette)
        FPalette.SetPaletteRecord(&dynamic_cast<records::TPaletteRecord&>(*ARecord));
      // The reference is taken before the move, since ARecord is empty afterwards; LinkRecord then
      // sees the stored record.
      biff::TBaseRecord& stored = *ARecord;
      FMiscRecords.Add(std::move(ARecord));
      FSettings.LinkRecord(stored);
      return;
    }
  }
}

void TWorkbookGlobals::EnsureSubLists() {
  // A file may lack a list (no FORMAT record when every number format is built in); records
  // added to it later must still be written, so it gets a place in the order FONT, FORMAT, XF.
  auto insert = [this](std::size_t APosition, biff::TRecordListCore& AList) {
    FMiscRecords.Insert(APosition, biff::TSubListRecord::CreateAndAssign(AList));
    // Every remembered index at or after the insertion shifts by one. With FORMAT at 3 and XF at
    // 5, fonts inserted at 3 move them to 4 and 6.
    if (FPalette.InsertIndex() >= APosition) FPalette.SetInsertIndex(FPalette.InsertIndex() + 1);
    for (std::size_t* place : {&FXFPlace, &FFontPlace, &FFormatPlace})
      if (*place != kNone && *place >= APosition) ++*place;
  };
  if (FFontPlace == kNone) {
    const std::size_t at = std::min({FFormatPlace, FXFPlace, FMiscRecords.Count()});
    insert(at, FFonts);
    FFontPlace = at;
  }
  if (FFormatPlace == kNone) {
    // A missing FORMAT list goes right after the fonts, and a missing XF list right after the
    // formats, keeping FONT, FORMAT, XF order.
    insert(FFontPlace + 1, FFormats);
    FFormatPlace = FFontPlace + 1;
  }
  if (FXFPlace == kNone) insert(FFormatPlace + 1, FXF);
}

std::int64_t TWorkbookGlobals::SizeAround() {
  // These are the parts both save paths write; the TEMPLATE record is not kept in any list, so it
  // is counted as one bare header when the flag is set.
  return (FIsXltTemplate ? kTemplateRecordSize : 0) + FramingSize() + FSST.TotalSize() +
         FReferences.TotalSize() + FMiscRecords.TotalSize() + FNames.TotalSize() + FXF.TotalSize() +
         FFonts.TotalSize() + FFormats.TotalSize();
}

std::int64_t TWorkbookGlobals::TotalSize() {
  return SizeAround() + FBoundSheets.TotalSize() + FDrawingGroup.TotalSize();
}

std::int64_t TWorkbookGlobals::TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange&) {
  // A range save writes only sheet ASheetIndex's directory entry and no drawing group, matching
  // SaveRangeToStream.
  return SizeAround() + FBoundSheets.TotalRangeSize(static_cast<std::size_t>(ASheetIndex));
}

void TWorkbookGlobals::SaveHead(biff::TRecordSink& AStream) {
  CheckLoaded();
  SaveBOF(AStream);
  if (FIsXltTemplate) biff::SaveRecordChecked(*TTemplateRecord::CreateNew(), AStream);
  FMiscRecords.SaveToStream(AStream);
}

void TWorkbookGlobals::SaveNamesAndReferences(biff::TRecordSink& AStream) {
  FReferences.SaveToStream(AStream);
  FNames.SaveToStream(AStream);
}

void TWorkbookGlobals::SaveTail(biff::TRecordSink& AStream) {
  FSST.SaveToStream(AStream);
  SaveEOF(AStream);
}

void TWorkbookGlobals::SaveToStream(biff::TRecordSink& AStream) {
  SaveHead(AStream);
  FBoundSheets.SaveToStream(AStream);
  SaveNamesAndReferences(AStream);
  // Sits between the names and the string table, the same order in which TotalSize counts it.
  FDrawingGroup.SaveToStream(AStream);
  SaveTail(AStream);
}

void TWorkbookGlobals::SaveRangeToStream(biff::TRecordSink& AStream, int ASheetIndex,
                                         const biff::TXlsCellRange&) {
  SaveHead(AStream);
  FBoundSheets.SaveRangeToStream(AStream, static_cast<std::size_t>(ASheetIndex));
  SaveNamesAndReferences(AStream);
  SaveTail(AStream);
}

void TWorkbookGlobals::InsertSheets(int ACopyFrom, std::size_t ABeforeSheet,
                                    std::uint16_t AOptionFlags, std::u16string_view AName,
                                    int ASheetCount) {
  if (ASheetCount <= 0) return;
  const int before = static_cast<int>(ABeforeSheet);
  // The references refuse a count they cannot hold before anything has changed.
  FReferences.InsertSheets(before, ASheetCount);
  // Each new entry is inserted at the same index, so later entries stand before earlier ones.
  for (int i = 0; i < ASheetCount; ++i) FBoundSheets.InsertSheet(ABeforeSheet, AOptionFlags, AName);
  FNames.InsertSheets(ACopyFrom, before, ASheetCount, &FReferences);
}

void TWorkbookGlobals::DeleteSheets(std::size_t ASheetIndex, int ASheetCount) {
  // Workbooks with a macro project refuse sheet deletion altogether.
  if (FHasMacro) base::Raise(base::TMessage::CantDeleteSheetWithMacros);
  // The count is clipped to the sheets that exist: with 5 entries, index 3 and count 10, two are
  // deleted. A count of 0 or less, or an index past the end, changes nothing.
  const int count =
      std::min(ASheetCount, static_cast<int>(FBoundSheets.Count()) - static_cast<int>(ASheetIndex));
  if (count <= 0) return;
  // The references take the deletion as an insertion of a negative count.
  FReferences.InsertSheets(static_cast<int>(ASheetIndex), -count);
  for (int i = 0; i < count; ++i) FBoundSheets.DeleteSheet(ASheetIndex);
  FNames.DeleteSheets(static_cast<int>(ASheetIndex), count);
}

void TWorkbookGlobals::InsertAndCopyRowsAndCols(int ASheetNo, int ARowPos, int ARowCount,
                                                int AColPos, int AColCount) {
  FNames.ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount,
                                  formulas::TTokenSheets{ASheetNo, -1, &FReferences, nullptr});
}

formulas::TNameRecord* TWorkbookGlobals::AddName(const formulas::TXlsNamedRange& ARange,
                                                 formulas::IFormulaContext& ACellList) {
  return formulas::AddName(FNames, FMiscRecords, ARange, FBoundSheets, ACellList);
}

}  // namespace engine::workbook
