// The texts of one row of the results grid: one byte buffer the texts lie in, and an index of
// the cells holding a text (column, offset, length) sorted by column. A cell costs its bytes
// and one index entry, and setting a text allocates nothing but the room the row grows into.
//
// A text replaced by a longer one, or removed, leaves dead bytes behind in the buffer; once
// they outweigh the live ones the buffer is compacted, so a cell set again and again keeps the
// row's room bounded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/sorted_index.h"

namespace grid {

class TRowTexts {
 public:
  explicit TRowTexts(int ARow) noexcept : FRow(ARow) {}

  int Row() const noexcept { return FRow; }
  bool Empty() const noexcept { return FCells.empty(); }

  // The cell's text, or an empty one; valid until the row's texts change.
  std::string_view Text(int ACol) const noexcept {
    auto cell = base::LowerBound(FCells, ACol, &TCell::Col);
    if (cell == FCells.end() || cell->Col != ACol) return {};
    return std::string_view(FBytes.data() + cell->Offset, cell->Length);
  }
  // Gives the cell a text that is not empty and does not lie in this row's buffer.
  void Set(int ACol, std::string_view AText);
  void Remove(int ACol);
  // Fills an empty row: cell c gets ATexts[c], empty texts leave their cells out. The buffer
  // and the index are allocated once, at their exact sizes.
  void Fill(std::span<const std::string_view> ATexts);

  // Room for ACells cells and ABytes bytes of text in all, taken at once by an empty row.
  void Reserve(std::size_t ACells, std::size_t ABytes);

  // The bytes of the texts the row holds.
  std::size_t TextBytes() const noexcept { return FBytes.size() - FDeadBytes; }
  // The room the row keeps for its texts and their index.
  std::size_t Capacity() const noexcept;

 private:
  struct TCell {
    int Col;
    std::uint32_t Offset;
    std::uint32_t Length;
  };

  // Offsets and lengths are 32 bits: a row keeps at most this many bytes of text.
  static constexpr std::uint64_t kMaxBytes = UINT32_MAX;

  void CheckRoom(std::uint64_t ABytes) const;
  std::uint32_t Append(std::string_view AText);
  void CompactIfMostlyDead();
  void Compact();
  void Release() noexcept;

  std::vector<TCell> FCells;
  std::string FBytes;
  std::uint32_t FDeadBytes = 0;  // bytes of FBytes no cell points at
  int FRow;
};

}  // namespace grid
