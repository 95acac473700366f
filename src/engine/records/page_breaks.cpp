/*
 * Reads and rewrites the manual page breaks of one kind that are held in a record list. Breaks
 * decodes the body of every record into one flat list of entries, and Insert and Delete work on
 * that list. Store then replaces all the records with a single record sorted by page start, or
 * with none at all, so each change rebuilds the record from scratch.
 */
#include "engine/records/page_breaks.h"

#include <algorithm>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/records/carried_records.h"

namespace engine::records {

namespace {

// Sizes within the record body: the leading count word, and each break entry of three words.
constexpr std::size_t kCountSize = 2;
constexpr std::size_t kBreakSize = 6;
// What the spreadsheet programs that read these records accept.
constexpr std::size_t kMaxBreaks = 1026;

}  // namespace

std::vector<TPageBreaks::TBreak> TPageBreaks::Breaks() const {
  std::vector<TBreak> breaks;
  for (std::size_t i = 0; i < FRecords.Count(); ++i) {
    const biff::TBaseRecord& record = *FRecords[i];
    // A body too short to hold even the count is skipped.
    if (record.DataSize() < kCountSize) continue;
    // The stated count is capped at the number of whole entries the body holds, so reading never
    // runs past the body; for example, a 14-byte body yields at most (14 - 2) / 6 = 2 breaks,
    // whatever its count says.
    const std::size_t count =
        std::min<std::size_t>(record.GetWord(0), (record.DataSize() - kCountSize) / kBreakSize);
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t at = kCountSize + k * kBreakSize;
      breaks.push_back({record.GetWord(at), record.GetWord(at + 2), record.GetWord(at + 4)});
    }
  }
  return breaks;
}

bool TPageBreaks::Has(int APageStart) const {
  const std::vector<TBreak> breaks = Breaks();
  return std::any_of(breaks.begin(), breaks.end(),
                     [&](const TBreak& ABreak) { return ABreak.PageStart == APageStart; });
}

void TPageBreaks::Insert(int APageStart) {
  if (Has(APageStart)) return;
  std::vector<TBreak> breaks = Breaks();
  if (breaks.size() + 1 > kMaxBreaks)
    base::Raise(base::TMessage::TooManyEntries, {breaks.size() + 1, kMaxBreaks});
  // A new break runs across the other axis from 0 to FLastCrossed.
  breaks.push_back({static_cast<std::uint16_t>(APageStart), 0, FLastCrossed});
  Store(breaks);
}

void TPageBreaks::Delete(int APageStart) {
  if (!Has(APageStart)) return;
  std::vector<TBreak> breaks = Breaks();
  std::erase_if(breaks, [&](const TBreak& ABreak) { return ABreak.PageStart == APageStart; });
  Store(breaks);
}

void TPageBreaks::Store(const std::vector<TBreak>& ABreaks) {
  // stable_sort keeps breaks with the same page start in their old order; only records read from a
  // file can hold such pairs, because Insert refuses a page start that is already there.
  std::vector<TBreak> sorted = ABreaks;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TBreak& A, const TBreak& B) { return A.PageStart < B.PageStart; });
  // Every record of the list is dropped, so breaks that were spread over several records end up in
  // one.
  FRecords.Clear();
  if (sorted.empty()) return;
  auto data = biff::TRecordData::Allocate(kCountSize + sorted.size() * kBreakSize);
  std::uint8_t* body = data.Bytes();
  base::StoreLE16(body, static_cast<std::uint16_t>(sorted.size()));
  for (std::size_t k = 0; k < sorted.size(); ++k) {
    std::uint8_t* entry = body + kCountSize + k * kBreakSize;
    base::StoreLE16(entry, sorted[k].PageStart);
    base::StoreLE16(entry + 2, sorted[k].First);
    base::StoreLE16(entry + 4, sorted[k].Last);
  }
  // The record class follows the id given at construction: horizontal breaks get
  // THPageBreakRecord, and any other id gets TVPageBreakRecord.
  if (FId == biff::rid::HorizontalPageBreaks)
    FRecords.Add(std::make_unique<THPageBreakRecord>(FId, std::move(data)));
  else
    FRecords.Add(std::make_unique<TVPageBreakRecord>(FId, std::move(data)));
}

}  // namespace engine::records
