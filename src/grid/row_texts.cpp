#include "grid/row_texts.h"

#include <algorithm>

#include "base/exception.h"

namespace grid {

void TRowTexts::Set(int ACol, std::string_view AText) {
  const auto length = static_cast<std::uint32_t>(AText.size());
  auto cell = base::LowerBound(FCells, ACol, &TCell::Col);
  if (cell != FCells.end() && cell->Col == ACol) {
    if (AText.size() <= cell->Length) {
      // A text no longer than the one it replaces takes its place.
      FBytes.replace(cell->Offset, AText.size(), AText);
      FDeadBytes += cell->Length - length;
      cell->Length = length;
    } else {
      // Appending may compact the buffer, which moves the old text but keeps the cell in place.
      const std::uint32_t offset = Append(AText);
      FDeadBytes += cell->Length;
      cell->Offset = offset;
      cell->Length = length;
    }
    CompactIfMostlyDead();
    return;
  }
  const std::uint32_t offset = Append(AText);
  FCells.insert(cell, TCell{ACol, offset, length});
}

void TRowTexts::Remove(int ACol) {
  auto cell = base::LowerBound(FCells, ACol, &TCell::Col);
  if (cell == FCells.end() || cell->Col != ACol) return;
  FDeadBytes += cell->Length;
  FCells.erase(cell);
  // An emptied row gives its room back.
  if (FCells.empty())
    Release();
  else
    CompactIfMostlyDead();
}

void TRowTexts::Fill(std::span<const std::string_view> ATexts) {
  std::size_t count = 0;
  std::uint64_t bytes = 0;
  for (std::string_view text : ATexts) {
    if (text.empty()) continue;
    ++count;
    bytes += text.size();
  }
  CheckRoom(bytes);
  FCells.reserve(count);
  FBytes.reserve(bytes);
  for (std::size_t col = 0; col < ATexts.size(); ++col) {
    if (ATexts[col].empty()) continue;
    FCells.push_back(TCell{static_cast<int>(col), static_cast<std::uint32_t>(FBytes.size()),
                           static_cast<std::uint32_t>(ATexts[col].size())});
    FBytes.append(ATexts[col]);
  }
}

void TRowTexts::Reserve(std::size_t ACells, std::size_t ABytes) {
  FCells.reserve(ACells);
  FBytes.reserve(std::min<std::uint64_t>(ABytes, kMaxBytes));
}

std::size_t TRowTexts::Capacity() const noexcept {
  return FBytes.capacity() + FCells.capacity() * sizeof(TCell);
}

void TRowTexts::CheckRoom(std::uint64_t ABytes) const {
  if (ABytes > kMaxBytes) base::Raise(base::TMessage::GridRowTextTooLong, {FRow, kMaxBytes});
}

// Where AText now lies at the buffer's end; dead bytes are dropped first when the offsets would
// run out before the live texts do.
std::uint32_t TRowTexts::Append(std::string_view AText) {
  if (FBytes.size() + std::uint64_t{AText.size()} > kMaxBytes) {
    CheckRoom(FBytes.size() - FDeadBytes + std::uint64_t{AText.size()});
    Compact();
  }
  const auto offset = static_cast<std::uint32_t>(FBytes.size());
  FBytes.append(AText);
  return offset;
}

void TRowTexts::CompactIfMostlyDead() {
  if (FDeadBytes > FBytes.size() - FDeadBytes) Compact();
}

// Copies the live texts into a buffer of their size, in column order.
void TRowTexts::Compact() {
  std::string bytes;
  bytes.reserve(FBytes.size() - FDeadBytes);
  for (TCell& cell : FCells) {
    const auto offset = static_cast<std::uint32_t>(bytes.size());
    bytes.append(FBytes, cell.Offset, cell.Length);
    cell.Offset = offset;
  }
  FBytes = std::move(bytes);
  FDeadBytes = 0;
}

void TRowTexts::Release() noexcept {
  std::vector<TCell>().swap(FCells);
  std::string().swap(FBytes);
  FDeadBytes = 0;
}

}  // namespace grid
