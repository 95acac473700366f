/*
 * Reads, keeps, writes and edits the workbook's sheet reference table. The table is made of
 * SUPBOOK records, each owning the EXTERNNAME records that follow it, and a flat list of
 * EXTERNSHEET entries. Loading appends records in file order. Formulas add entries through
 * FindOrAdd, which reuses an equal entry. Saving writes every SUPBOOK and then the entries, split
 * into an EXTERNSHEET record and CONTINUE records. FLocalSupBook indexes the self-reference
 * SUPBOOK and stays -1 until one is read or created; every call that makes or renumbers local
 * entries depends on it.
 */
#include "engine/formulas/references.h"

#include <algorithm>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_lists.h"
#include "engine/biff/record_reader.h"
#include "engine/strings/excel_string.h"

namespace engine::formulas {

namespace {

using base::TMessage;

// Stored little-endian at offset 2 of a 4-byte SUPBOOK body, these give the bytes 01 04 and 01 3A
// that mark the self-reference and add-in forms.
constexpr std::uint16_t kSelfReferenceMark = 0x0401;
constexpr std::uint16_t kAddInMark = 0x3A01;
constexpr std::size_t kMarkSupBookSize = 4;
// Sheet numbers from here up (0xFFFE the workbook, 0xFFFF a deleted sheet) are not real sheets, so
// InsertSheets neither renumbers them nor counts them toward the highest sheet.
constexpr std::uint16_t kWorkbookLevel = 0xFFFE;
// A sheet number past which insertion refuses.
constexpr std::int64_t kMaxSheetNumber = 65000;

// Three 16-bit fields per entry: the SUPBOOK index, the first sheet and the last sheet.
constexpr std::size_t kEntrySize = 6;
// EXTERNSHEET records hold at most 1370 entries (8220 bytes) each.
constexpr std::size_t kEntryBytesPerRecord = 8220;

// The cursor of a record that has just read the sheet count.
biff::TRecordCursor AfterSheetCount(const biff::TBaseRecord& ARecord) {
  // Both string readers start past the 16-bit sheet count, so a body shorter than 2 bytes is
  // rejected before any string is read.
  if (ARecord.DataSize() < 2) base::Raise(TMessage::ErrorReadingRecords);
  return {&ARecord, 2};
}

// Writes a bare 4-byte header (id, then body size) so that the EXTERNSHEET body can be streamed in
// pieces; every caller passes at most 8222, which fits the 16-bit size.
void WriteHeader(biff::TRecordSink& AStream, std::uint16_t AId, std::size_t ASize) {
  std::uint8_t header[biff::kRecordHeaderSize];
  base::StoreLE16(header, AId);
  base::StoreLE16(header + 2, static_cast<std::uint16_t>(ASize));
  AStream.WriteMem(header, sizeof header);
}

}  // namespace

// ---- records ----

std::u16string TExternNameRecord::Name() const {
  constexpr std::size_t kNameAt = 6;
  const std::size_t count = GetByte(kNameAt);
  const bool wide = (GetByte(kNameAt + 1) & 0x01) != 0;
  const std::size_t charSize = wide ? 2 : 1;
  // CheckRange rejects a body too short for count characters of 1 or 2 bytes each, starting at
  // offset 8; for example, 5 wide characters need bytes 8 to 17.
  base::CheckRange(DataSize(), kNameAt + 2, count * charSize);
  std::u16string name(count, u'\0');
  const std::uint8_t* chars = Data().data() + kNameAt + 2;
  // Narrow characters widen one byte to one UTF-16 unit; wide ones are loaded as little-endian
  // 16-bit units.
  for (std::size_t i = 0; i < count; ++i)
    name[i] = wide ? static_cast<char16_t>(base::LoadLE16(chars + 2 * i)) : chars[i];
  return name;
}

// Builds the 4-byte self-reference body, with the sheet count at 0 and the mark at 2, which
// IsSelfReference then recognises.
std::unique_ptr<TSupBookRecord> TSupBookRecord::CreateSelfReference(std::uint16_t ASheetCount) {
  auto record = std::make_unique<TSupBookRecord>(biff::rid::SupBook,
                                                 biff::TRecordData::Allocate(kMarkSupBookSize));
  record->SetWord(0, ASheetCount);
  record->SetWord(2, kSelfReferenceMark);
  return record;
}

// Both tests require exactly 4 bytes, so the SUPBOOK of another workbook, which also carries a
// path, is never taken for either form.
bool TSupBookRecord::IsSelfReference() const noexcept {
  return DataSize() == kMarkSupBookSize && base::LoadLE16(Data().data() + 2) == kSelfReferenceMark;
}

bool TSupBookRecord::IsAddIn() const noexcept {
  return DataSize() == kMarkSupBookSize && base::LoadLE16(Data().data() + 2) == kAddInMark;
}

std::u16string TSupBookRecord::BookName() const {
  biff::TRecordCursor cursor = AfterSheetCount(*this);
  return strings::TExcelString(2, cursor).Value();
}

std::vector<std::u16string> TSupBookRecord::SheetNames() const {
  biff::TRecordCursor cursor = AfterSheetCount(*this);
  // The book name comes first; reading it here only moves the cursor on to the sheet names.
  strings::TExcelString(2, cursor);
  std::vector<std::u16string> names;
  // The word at offset 0 gives how many names follow; each read advances the cursor.
  for (std::uint16_t i = 0, count = GetWord(0); i < count; ++i)
    names.push_back(strings::TExcelString(2, cursor).Value());
  return names;
}

void TSupBookRecord::AddExternName(std::unique_ptr<TExternNameRecord> ARecord) {
  FExternNames.push_back(std::move(ARecord));
}

// Writes the SUPBOOK and then its EXTERNNAME records, so they follow it as loading expects;
// TotalSize adds up the same records.
void TSupBookRecord::SaveToStream(biff::TRecordSink& AStream) {
  TConcreteRecord::SaveToStream(AStream);
  for (const auto& name : FExternNames) biff::SaveRecordChecked(*name, AStream);
}

std::int64_t TSupBookRecord::TotalSize() const {
  std::int64_t size = TConcreteRecord::TotalSize();
  for (const auto& name : FExternNames) size += name->TotalSize();
  return size;
}

std::unique_ptr<biff::TBaseRecord> TSupBookRecord::DoCopyTo() const {
  std::unique_ptr<biff::TBaseRecord> copy = TConcreteRecord::DoCopyTo();
  auto& supBook = static_cast<TSupBookRecord&>(*copy);
  // Each EXTERNNAME is copied as well, so the copy owns its own list and lives independently of
  // the original.
  for (const auto& name : FExternNames) {
    std::unique_ptr<biff::TBaseRecord> nameCopy = name->DoCopyTo();
    supBook.FExternNames.emplace_back(static_cast<TExternNameRecord*>(nameCopy.release()));
  }
  return copy;
}

// ---- loading and saving ----

void TReferences::AddSupBook(std::unique_ptr<TSupBookRecord> ARecord) {
  // When a file holds several self-references, the last one read becomes the local SUPBOOK.
  if (ARecord->IsSelfReference()) FLocalSupBook = static_cast<int>(FSupBooks.size());
  FSupBooks.push_back(std::move(ARecord));
}

void TReferences::AddExternName(std::unique_ptr<TExternNameRecord> ARecord) {
  // An EXTERNNAME belongs to the SUPBOOK before it; when none has been read yet, the file is
  // rejected.
  if (FSupBooks.empty()) base::Raise(TMessage::ErrorReadingRecords);
  FSupBooks.back()->AddExternName(std::move(ARecord));
}

void TReferences::AddExternRef(const TExternSheetRecord& ARecord) {
  // Every byte the count announces must be there before anything is read.
  const auto size = static_cast<std::size_t>(ARecord.TotalSizeNoHeaders());
  biff::TRecordCursor cursor{&ARecord, 0};
  std::uint8_t bytes[kEntrySize];
  if (size < 2) base::Raise(TMessage::ErrorReadingRecords);
  biff::ReadRecordBytes(cursor, 2, bytes);
  const std::size_t count = base::LoadLE16(bytes);
  // For example, a count of 3 needs 2 + 18 = 20 bytes across the record and its CONTINUE records;
  // because this check runs before any entry is read, a short record adds no entries.
  if (size < 2 + kEntrySize * count) base::Raise(TMessage::ErrorReadingRecords);
  // The 16-bit count on save caps the total, so the entries of several EXTERNSHEET records
  // together must stay within kMaxEntries.
  if (FExternRefs.size() + count > static_cast<std::size_t>(kMaxEntries))
    base::Raise(TMessage::TooManyEntries, {FExternRefs.size() + count, kMaxEntries});
  for (std::size_t i = 0; i < count; ++i) {
    biff::ReadRecordBytes(cursor, kEntrySize, bytes);
    FExternRefs.push_back(
        {base::LoadLE16(bytes), base::LoadLE16(bytes + 2), base::LoadLE16(bytes + 4)});
  }
}

std::int64_t TReferences::TotalSize() const {
  std::int64_t size = 0;
  for (const auto& supBook : FSupBooks) size += supBook->TotalSize();
  // With no entries, no EXTERNSHEET record is written, which matches SaveToStream.
  if (FExternRefs.empty()) return size;
  const auto entryBytes = static_cast<std::int64_t>(kEntrySize * FExternRefs.size());
  // For example, 2000 entries take 12000 bytes and give continues = 11999 / 8220 = 1, so the size
  // is 12000 + 6 (header and count) + 4 (one CONTINUE header) = 12010. Subtracting 1 keeps exactly
  // 8220 bytes within one record.
  const auto continues = (entryBytes - 1) / static_cast<std::int64_t>(kEntryBytesPerRecord);
  return size + entryBytes + 6 + 4 * continues;
}

void TReferences::SaveToStream(biff::TRecordSink& AStream) const {
  for (const auto& supBook : FSupBooks) biff::SaveRecordChecked(*supBook, AStream);
  if (FExternRefs.empty()) return;
  std::vector<std::uint8_t> entries(kEntrySize * FExternRefs.size());
  for (std::size_t i = 0; i < FExternRefs.size(); ++i) {
    std::uint8_t* at = entries.data() + kEntrySize * i;
    base::StoreLE16(at, FExternRefs[i].SupBookRecord);
    base::StoreLE16(at + 2, FExternRefs[i].FirstSheet);
    base::StoreLE16(at + 4, FExternRefs[i].LastSheet);
  }
  // The first record carries the count of all entries plus up to 8220 entry bytes; 12000 bytes
  // split into 8220 here and 3780 in one CONTINUE. 8220 is a multiple of 6, so no entry is split
  // between records.
  std::size_t done = std::min(entries.size(), kEntryBytesPerRecord);
  WriteHeader(AStream, biff::rid::ExternSheet, 2 + done);
  std::uint8_t count[2];
  base::StoreLE16(count, static_cast<std::uint16_t>(FExternRefs.size()));
  AStream.WriteMem(count, sizeof count);
  AStream.WriteMem(entries.data(), static_cast<std::uint32_t>(done));
  while (done < entries.size()) {
    const std::size_t part = std::min(entries.size() - done, kEntryBytesPerRecord);
    WriteHeader(AStream, biff::rid::Continue, part);
    AStream.WriteMem(entries.data() + done, static_cast<std::uint32_t>(part));
    done += part;
  }
}

void TReferences::Clear() {
  FSupBooks.clear();
  FExternRefs.clear();
  // Resetting to -1 makes the next AddSheet create a new self-reference SUPBOOK.
  FLocalSupBook = -1;
}

// ---- formulas ----

const TExternRef& TReferences::Entry(int ASheetRef) const {
  const int count = static_cast<int>(FExternRefs.size());
  // A negative or past-the-end sheet reference raises before any entry is touched.
  if (ASheetRef < 0 || ASheetRef >= count)
    base::Raise(TMessage::IndexOutOfRange, {ASheetRef, "Sheet Reference", 0, count});
  return FExternRefs[static_cast<std::size_t>(ASheetRef)];
}

bool TReferences::IsLocal(const TExternRef& AEntry) const noexcept {
  // An entry whose SUPBOOK index lies past the list counts as not local instead of failing.
  return AEntry.SupBookRecord < FSupBooks.size() &&
         FSupBooks[AEntry.SupBookRecord]->IsSelfReference();
}

int TReferences::FindOrAdd(std::uint16_t AFirstSheet, std::uint16_t ALastSheet) {
  // This needs FLocalSupBook >= 0: AddSheet creates the self-reference first, and SetSheet raises
  // without it. An equal entry is reused, so each sheet range is stored once.
  const TExternRef wanted{static_cast<std::uint16_t>(FLocalSupBook), AFirstSheet, ALastSheet};
  auto found = std::find(FExternRefs.begin(), FExternRefs.end(), wanted);
  if (found != FExternRefs.end()) return static_cast<int>(found - FExternRefs.begin());
  if (FExternRefs.size() >= static_cast<std::size_t>(kMaxEntries))
    base::Raise(TMessage::TooManyEntries, {FExternRefs.size() + 1, kMaxEntries});
  FExternRefs.push_back(wanted);
  return static_cast<int>(FExternRefs.size() - 1);
}

int TReferences::AddSheet(int ASheetCount, int AFirstSheet, int ALastSheet) {
  // ASheetCount is used only when the self-reference has to be created here.
  if (FLocalSupBook < 0) {
    FSupBooks.push_back(
        TSupBookRecord::CreateSelfReference(static_cast<std::uint16_t>(ASheetCount)));
    FLocalSupBook = static_cast<int>(FSupBooks.size() - 1);
  }
  return FindOrAdd(static_cast<std::uint16_t>(AFirstSheet), static_cast<std::uint16_t>(ALastSheet));
}

int TReferences::SetSheet(int ASheet) {
  if (FLocalSupBook < 0) base::Raise(TMessage::LogicalError);
  return FindOrAdd(static_cast<std::uint16_t>(ASheet), static_cast<std::uint16_t>(ASheet));
}

int TReferences::GetSheet(int ASheetRef) const {
  const TExternRef& entry = Entry(ASheetRef);
  // For example, an entry for sheets 2..2 of this workbook gives 2; sheets 2..4, sheet 0xFFFE, or
  // an entry of another workbook gives -1.
  if (!IsLocal(entry) || entry.FirstSheet != entry.LastSheet || entry.FirstSheet >= kWorkbookLevel)
    return -1;
  return entry.FirstSheet;
}

std::u16string TReferences::GetSheetName(int ASheetRef, const ISheetNames& ASheets) const {
  const TExternRef& entry = Entry(ASheetRef);
  if (entry.SupBookRecord >= FSupBooks.size()) return {};
  const TSupBookRecord& supBook = *FSupBooks[entry.SupBookRecord];
  if (supBook.IsAddIn()) return {};
  std::vector<std::u16string> external;
  // The sheet names of another workbook are read once here; the names of this workbook come from
  // ASheets.
  if (!supBook.IsSelfReference()) external = supBook.SheetNames();
  auto sheetName = [&](std::uint16_t ASheet) -> std::u16string {
    if (supBook.IsSelfReference()) return ASheets.SheetName(ASheet);
    return ASheet < external.size() ? external[ASheet] : std::u16string();
  };
  std::u16string name = sheetName(entry.FirstSheet);
  // An empty name at either end of the range makes the whole result empty.
  if (name.empty()) return {};
  if (entry.LastSheet != entry.FirstSheet) {
    std::u16string last = sheetName(entry.LastSheet);
    if (last.empty()) return {};
    name += u':' + last;
  }
  if (supBook.IsSelfReference()) return name;
  std::u16string book = supBook.BookName();
  // The bracket opens after the last backslash or colon, so "C:\Data\Book.xls" becomes
  // "C:\Data\[Book.xls]" before the sheet name; with neither character present, the whole book
  // name is bracketed.
  const std::size_t cut = book.find_last_of(u"\\:");
  const std::size_t at = cut == std::u16string::npos ? 0 : cut + 1;
  return book.substr(0, at) + u'[' + book.substr(at) + u']' + name;
}

std::u16string TReferences::GetExternName(int ASheetRef, int ANameIndex,
                                          const IDefinedNames& ANames) const {
  const TExternRef& entry = Entry(ASheetRef);
  // For a local entry, the 1-based index counts the workbook's own defined names.
  if (IsLocal(entry)) {
    if (ANameIndex < 1 || ANameIndex > ANames.Count())
      base::Raise(TMessage::IndexOutOfRange, {ANameIndex, "Name", 1, ANames.Count()});
    return std::u16string(ANames.Name(ANameIndex - 1));
  }
  // An entry naming no existing SUPBOOK gets a count of 0, so any index raises.
  const int count = entry.SupBookRecord < FSupBooks.size()
                        ? static_cast<int>(FSupBooks[entry.SupBookRecord]->ExternNameCount())
                        : 0;
  if (ANameIndex < 1 || ANameIndex > count)
    base::Raise(TMessage::IndexOutOfRange, {ANameIndex, "External name", 1, count});
  return FSupBooks[entry.SupBookRecord]
      ->ExternName(static_cast<std::size_t>(ANameIndex - 1))
      .Name();
}

// ---- sheets ----

void TReferences::InsertSheets(int ABeforeSheet, int ASheetCount) {
  // Without a self-reference no entry refers to this workbook, so there is nothing to renumber.
  if (FLocalSupBook < 0 || ASheetCount == 0) return;
  // For example, ABeforeSheet 2 with ASheetCount -2 deletes sheets 2 and 3: sheet 1 stays, 2 and 3
  // become 0xFFFF, 5 becomes 3, and 0xFFFE and 0xFFFF are left as they are.
  auto moved = [&](std::uint16_t ASheet) -> std::int64_t {
    const bool deleted =
        ASheetCount < 0 && ASheet >= ABeforeSheet && ASheet < ABeforeSheet - ASheetCount;
    if (deleted) return kDeletedSheet;
    if (ASheet >= kWorkbookLevel || ASheet < ABeforeSheet) return ASheet;
    return static_cast<std::int64_t>(ASheet) + ASheetCount;
  };
  TSupBookRecord& local = *FSupBooks[static_cast<std::size_t>(FLocalSupBook)];
  // The sheet count lives at offset 0 of the self-reference SUPBOOK and is rewritten at the end.
  const std::int64_t sheetCount = static_cast<std::int64_t>(local.GetWord(0)) + ASheetCount;
  std::int64_t highest = sheetCount;
  // This first pass only checks: the new count and every renumbered real sheet must stay within
  // 65000, and the count must not go negative. A raise therefore leaves both the entries and the
  // SUPBOOK untouched.
  for (const TExternRef& entry : FExternRefs)
    if (entry.SupBookRecord == FLocalSupBook)
      for (std::uint16_t sheet : {entry.FirstSheet, entry.LastSheet})
        if (std::int64_t value = moved(sheet); value < kWorkbookLevel)
          highest = std::max(highest, value);
  if (highest > kMaxSheetNumber || sheetCount < 0)
    base::Raise(TMessage::TooManyEntries, {highest, kMaxSheetNumber});
  // The second pass rewrites only the entries of the local SUPBOOK, since entries of other
  // workbooks keep their own numbering.
  for (TExternRef& entry : FExternRefs) {
    if (entry.SupBookRecord != FLocalSupBook) continue;
    entry.FirstSheet = static_cast<std::uint16_t>(moved(entry.FirstSheet));
    entry.LastSheet = static_cast<std::uint16_t>(moved(entry.LastSheet));
  }
  local.SetWord(0, static_cast<std::uint16_t>(sheetCount));
}

}  // namespace engine::formulas
