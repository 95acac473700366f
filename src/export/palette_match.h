// Finding the palette position (1..55) that shows a colour best, for font, fill and border
// colours. The sheet's palette is read once when the matcher is made; results are kept per
// colour, because a colour always gets the same position for the rest of the sheet.
//
// Standard mode: the first of the nearest entries by squared RGB distance (entry 56 is never
// considered). Used-colour mode (the workbook's used positions given): a colour without an
// exact entry takes the nearest entry that no format or font of the workbook uses (black and
// white stay untouched), written into the palette, and keeps it.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/facade/excel_file.h"

namespace gridexport {

class TPaletteMatcher {
 public:
  // AUseStandardPalette: the standard mode, else the used-colour mode with the workbook's
  // used positions (GetUsedPaletteColors). AWorkbook is not owned.
  TPaletteMatcher(engine::facade::TExcelFile& AWorkbook, bool AUseStandardPalette);

  // AColor as 0x00BBGGRR (the high byte is ignored).
  int Match(std::uint32_t AColor);

 private:
  static constexpr int kMatchedEntries = 55;

  int Search(std::uint32_t AColor, bool AFreeOnly) const;
  int MatchUncached(std::uint32_t AColor);

  engine::facade::TExcelFile& FWorkbook;
  std::array<std::uint32_t, kMatchedEntries + 1> FPalette{};  // [1..55] as the sheet sees them
  engine::facade::BooleanArray FUsed;                         // empty in standard mode
  std::unordered_map<std::uint32_t, int> FMatches;
  std::uint32_t FLastColor = 0;
  int FLastMatch = 0;  // 0: nothing matched yet
};

}  // namespace gridexport
