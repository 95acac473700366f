/*
 * Builds and edits the bodies of ROW and DIMENSIONS records, and keeps a sheet's ROW records in a
 * list indexed by row number, with an empty slot for each row that has none. AddRecord takes the
 * records read from a file, and AddRow makes standard ones on demand. InsertRows and DeleteRows
 * open or close slots, then renumber the records after the change so each stored row matches its
 * index. The height, auto-height and outline queries answer from a row's record, or from a default
 * when the row has none.
 */
#include "engine/records/row_records.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/exception.h"
#include "engine/biff/record_ids.h"

namespace engine::records {

namespace {

// Set in byte 13 of every row record that CreateStandard makes or SetXF changes.
constexpr std::uint8_t kRowCreatedByEngine = 0x01;

}  // namespace

std::unique_ptr<TRowRecord> TRowRecord::CreateStandard(std::uint16_t ARow) {
  auto record =
      std::make_unique<TRowRecord>(biff::rid::Row, biff::TRecordData::Allocate(kDataSize));
  record->SetRow(ARow);
  // A new row has the standard height and the default XF, with no option bits set, so GetXF
  // reports the default XF until SetXF is called.
  record->SetWord(6, kStandardRowHeight);
  record->SetByte(13, kRowCreatedByEngine);
  record->SetWord(14, kDefaultXF);
  return record;
}

void TRowRecord::SetHeight(std::uint16_t AValue) {
  // Setting an explicit height also turns auto height off.
  SetWord(6, AValue);
  SetAutoHeight(false);
}

std::uint16_t TRowRecord::GetXF() const {
  // Only the low 12 bits of word 14 hold the XF; without the formatted option the stored word is
  // ignored and the default XF is returned.
  return IsFormatted() ? GetWord(14) & 0x0FFF : kDefaultXF;
}

void TRowRecord::SetXF(std::uint16_t AValue) {
  SetOption(kFormatted, true);
  // Besides setting the formatted option, SetXF sets the same byte-13 flag that CreateStandard
  // sets.
  SetByte(13, GetByte(13) | kRowCreatedByEngine);
  SetWord(14, AValue);
}

void TRowRecord::SetOutlineLevel(int ALevel) {
  // Only the outline bits of the options byte change; a level wider than the mask is cut to its
  // low bits.
  SetByte(12, static_cast<std::uint8_t>((GetByte(12) & ~kOutlineLevel) | (ALevel & kOutlineLevel)));
}

void TRowRecord::SetOption(std::uint8_t AMask, bool AValue) {
  const std::uint8_t options = GetByte(12);
  SetByte(12, static_cast<std::uint8_t>(AValue ? options | AMask : options & ~AMask));
}

std::unique_ptr<TDimensionsRecord> TDimensionsRecord::CreateFromData(const TDimensionsRec& AValue) {
  auto record = std::make_unique<TDimensionsRecord>(biff::rid::Dimensions,
                                                    biff::TRecordData::Allocate(kDataSize));
  record->SetCardinal(0, AValue.FirstRow);
  record->SetCardinal(4, AValue.LastRow);
  record->SetWord(8, AValue.FirstCol);
  record->SetWord(10, AValue.LastCol);
  record->SetWord(12, AValue.Extra);
  return record;
}

TDimensionsRec TDimensionsRecord::Dimensions() const {
  return {GetCardinal(0), GetCardinal(4), GetWord(8), GetWord(10), GetWord(12)};
}

TRowRecord& TRowRecordList::Row(std::size_t ARow) const {
  // Asking for a row that has no record raises instead of making one; AddRow is the call that
  // makes one.
  if (!HasRow(ARow)) base::Raise(base::TMessage::MissingRowRecord, {ARow});
  return *(*this)[ARow];
}

void TRowRecordList::AddRecord(std::unique_ptr<TRowRecord> ARecord) {
  // A ROW record with any other body size is refused before it is stored.
  if (ARecord->DataSize() != TRowRecord::kDataSize)
    base::Raise(base::TMessage::InvalidRecordWithId, {ARecord->Id()});
  const std::size_t row = ARecord->Row();
  // A second ROW record for the same row raises, so the first one read stays.
  if (HasRow(row)) base::Raise(base::TMessage::DuplicatedRowRecord);
  // Word 8 of the body is cleared on every record taken in.
  ARecord->SetWord(8, 0);
  // The list grows with empty slots up to the record's row.
  if (row >= Count()) Resize(row + 1);
  Replace(row, std::move(ARecord));
}

TRowRecord& TRowRecordList::AddRow(std::size_t ARow) {
  if (!HasRow(ARow)) {
    if (ARow >= Count()) Resize(ARow + 1);
    Replace(ARow, TRowRecord::CreateStandard(static_cast<std::uint16_t>(ARow)));
  }
  return *(*this)[ARow];
}

void TRowRecordList::DeleteRow(std::size_t ARow) {
  if (HasRow(ARow)) Replace(ARow, nullptr);
}

void TRowRecordList::Resize(std::size_t ACount) {
  while (Count() > ACount) Delete(Count() - 1);
  while (Count() < ACount) Add(nullptr);
}

void TRowRecordList::InsertRows(std::size_t APos, std::size_t ACount) {
  // A position at or past the last slot inserts nothing, because there are no rows there to move.
  if (APos >= Count() || ACount == 0) return;
  std::vector<std::unique_ptr<biff::TBaseRecord>> gap(ACount);
  auto& rows = Records();
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(APos),
              std::make_move_iterator(gap.begin()), std::make_move_iterator(gap.end()));
  // Slots pushed past kMaxRow are dropped together with their records; for example, inserting 10
  // rows into a full list of kMaxRow + 1 slots drops the last 10.
  Resize(std::min<std::size_t>(Count(), biff::kMaxRow + 1));
  // Each moved record gets its new row number, so every record's Row() keeps matching its slot.
  for (std::size_t row = APos + ACount; row < Count(); ++row)
    if (TRowRecord* record = (*this)[row]) record->SetRow(static_cast<std::uint16_t>(row));
}

void TRowRecordList::DeleteRows(std::size_t APos, std::size_t ACount) {
  if (APos >= Count() || ACount == 0) return;
  // The end is clamped to the list, so a deletion reaching past the last slot removes only the
  // slots that exist.
  const std::size_t end = std::min(Count(), APos + ACount);
  // The records are emptied first and their slots then erased, so the later rows move up by
  // exactly the number of slots removed.
  for (std::size_t row = APos; row < end; ++row) DeleteRow(row);
  auto& rows = Records();
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(APos),
             rows.begin() + static_cast<std::ptrdiff_t>(end));
  for (std::size_t row = APos; row < Count(); ++row)
    if (TRowRecord* record = (*this)[row]) record->SetRow(static_cast<std::uint16_t>(row));
}

int TRowRecordList::RowHeight(std::size_t ARow, int ADefault) const {
  // A row without a record has ADefault as its height.
  return HasRow(ARow) ? (*this)[ARow]->Height() : ADefault;
}

void TRowRecordList::SetRowHeight(std::size_t ARow, int AHeight) {
  // Because AddRow makes the row if needed, setting a height always leaves a ROW record, with auto
  // height off.
  AddRow(ARow).SetHeight(static_cast<std::uint16_t>(AHeight));
}

void TRowRecordList::AutoRowHeight(std::size_t ARow, bool AValue) {
  // Auto height changes only on an existing record; a row without one already counts as auto
  // height.
  if (HasRow(ARow)) (*this)[ARow]->SetAutoHeight(AValue);
}

bool TRowRecordList::IsAutoRowHeight(std::size_t ARow) const {
  return !HasRow(ARow) || (*this)[ARow]->IsAutoHeight();
}

int TRowRecordList::CalcGuts() const {
  int level = 0;
  for (std::size_t row = 0; row < Count(); ++row)
    if (const TRowRecord* record = (*this)[row]) level = std::max(level, record->OutlineLevel());
  return level;
}

}  // namespace engine::records
