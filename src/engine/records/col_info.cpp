/*
 * Keeps a sheet's column settings as one entry per column, in a vector sorted by column and
 * searched by binary search. AddRecord spreads each COLINFO record read in over its columns. On
 * save, ForEachRun walks the sorted entries and joins neighbouring columns with equal width, XF
 * and options into runs, so TotalSize and SaveToStream count and write the same records. Inserting
 * and deleting columns shift the entries' columns in place and drop entries pushed past the
 * sheet's last column.
 */
#include "engine/records/col_info.h"

#include <algorithm>

#include "base/sorted_index.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_lists.h"
#include "engine/biff/row_col_record.h"

namespace engine::records {

namespace {

// Every record written has the same size, the record header plus the 12-byte body, so TotalSize
// only needs the number of runs.
constexpr std::int64_t kColInfoRecordSize = biff::kRecordHeaderSize + TColInfoRecord::kDataSize;

}  // namespace

std::unique_ptr<TColInfoRecord> TColInfoRecord::CreateFromData(std::uint16_t AFirstColumn,
                                                               std::uint16_t ALastColumn,
                                                               std::uint16_t AWidth,
                                                               std::uint16_t AXF,
                                                               std::uint16_t AOptions) {
  auto record =
      std::make_unique<TColInfoRecord>(biff::rid::ColInfo, biff::TRecordData::Allocate(kDataSize));
  // The offsets follow the COLINFO layout; the reserved word at offset 10 is not set here.
  record->SetWord(0, AFirstColumn);
  record->SetWord(2, ALastColumn);
  record->SetWord(4, AWidth);
  record->SetWord(6, AXF);
  record->SetWord(8, AOptions);
  return record;
}

bool TColInfoList::Find(int AColumn, std::size_t& AIndex) const noexcept {
  // LowerBound keys on TColInfo::Column, so FItems must stay sorted by column; Add inserts in
  // order and InsertColumns shifts without reordering.
  auto found = base::LowerBound(FItems, AColumn, &TColInfo::Column);
  AIndex = static_cast<std::size_t>(found - FItems.begin());
  return found != FItems.end() && found->Column == AColumn;
}

TColInfo* TColInfoList::ItemOf(int AColumn) noexcept {
  std::size_t index = 0;
  return Find(AColumn, index) ? &FItems[index] : nullptr;
}

const TColInfo* TColInfoList::ItemOf(int AColumn) const noexcept {
  std::size_t index = 0;
  return Find(AColumn, index) ? &FItems[index] : nullptr;
}

TColInfo& TColInfoList::Add(const TColInfo& AItem) {
  std::size_t index = 0;
  // A column already present has its entry overwritten, so a later COLINFO record covering the
  // same column wins; otherwise the entry goes in at the lower-bound index, keeping the order.
  if (Find(AItem.Column, index)) return FItems[index] = AItem;
  return *FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), AItem);
}

void TColInfoList::Delete(std::size_t AIndex) {
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(AIndex));
}

void TColInfoList::AddRecord(const TColInfoRecord& ARecord) {
  // The last column is clamped to kMaxCol, so a record reaching past the sheet adds only the
  // columns that fit, and one whose first column is past the clamped last adds nothing.
  const int last = std::min<int>(ARecord.LastColumn(), biff::kMaxCol);
  for (int column = ARecord.FirstColumn(); column <= last; ++column)
    Add({static_cast<std::uint16_t>(column), ARecord.Width(), ARecord.XF(), ARecord.Options()});
}

template <class TVisit>
void TColInfoList::ForEachRun(TVisit&& AVisit) const {
  std::size_t first = 0;
  // The loop stops at the first entry past kMaxCol; the entries are sorted, so none after it lies
  // in the sheet either.
  while (first < FItems.size() && FItems[first].Column <= biff::kMaxCol) {
    std::size_t last = first;
    // A run grows while the next entry is the very next column, still in the sheet and equal to
    // the run's first entry; for example, equal entries for columns 2, 3, 4 and 6 make two runs,
    // 2..4 and 6..6, because column 5 has no entry.
    while (last + 1 < FItems.size() && FItems[last + 1].Column == FItems[last].Column + 1 &&
           FItems[last + 1].Column <= biff::kMaxCol && FItems[last + 1].IsEqual(FItems[first]))
      ++last;
    // The run's first entry stands for the settings of the whole run; the second argument is the
    // run's last column.
    AVisit(FItems[first], FItems[last].Column);
    first = last + 1;
  }
}

std::int64_t TColInfoList::TotalSize() const {
  std::int64_t size = 0;
  ForEachRun([&size](const TColInfo&, std::uint16_t) { size += kColInfoRecordSize; });
  return size;
}

void TColInfoList::SaveToStream(biff::TRecordSink& AStream) const {
  ForEachRun([&AStream](const TColInfo& AFirst, std::uint16_t ALastColumn) {
    auto record = TColInfoRecord::CreateFromData(AFirst.Column, ALastColumn, AFirst.Width,
                                                 AFirst.XF, AFirst.Options);
    biff::SaveRecordChecked(*record, AStream);
  });
}

int TColInfoList::CalcGuts() const noexcept {
  int level = 0;
  // With no entries the level is 0.
  for (const TColInfo& item : FItems) level = std::max(level, item.OutlineLevel());
  return level;
}

void TColInfoList::InsertColumns(int APos, int ACount) {
  // Shifting every entry from APos on by the same amount keeps the column order. With a negative
  // ACount, the columns in the way must already be gone, as DeleteColumns ensures.
  for (TColInfo& item : FItems)
    if (item.Column >= APos) item.Column = static_cast<std::uint16_t>(item.Column + ACount);
  std::erase_if(FItems, [](const TColInfo& AItem) { return AItem.Column > biff::kMaxCol; });
}

void TColInfoList::DeleteColumns(int APos, int ACount) {
  // Example: APos 3 and ACount 2 remove the entries of columns 3 and 4, then InsertColumns(5, -2)
  // moves column 5 to 3 and every later column left by 2.
  std::erase_if(FItems, [APos, ACount](const TColInfo& AItem) {
    return AItem.Column >= APos && AItem.Column < APos + ACount;
  });
  InsertColumns(APos + ACount, -ACount);
}

}  // namespace engine::records
