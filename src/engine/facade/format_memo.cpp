#include "engine/facade/format_memo.h"

namespace engine::facade {

TFormatMemo::TEntry& TFormatMemo::TEntries::Store(int AIndex,
                                                  const records::TTabrixFormat& AFormat) {
  TEntry& entry = Items[Next];
  entry.Index = AIndex;
  entry.Format = AFormat;
  entry.Used = true;
  LastHit = Next;
  Next = (Next + 1) % kEntries;
  return entry;
}

TFormatMemo::TVersions TFormatMemo::VersionsOf(const records::TFormatLists& ALists) noexcept {
  return {ALists.XF.Version(), ALists.Fonts.Version(), ALists.Formats.Version()};
}

void TFormatMemo::Validate(const records::TFormatLists& ALists) noexcept {
  const TVersions versions = VersionsOf(ALists);
  if (versions == FVersions) return;
  Clear();
  FVersions = versions;
}

void TFormatMemo::Clear() noexcept {
  for (TEntries* entries : {&FAdded, &FFormatsOf}) {
    for (TEntry& entry : entries->Items) entry.Used = false;
    entries->Next = 0;
    entries->LastHit = 0;
  }
}

int TFormatMemo::AddFormat(const records::TFormatLists& ALists,
                           const records::TTabrixFormat& AFormat) {
  Validate(ALists);
  if (const TEntry* entry =
          FAdded.Find([&](const TEntry& AEntry) { return AEntry.Format == AFormat; }))
    return entry->Index;
  // The search may add an XF, a font or a number format: the memo starts again from the lists
  // as they are after it.
  const int index = records::AddFormat(ALists, AFormat);
  Validate(ALists);
  FAdded.Store(index, AFormat);
  return index;
}

const records::TTabrixFormat& TFormatMemo::GetFormatListItem(const records::TFormatLists& ALists,
                                                             int AIndex) {
  Validate(ALists);
  if (const TEntry* entry =
          FFormatsOf.Find([&](const TEntry& AEntry) { return AEntry.Index == AIndex; }))
    return entry->Format;
  // Reading a number format may sort the FORMAT list, which changes its version.
  records::TTabrixFormat format = records::GetFormatListItem(ALists, AIndex);
  Validate(ALists);
  return FFormatsOf.Store(AIndex, format).Format;
}

}  // namespace engine::facade
