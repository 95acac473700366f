// Memos in front of the searches of a workbook's formats. Writing a sheet cell by cell asks for
// the same few formats again and again: described as a TTabrixFormat (AddFormat: encode its
// font and number format, look the XF up) and by XF index (GetFormatListItem: decode the XF,
// its font and number format). An entry answers only while the XF, FONT and FORMAT lists are
// at the versions it was made at, so it gives exactly what the search would give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/records/format_operations.h"
#include "engine/records/tabrix_format.h"

namespace engine::facade {

class TFormatMemo {
 public:
  // records::AddFormat through the memo.
  int AddFormat(const records::TFormatLists& ALists, const records::TTabrixFormat& AFormat);
  // records::GetFormatListItem through the memo.
  const records::TTabrixFormat& GetFormatListItem(const records::TFormatLists& ALists, int AIndex);
  // Forgets every entry: the lists are another workbook's now.
  void Clear() noexcept;

 private:
  static constexpr std::size_t kEntries = 8;

  struct TVersions {
    std::uint64_t XF = 0;
    std::uint64_t Fonts = 0;
    std::uint64_t Formats = 0;
    bool operator==(const TVersions&) const = default;
  };
  struct TEntry {
    records::TTabrixFormat Format;
    int Index = 0;
    bool Used = false;
  };
  // The entries of one search, the oldest replaced; the entry that answered last is asked
  // first, as neighbouring cells mostly share their format.
  struct TEntries {
    std::array<TEntry, kEntries> Items;
    std::size_t Next = 0;
    std::size_t LastHit = 0;
    TEntry& Store(int AIndex, const records::TTabrixFormat& AFormat);
    template <class TMatches>
    const TEntry* Find(TMatches AMatches) {
      if (Items[LastHit].Used && AMatches(Items[LastHit])) return &Items[LastHit];
      for (std::size_t i = 0; i < kEntries; ++i)
        if (Items[i].Used && AMatches(Items[i])) {
          LastHit = i;
          return &Items[i];
        }
      return nullptr;
    }
  };

  static TVersions VersionsOf(const records::TFormatLists& ALists) noexcept;
  // Empties both memos when the lists changed since they were filled.
  void Validate(const records::TFormatLists& ALists) noexcept;

  TVersions FVersions;
  TEntries FAdded;      // format -> the XF index AddFormat gave
  TEntries FFormatsOf;  // XF index -> the format GetFormatListItem gave
};

}  // namespace engine::facade
