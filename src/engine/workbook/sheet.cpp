/*
 * Implements what every kind of sheet shares: an optional code name record and the used range
 * remembered from the DIMENSIONS record read. The code name record sits outside the section's
 * record lists, so it is added into both size computations and written on its own by SaveCodeName.
 * Clear drops both, along with the base section's records and the settings' typed references.
 */
#include "engine/workbook/sheet.h"

namespace engine::workbook {

void TSheet::TakeDimensions(biff::TBaseRecord& ARecord) {
  FOriginalDimensions = RecordRef<records::TDimensionsRecord>(ARecord).Dimensions();
}

std::u16string TSheet::CodeName() const {
  return FCodeName ? FCodeName->Name() : std::u16string();
}

void TSheet::SetCodeName(std::u16string_view AName) {
  FCodeName = TCodeNameRecord::CreateNew(AName);
}

void TSheet::Clear() {
  TBaseSection::Clear();
  FCodeName.reset();
  FOriginalDimensions = {};
  Settings().ClearReferences();
}

std::int64_t TSheet::TotalSize() {
  // The code name's size is added here because the base section does not count it; leaving it out
  // would shift every directory offset that follows.
  return TBaseSection::TotalSize() + CodeNameSize();
}

std::int64_t TSheet::TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange) {
  return TBaseSection::TotalRangeSize(ASheetIndex, ACellRange) + CodeNameSize();
}

void TSheet::CopySectionTo(TSheet& ACopy) const {
  // Records are copied only when present; the code name is left to the copy's own EnsureCodeNames
  // pass at save time.
  if (FBOF) ACopy.FBOF = RecordAs<TBOFRecord>(FBOF->DoCopyTo());
  if (FEOF) ACopy.FEOF = RecordAs<TEOFRecord>(FEOF->DoCopyTo());
  ACopy.FOriginalDimensions = FOriginalDimensions;
}

void TSheet::TakeCodeName(std::unique_ptr<biff::TBaseRecord> ARecord) {
  FCodeName = RecordAs<TCodeNameRecord>(std::move(ARecord));
}

void TSheet::TakeEOF(std::unique_ptr<biff::TBaseRecord> ARecord) {
  // Bytes that trail a section's EOF belong to nothing; they are not written back.
  if (ARecord->Continue())
    FEOF = TEOFRecord::CreateNew();
  else
    FEOF = RecordAs<TEOFRecord>(std::move(ARecord));
}

void TSheet::SaveCodeName(biff::TRecordSink& AStream) {
  if (FCodeName) biff::SaveRecordChecked(*FCodeName, AStream);
}

}  // namespace engine::workbook
