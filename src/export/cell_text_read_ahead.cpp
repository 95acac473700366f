#include "export/cell_text_read_ahead.h"

#include <algorithm>
#include <utility>

#include "export/cell_text.h"

namespace gridexport {

namespace {

// About this many cells a block: handing a block over costs nothing next to reading it, and
// the first cells are written soon.
constexpr std::size_t kCellsPerBlock = 4096;
constexpr std::size_t kBlocksInFlight = 4;

}  // namespace

TCellTextReadAhead::TCellTextReadAhead(const grid::TSpreadGrid& AGrid, const TExportAxes& AAxes,
                                       bool AKeepRtf,
                                       const base::TXlsLocaleSettings* ATypingSettings,
                                       std::u16string ADateFormat, std::u16string ATimeFormat)
    : FGrid(AGrid),
      FAxes(AAxes),
      FKeepRtf(AKeepRtf),
      FTypingSettings(ATypingSettings),
      FDateFormat(std::move(ADateFormat)),
      FTimeFormat(std::move(ATimeFormat)),
      FCols(AAxes.Cols.size()),
      FRowsPerBlock(std::max<std::size_t>(1, kCellsPerBlock / std::max<std::size_t>(1, FCols))),
      FBlockCount((AAxes.Rows.size() + FRowsPerBlock - 1) / FRowsPerBlock),
      FBlocks(kBlocksInFlight) {
  // Room for whole blocks now: filling a block then allocates nothing but its characters.
  for (TBlock& block : FBlocks) {
    block.Places.reserve(FRowsPerBlock * FCols);
    if (FTypingSettings != nullptr) block.Typed.resize(FRowsPerBlock * FCols);
  }
  FWorker = std::jthread([this] { Produce(); });
}

TCellTextReadAhead::~TCellTextReadAhead() {
  {
    std::lock_guard lock(FLock);
    FStop = true;
  }
  FChanged.notify_all();
}

TCellTextReadAhead::TCellText TCellTextReadAhead::Cell(std::size_t ARowPos, std::size_t AColPos) {
  const std::size_t number = ARowPos / FRowsPerBlock;
  TBlock& block = FBlocks[number % FBlocks.size()];
  if (number != FCurrent) {
    std::unique_lock lock(FLock);
    // The blocks before this one are done with: their places in the ring may be filled again.
    FFirstHeld = number;
    FChanged.notify_all();
    FChanged.wait(lock, [&] { return block.Ready && block.Number == number; });
    FCurrent = number;
  }
  const std::size_t at = (ARowPos - number * FRowsPerBlock) * FCols + AColPos;
  const TPlace& place = block.Places[at];
  if (place.Fault) std::rethrow_exception(place.Fault);
  return {std::u16string_view(block.Chars).substr(place.Offset, place.Length), place.BreaksOrTags,
          FTypingSettings != nullptr && !place.BreaksOrTags ? &block.Typed[at] : nullptr};
}

void TCellTextReadAhead::Produce() noexcept {
  for (std::size_t number = 0; number < FBlockCount; ++number) {
    TBlock* block = nullptr;
    {
      std::unique_lock lock(FLock);
      FChanged.wait(lock, [&] { return FStop || number < FFirstHeld + FBlocks.size(); });
      if (FStop) return;
      block = &FBlocks[number % FBlocks.size()];
      block->Ready = false;
    }
    Fill(*block, number);
    {
      std::lock_guard lock(FLock);
      block->Number = number;
      block->Ready = true;
    }
    FChanged.notify_all();
  }
}

// Every cell of the block's rows, also those inside merged blocks that the transfer skips: a
// fault stays with its cell, raised only if that cell is asked for.
void TCellTextReadAhead::Fill(TBlock& ABlock, std::size_t ANumber) {
  const std::size_t firstRow = ANumber * FRowsPerBlock;
  const std::size_t endRow = std::min(FAxes.Rows.size(), firstRow + FRowsPerBlock);
  ABlock.Chars.clear();
  ABlock.Places.clear();
  std::u16string text;
  for (std::size_t row = firstRow; row < endRow; ++row) {
    for (std::size_t col = 0; col < FCols; ++col) {
      TPlace place{ABlock.Chars.size(), 0, false, nullptr};
      try {
        place.BreaksOrTags =
            ReadCellText(FGrid.CellText(FAxes.Cols[col], FAxes.Rows[row]), FKeepRtf, text);
        if (FTypingSettings != nullptr && !place.BreaksOrTags)
          ABlock.Typed[ABlock.Places.size()] =
              engine::facade::TypeText(text, *FTypingSettings, FDateFormat, FTimeFormat);
        ABlock.Chars += text;
        place.Length = text.size();
      } catch (...) {
        place.Fault = std::current_exception();
      }
      ABlock.Places.push_back(std::move(place));
    }
  }
}

}  // namespace gridexport
