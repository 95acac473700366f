/*
 * Holds a workbook's shared strings in one growing byte buffer, each entry a header (reference
 * count and save-time fields) followed by the string in its file form, and named by its byte
 * offset. An open-addressed hash index over the entries lets AddString reuse an equal string by
 * counting one more reference. Load instead appends every string of an SST record in file order,
 * duplicates included, without references. FItems orders the entries: FixRefs drops those without
 * references, Sort orders them by size and then bytes, and TotalSize and SaveToStream sort when
 * needed before writing.
 */
#include "engine/strings/sst.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/exception.h"
#include "base/little_endian.h"
#include "base/run_beside.h"
#include "engine/biff/record_ids.h"
#include "engine/strings/string_records.h"

namespace engine::strings {

namespace {

// The buffer doubles from a small start up to steps of about 8 MB, then grows by such steps:
// a workbook with a few strings stays small and filling a sheet with text allocates rarely.
constexpr std::size_t kFirstBuffer = 65536;
// The capacity doubles while it is at most this step and then grows by this step each time.
constexpr std::size_t kBufferStep = 8290304;
// Since the slot table starts here and only doubles, its size stays a power of two and a mask
// picks the slot.
constexpr std::size_t kMinSlots = 1024;

// Bytes of the string that starts at AString (count, option byte, fields, characters, runs,
// far-east data).
std::size_t StringSizeAt(const std::uint8_t* AString) {
  // Example: 5 one-byte characters with 2 runs take 3 + 2 + 5 + 8 = 18 bytes.
  std::size_t count = base::LoadLE16(AString);
  std::uint8_t options = AString[2];
  std::size_t size = 3;
  std::size_t runs = 0;
  std::size_t farEast = 0;
  if (options & kStringRichText) {
    runs = base::LoadLE16(AString + size);
    size += 2;
  }
  if (options & kStringFarEast) {
    farEast = base::LoadLE32(AString + size);
    size += 4;
  }
  return size + count * (options & kStringWide ? 2 : 1) + 4 * runs + farEast;
}

std::uint32_t HashBytes(std::span<const std::uint8_t> ABytes) {
  // The length is mixed in because the tail is packed into one word, where leading zero bytes
  // vanish: "\0a" and "a" pack alike.
  std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ ABytes.size();
  std::size_t i = 0;
  for (; i + 8 <= ABytes.size(); i += 8) {
    hash ^= base::LoadLE64(ABytes.data() + i);
    hash = (hash << 27 | hash >> 37) * 0xFF51AFD7ED558CCDull;
  }
  std::uint64_t last = 0;
  for (; i < ABytes.size(); ++i) last = (last << 8) | ABytes[i];
  hash ^= last;
  // Every input bit reaches the low bits, which pick the slot.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  return static_cast<std::uint32_t>(hash);
}

}  // namespace

TSST::TSST() = default;
TSST::~TSST() = default;

std::uint8_t* TSST::EntryBytes(TEntry AEntry) const {
  // Offsets at or past the used size throw; an offset inside an entry is not detected.
  if (AEntry >= FUsedSize) throw std::out_of_range("shared string entry");
  return FBuffer.get() + AEntry;
}

std::span<const std::uint8_t> TSST::StringBytes(const TItem& AItem) const {
  return {FBuffer.get() + AItem.Entry + kEntryHeader, AItem.Size};
}

void TSST::Reserve(std::size_t ABytes) {
  std::size_t needed = FUsedSize + ABytes;
  if (needed <= FCapacity) return;
  // Entry offsets are 32-bit, so this raises before anything changes when the used size would
  // reach UINT32_MAX.
  if (needed > UINT32_MAX - 1)
    base::Raise(base::TMessage::TooManyEntries, {needed, UINT32_MAX - 1});
  // Example: an empty table needing 100000 bytes starts at 65536 and doubles once to 131072.
  std::size_t capacity = std::max(FCapacity, kFirstBuffer);
  while (capacity < needed) capacity += std::min(capacity, kBufferStep);
  // A large buffer grows by moving its pages to a larger place: its bytes are not copied and
  // no fresh pages are touched for them.
  auto* grown = static_cast<std::uint8_t*>(std::realloc(FBuffer.get(), capacity));
  if (grown == nullptr) throw std::bad_alloc();
  // realloc has already freed or moved the old block, so it is released without deleting it before
  // the new one is taken; on failure above, the old block stays.
  static_cast<void>(FBuffer.release());
  FBuffer.reset(grown);
  FCapacity = capacity;
}

void TSST::ReserveSlot() {
  // The index stays at most half full, so ProbeSlot always finds an empty slot to stop at. With
  // 1024 slots the 512th string fits and the 513th doubles the table to 2048.
  if ((FSlotsUsed + 1) * 2 <= FSlots.size()) return;
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(std::max(kMinSlots, old.size() * 2), TSlot{0, kNoEntry});
  std::size_t mask = FSlots.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.Entry == kNoEntry) continue;
    std::size_t i = slot.Hash & mask;
    while (FSlots[i].Entry != kNoEntry) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

std::size_t TSST::ProbeSlot(std::uint32_t AHash, std::span<const std::uint8_t> ABytes) const {
  std::size_t mask = FSlots.size() - 1;
  std::size_t i = AHash & mask;
  // Stops at the slot of an equal string or at the first empty one, where the caller inserts;
  // equal hashes are confirmed by size and bytes.
  for (; FSlots[i].Entry != kNoEntry; i = (i + 1) & mask) {
    if (FSlots[i].Hash != AHash) continue;
    const std::uint8_t* stored = FBuffer.get() + FSlots[i].Entry + kEntryHeader;
    if (StringSizeAt(stored) == ABytes.size() &&
        std::memcmp(stored, ABytes.data(), ABytes.size()) == 0)
      break;
  }
  return i;
}

void TSST::RebuildIndex() {
  FSlots.clear();
  FSlotsUsed = 0;
  for (const TItem& item : FItems) {
    ReserveSlot();
    TSlot& slot = FSlots[ProbeSlot(item.Hash, StringBytes(item))];
    // Of strings a file held twice, only the first item enters the index, so FSlotsUsed counts
    // distinct strings.
    if (slot.Entry != kNoEntry) continue;
    slot = {item.Hash, item.Entry};
    ++FSlotsUsed;
  }
}

TSST::TEntry TSST::Commit(std::size_t AStringSize, bool AKeepDuplicate) {
  // The caller has written the string past the used size after Reserve; it belongs to the table
  // only once FUsedSize moves past it.
  const auto entry = static_cast<TEntry>(FUsedSize);
  std::uint8_t* bytes = FBuffer.get() + entry;
  std::span<const std::uint8_t> string(bytes + kEntryHeader, AStringSize);
  std::uint32_t hash = HashBytes(string);
  // Growing comes before probing because a rehash moves slots, and it leaves the empty slot
  // ProbeSlot needs.
  ReserveSlot();
  TSlot& slot = FSlots[ProbeSlot(hash, string)];
  // The bytes just written stay past the used size and are overwritten by the next string.
  if (slot.Entry != kNoEntry && !AKeepDuplicate) {
    AddRef(slot.Entry);
    return slot.Entry;
  }
  std::memset(bytes, 0, kEntryHeader);
  // Loaded strings start at 0, so FixRefs drops those never counted through AddRef; an added
  // string starts with its caller's one reference.
  base::StoreLE32(bytes + kRefCountAt, AKeepDuplicate ? 0 : 1);
  FUsedSize += kEntryHeader + AStringSize;
  FItems.push_back({entry, static_cast<std::uint32_t>(AStringSize), hash});
  FSorted = false;
  // A string a file holds twice keeps the index pointing at its first entry.
  if (slot.Entry == kNoEntry) {
    slot = {hash, entry};
    ++FSlotsUsed;
  }
  return entry;
}

void TSST::Load(const TSSTRecord& ASSTRecord) {
  // Strings begin 8 bytes into the record, after its total and unique counts.
  biff::TRecordCursor cursor{&ASSTRecord, 8};
  for (std::uint32_t i = 0; i < ASSTRecord.Count(); ++i) {
    TExcelString text(2, cursor);
    auto size = static_cast<std::size_t>(text.TotalSize());
    Reserve(kEntryHeader + size);
    text.CopyToPtr({FBuffer.get(), FCapacity}, FUsedSize + kEntryHeader);
    // Every string gets its own item, so while the table started empty, FItems keeps the file's
    // order and EntryAt maps a file position to its entry.
    Commit(size, true);
  }
}

TSST::TEntry TSST::AddString(std::u16string_view AText, std::span<const TRTFRun> ARuns) {
  // Counts are stored in 16-bit fields.
  if (AText.size() > 0xFFFF || ARuns.size() > 0xFFFF)
    base::Raise(base::TMessage::InvalidStringRecord);
  // One character above 0xFF makes every character two bytes: "abc" without runs takes 6 bytes,
  // "a€" takes 7.
  bool wide = std::any_of(AText.begin(), AText.end(), [](char16_t c) { return c > 0xFF; });
  std::size_t size = 3 + (ARuns.empty() ? 0 : 2 + 4 * ARuns.size()) + AText.size() * (wide ? 2 : 1);
  Reserve(kEntryHeader + size);
  std::uint8_t* out = FBuffer.get() + FUsedSize + kEntryHeader;
  base::StoreLE16(out, static_cast<std::uint16_t>(AText.size()));
  out[2] =
      static_cast<std::uint8_t>((wide ? kStringWide : 0) | (ARuns.empty() ? 0 : kStringRichText));
  out += 3;
  if (!ARuns.empty()) {
    base::StoreLE16(out, static_cast<std::uint16_t>(ARuns.size()));
    out += 2;
  }
  if (wide) {
    for (char16_t c : AText) {
      base::StoreLE16(out, c);
      out += 2;
    }
  } else {
    for (char16_t c : AText) *out++ = static_cast<std::uint8_t>(c);
  }
  for (const TRTFRun& run : ARuns) {
    base::StoreLE16(out, run.FirstChar);
    base::StoreLE16(out + 2, run.FontIndex);
    out += 4;
  }
  return Commit(size, false);
}

void TSST::AddRef(TEntry AEntry) {
  std::uint8_t* bytes = EntryBytes(AEntry);
  base::StoreLE32(bytes + kRefCountAt, base::LoadLE32(bytes + kRefCountAt) + 1);
}

void TSST::Release(TEntry AEntry) {
  std::uint8_t* bytes = EntryBytes(AEntry);
  std::uint32_t count = base::LoadLE32(bytes + kRefCountAt);
  // A count at 0 stays there instead of wrapping.
  if (count > 0) base::StoreLE32(bytes + kRefCountAt, count - 1);
}

TSST::TEntry TSST::EntryAt(std::size_t APosition) const {
  // Positions index FItems, so Sort and FixRefs change them.
  return FItems.at(APosition).Entry;
}

std::uint32_t TSST::RefCount(TEntry AEntry) const {
  return base::LoadLE32(EntryBytes(AEntry) + kRefCountAt);
}

std::uint32_t TSST::WrittenIndex(TEntry AEntry) const {
  return base::LoadLE32(EntryBytes(AEntry) + kIndexAt);
}

TRichString TSST::EntryRichString(TEntry AEntry) const {
  const std::uint8_t* string = EntryBytes(AEntry) + kEntryHeader;
  std::size_t count = base::LoadLE16(string);
  std::uint8_t options = string[2];
  const std::uint8_t* at = string + 3;
  std::size_t runs = 0;
  if (options & kStringRichText) {
    runs = base::LoadLE16(at);
    at += 2;
  }
  // Far-east data is skipped: its size field is passed over and nothing after the runs is read.
  if (options & kStringFarEast) at += 4;
  TRichString result;
  result.Value.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    result.Value[i] = options & kStringWide ? base::LoadLE16(at + 2 * i) : at[i];
  at += count * (options & kStringWide ? 2 : 1);
  result.RTFRuns.resize(runs);
  for (std::size_t i = 0; i < runs; ++i)
    result.RTFRuns[i] = {base::LoadLE16(at + 4 * i), base::LoadLE16(at + 4 * i + 2)};
  return result;
}

// The first 24 bytes of each string ride along with the sort beside its place, as big-endian
// words that compare like the bytes: strings up to that length are sorted without touching the
// table, longer ones read their rest only on a tie. A large table is sorted by two threads:
// each places the keys of half the strings, sorts its share of the groups and gathers half.
void TSST::Sort() {
  constexpr std::size_t kKeyWords = 3;
  constexpr std::size_t kKeyBytes = kKeyWords * 8;
  constexpr std::size_t kSortBesideFrom = 32768;
  struct TSortKey {
    std::uint64_t Words[kKeyWords];
    std::uint32_t Item;
  };
  const std::size_t count = FItems.size();
  // Below 32768 strings half equals count, so both parts run one after the other on this thread
  // and the second placing and gathering get no strings.
  const std::size_t half = count >= kSortBesideFrom ? count / 2 : count;
  auto runBoth = [&](auto&& AFirst, auto&& ASecond) {
    if (half == count) {
      AFirst();
      ASecond();
    } else {
      base::RunBeside(AFirst, ASecond);
    }
  };
  // Strings come in groups of one size, placed by counting (sizes are small numbers): each
  // half of the table fills its part of each group, the first half's part first.
  std::uint32_t largest = 0;
  for (const TItem& item : FItems) largest = std::max(largest, item.Size);
  std::vector<std::uint32_t> firstNext(std::size_t{largest} + 1, 0);
  std::vector<std::uint32_t> secondNext(std::size_t{largest} + 1, 0);
  for (std::size_t i = 0; i < count; ++i) ++(i < half ? firstNext : secondNext)[FItems[i].Size];
  std::vector<std::uint32_t> groupStart(std::size_t{largest} + 2, 0);
  for (std::size_t size = 0; size <= largest; ++size) {
    const std::uint32_t inFirst = firstNext[size];
    const std::uint32_t inSecond = secondNext[size];
    // Counts become start positions, the first half's strings first in each group: a group at 10
    // with 3 and 2 strings gives starts 10 and 13, and the next group starts at 15.
    firstNext[size] = groupStart[size];
    secondNext[size] = groupStart[size] + inFirst;
    groupStart[size + 1] = groupStart[size] + inFirst + inSecond;
  }
  // The counts add up to count, so every key is written and none needs zeroing.
  auto keys = std::make_unique_for_overwrite<TSortKey[]>(count);
  auto placeKeys = [&](std::size_t AFrom, std::size_t ATo, std::vector<std::uint32_t>& ANext) {
    for (std::size_t i = AFrom; i < ATo; ++i) {
      std::span<const std::uint8_t> bytes = StringBytes(FItems[i]);
      // Padding is alike within a group, since all its strings have one size.
      std::uint8_t head[kKeyBytes] = {};
      std::memcpy(head, bytes.data(), std::min(bytes.size(), kKeyBytes));
      TSortKey& key = keys[ANext[FItems[i].Size]++];
      for (std::size_t word = 0; word < kKeyWords; ++word)
        key.Words[word] = base::LoadBE64(head + word * 8);
      key.Item = static_cast<std::uint32_t>(i);
    }
  };
  runBoth([&] { placeKeys(0, half, firstNext); }, [&] { placeKeys(half, count, secondNext); });

  // Each group is sorted by its bytes alone. The groups go to the two threads largest first,
  // each to the thread with fewer strings so far, so that one large group does not leave a
  // thread waiting for the other.
  auto sortGroup = [&](std::size_t ASize) {
    TSortKey* first = keys.get() + groupStart[ASize];
    TSortKey* last = keys.get() + groupStart[ASize + 1];
    if (last - first < 2) return;
    std::sort(first, last, [this, ASize](const TSortKey& A, const TSortKey& B) {
      for (std::size_t word = 0; word < kKeyWords; ++word)
        if (A.Words[word] != B.Words[word]) return A.Words[word] < B.Words[word];
      // Strings of at most 24 bytes lie wholly in the key, so equal words mean equal strings.
      if (ASize <= kKeyBytes) return false;
      return std::memcmp(StringBytes(FItems[A.Item]).data() + kKeyBytes,
                         StringBytes(FItems[B.Item]).data() + kKeyBytes, ASize - kKeyBytes) < 0;
    });
  };
  auto groupCount = [&](std::size_t ASize) { return groupStart[ASize + 1] - groupStart[ASize]; };
  std::vector<std::uint32_t> bySize(std::size_t{largest} + 1);
  for (std::uint32_t size = 0; size <= largest; ++size) bySize[size] = size;
  // Stable, so groups of equal count keep ascending size.
  std::stable_sort(bySize.begin(), bySize.end(),
                   [&](std::uint32_t A, std::uint32_t B) { return groupCount(A) > groupCount(B); });
  std::vector<std::uint32_t> firstGroups;
  std::vector<std::uint32_t> secondGroups;
  std::size_t firstStrings = 0;
  std::size_t secondStrings = 0;
  for (std::uint32_t size : bySize) {
    // Counts fall along bySize, so the first group under 2 ends the loop; the rest need no sort.
    if (groupCount(size) < 2) break;
    const bool toFirst = firstStrings <= secondStrings;
    (toFirst ? firstGroups : secondGroups).push_back(size);
    (toFirst ? firstStrings : secondStrings) += groupCount(size);
  }
  runBoth([&] { std::ranges::for_each(firstGroups, sortGroup); },
          [&] { std::ranges::for_each(secondGroups, sortGroup); });

  std::vector<TItem> sorted(count);
  auto gather = [&](std::size_t AFrom, std::size_t ATo) {
    for (std::size_t i = AFrom; i < ATo; ++i) sorted[i] = FItems[keys[i].Item];
  };
  runBoth([&] { gather(0, half); }, [&] { gather(half, count); });
  FItems = std::move(sorted);
  FSorted = true;
}

void TSST::EnsureSorted() {
  if (!FSorted) Sort();
}

void TSST::FixRefs() {
  std::size_t before = FItems.size();
  std::erase_if(FItems, [this](const TItem& AItem) { return RefCount(AItem.Entry) == 0; });
  // The index may point at removed entries, so it is rebuilt from the rest; order is kept, so a
  // sorted list stays sorted.
  if (FItems.size() != before) RebuildIndex();
}

void TSST::Clear() noexcept {
  FItems.clear();
  FSlots.clear();
  FSlotsUsed = 0;
  FSorted = true;
}

std::size_t TSST::BucketSize() const noexcept {
  // 500 strings give 8 per bucket, 2000 give 16.
  return std::max<std::size_t>(8, FItems.size() / 128 + 1);
}

std::int64_t TSST::TotalSize() {
  EnsureSorted();
  std::size_t buckets = FItems.empty() ? 0 : (FItems.size() - 1) / BucketSize() + 1;
  // EXTSST adds 4 header bytes, the 2-byte bucket size and 8 bytes per bucket: 2000 strings make
  // 125 buckets, 1006 bytes.
  return WriteRecords(nullptr, false) + 6 + 8 * static_cast<std::int64_t>(buckets);
}

void TSST::SaveToStream(biff::TRecordSink& AStream) {
  EnsureSorted();
  WriteRecords(&AStream, true);
  WriteExtSST(AStream);
}

void TSST::WriteExtSST(biff::TRecordSink& AStream) const {
  std::size_t perBucket = BucketSize();
  std::size_t buckets = FItems.empty() ? 0 : (FItems.size() - 1) / perBucket + 1;
  // Zero-filled, which leaves the last 2 bytes of each bucket 0.
  std::vector<std::uint8_t> record(4 + 2 + 8 * buckets, 0);
  base::StoreLE16(record.data(), biff::rid::ExtSst);
  base::StoreLE16(record.data() + 2, static_cast<std::uint16_t>(2 + 8 * buckets));
  base::StoreLE16(record.data() + 4, static_cast<std::uint16_t>(perBucket));
  for (std::size_t b = 0; b < buckets; ++b) {
    // Each bucket describes its first string, by the stream position and record offset read from
    // that entry's header.
    const std::uint8_t* entry = EntryBytes(FItems[b * perBucket].Entry);
    std::uint8_t* out = record.data() + 6 + 8 * b;
    base::StoreLE32(out, base::LoadLE32(entry + kPositionAt));
    base::StoreLE16(out + 4, base::LoadLE16(entry + kRecordOffsetAt));
  }
  AStream.WriteMem(record.data(), static_cast<std::uint32_t>(record.size()));
}

}  // namespace engine::strings
