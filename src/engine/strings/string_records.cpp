/*
 * Ties text cells to the shared string table by reference counts, and reads the text kept inside
 * LABEL and RSTRING records. A LABELSST cell holds a table and an entry, and takes one reference
 * when it attaches, is copied or is given new text. It gives that reference back when its text is
 * replaced or the cell is destroyed. Before the cell is written, the string's index from the
 * table's last save goes into its body.
 */
#include "engine/strings/string_records.h"

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"

namespace engine::strings {

static_assert(sizeof(TLabelSSTRecord) <= 48);

namespace {

// Row, column and XF (2 bytes each), then the 4-byte string index at offset 6.
constexpr std::size_t kLabelSstSize = 10;
constexpr std::size_t kTextAt = 6;

}  // namespace

TSSTRecord::TSSTRecord(std::uint16_t AId, biff::TRecordData AData)
    : TConcreteRecord(AId, std::move(AData)), FCount(GetCardinal(4)) {}

TLabelSSTRecord::~TLabelSSTRecord() {
  // Only a cell that holds an entry has a reference to give back.
  if (FSST && FEntry != TSST::kNoEntry) FSST->Release(FEntry);
}

std::unique_ptr<TLabelSSTRecord> TLabelSSTRecord::CreateFromData(std::uint16_t ARow,
                                                                 std::uint16_t ACol,
                                                                 std::uint16_t AXF, TSST& ASST) {
  auto record = std::make_unique<TLabelSSTRecord>(biff::rid::LabelSst,
                                                  biff::TRecordData::Allocate(kLabelSstSize));
  record->SetRow(ARow);
  record->SetColumn(ACol);
  record->SetXF(AXF);
  record->FSST = &ASST;
  return record;
}

void TLabelSSTRecord::AttachToSST(TSST& ASST) {
  // The index is a position in the table's current order, so this must run while the table is
  // still in file order, before any Sort.
  std::uint32_t index = GetCardinal(kTextAt);
  if (index >= ASST.Count()) base::Raise(base::TMessage::ErrorReadingRecords);
  TSST::TEntry entry = ASST.EntryAt(index);
  // The new reference is taken before the old one is released, so an entry attached again never
  // drops to zero uses on the way.
  ASST.AddRef(entry);
  if (FSST && FEntry != TSST::kNoEntry) FSST->Release(FEntry);
  FSST = &ASST;
  FEntry = entry;
}

std::u16string TLabelSSTRecord::AsString() const {
  return FSST && FEntry != TSST::kNoEntry ? FSST->EntryString(FEntry) : std::u16string();
}

TRichString TLabelSSTRecord::AsRichString() const {
  return FSST && FEntry != TSST::kNoEntry ? FSST->EntryRichString(FEntry) : TRichString();
}

void TLabelSSTRecord::SetEntry(TSST::TEntry AEntry) {
  // The reference for AEntry was already taken by AddString, so only the old entry is released
  // here.
  TSST::TEntry old = std::exchange(FEntry, AEntry);
  if (old != TSST::kNoEntry) FSST->Release(old);
}

void TLabelSSTRecord::SetAsString(std::u16string_view AValue) {
  if (!FSST) base::Raise(base::TMessage::TextCellWithoutString);
  SetEntry(FSST->AddString(AValue));
}

void TLabelSSTRecord::SetAsRichString(const TRichString& AValue) {
  if (!FSST) base::Raise(base::TMessage::TextCellWithoutString);
  SetEntry(FSST->AddString(AValue.Value, AValue.RTFRuns));
}

std::unique_ptr<biff::TBaseRecord> TLabelSSTRecord::DoCopyTo() const {
  std::unique_ptr<biff::TBaseRecord> copy = TConcreteRecord::DoCopyTo();
  auto& label = static_cast<TLabelSSTRecord&>(*copy);
  label.FSST = FSST;
  label.FEntry = FEntry;
  // Each copy owns a reference, so destroying both the original and the copy releases the entry
  // twice.
  if (FSST && FEntry != TSST::kNoEntry) FSST->AddRef(FEntry);
  return copy;
}

void TLabelSSTRecord::SaveToStream(biff::TRecordSink& AStream) {
  if (!FSST || FEntry == TSST::kNoEntry) base::Raise(base::TMessage::TextCellWithoutString);
  // WrittenIndex comes from the table's last SaveToStream, so the table must be written before its
  // cells for this index to match.
  SetCardinal(kTextAt, FSST->WrittenIndex(FEntry));
  TConcreteRecord::SaveToStream(AStream);
}

std::u16string TLabelRecord::AsString() const {
  biff::TRecordCursor cursor{this, kTextAt};
  return TExcelString(2, cursor).Value();
}

std::u16string TRStringRecord::AsString() const {
  return GetAsRichString().Value;
}

TRichString TRStringRecord::GetAsRichString() const {
  biff::TRecordCursor cursor{this, kTextAt};
  TRichString result{TExcelString(2, cursor).Value(), {}};
  std::uint8_t bytes[4];
  // After the text, a 2-byte run count; for example, a count of 2 is followed by 8 bytes, read 4
  // at a time as first character and font index.
  biff::ReadRecordBytes(cursor, 2, bytes);
  result.RTFRuns.resize(base::LoadLE16(bytes));
  for (TRTFRun& run : result.RTFRuns) {
    biff::ReadRecordBytes(cursor, 4, bytes);
    run = {base::LoadLE16(bytes), base::LoadLE16(bytes + 2)};
  }
  return result;
}

void RegisterRecordClasses(biff::TRecordFactory& AFactory) {
  using biff::TRecordClassId;
  // Each record class is mapped to the constructor the reader uses for it.
  AFactory.Register(TRecordClassId::Sst, biff::ConstructRecord<TSSTRecord>);
  AFactory.Register(TRecordClassId::LabelSst, biff::ConstructRecord<TLabelSSTRecord>);
  AFactory.Register(TRecordClassId::Label, biff::ConstructRecord<TLabelRecord>);
  AFactory.Register(TRecordClassId::RString, biff::ConstructRecord<TRStringRecord>);
}

}  // namespace engine::strings
