#include "export/palette_match.h"

#include <limits>

namespace gridexport {

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

std::int64_t Distance(std::uint32_t A, std::uint32_t B) noexcept {
  std::int64_t sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::int64_t d = static_cast<std::int64_t>((A >> shift) & 0xFF) -
                           static_cast<std::int64_t>((B >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

}  // namespace

TPaletteMatcher::TPaletteMatcher(engine::facade::TExcelFile& AWorkbook, bool AUseStandardPalette)
    : FWorkbook(AWorkbook) {
  for (int entry = 1; entry <= kMatchedEntries; ++entry)
    FPalette[entry] = FWorkbook.GetColorPalette(entry) & kRgbMask;
  if (AUseStandardPalette) return;
  FUsed = FWorkbook.GetUsedPaletteColors();
  // Black and white (and the unused position 0) are never given away.
  for (std::size_t entry = 0; entry <= 2 && entry < FUsed.size(); ++entry) FUsed[entry] = true;
}

int TPaletteMatcher::Match(std::uint32_t AColor) {
  AColor &= kRgbMask;
  if (FLastMatch != 0 && AColor == FLastColor) return FLastMatch;
  auto found = FMatches.find(AColor);
  int match = found != FMatches.end() ? found->second : MatchUncached(AColor);
  if (found == FMatches.end()) FMatches.emplace(AColor, match);
  FLastColor = AColor;
  FLastMatch = match;
  return match;
}

// The first entry with the smallest distance; 0 when AFreeOnly finds no free entry.
int TPaletteMatcher::Search(std::uint32_t AColor, bool AFreeOnly) const {
  int best = 0;
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (int entry = 1; entry <= kMatchedEntries; ++entry) {
    if (AFreeOnly && (static_cast<std::size_t>(entry) >= FUsed.size() || FUsed[entry])) continue;
    const std::int64_t distance = Distance(AColor, FPalette[entry]);
    if (distance < bestDistance) {
      best = entry;
      bestDistance = distance;
      if (distance == 0) break;
    }
  }
  return best;
}

int TPaletteMatcher::MatchUncached(std::uint32_t AColor) {
  const int nearest = Search(AColor, false);
  const bool exact = FPalette[nearest] == AColor;
  if (FUsed.empty()) return nearest;
  if (exact) {
    // An entry that shows this colour exactly must not be given to another colour later, or
    // the cells already written with it would change colour.
    if (static_cast<std::size_t>(nearest) < FUsed.size()) FUsed[nearest] = true;
    return nearest;
  }
  const int free = Search(AColor, true);
  if (free == 0) return nearest;
  FWorkbook.SetColorPalette(free, AColor);
  FPalette[free] = AColor;
  FUsed[free] = true;
  return free;
}

}  // namespace gridexport
