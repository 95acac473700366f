#include "engine/formulas/identifier_chars.h"

#include <algorithm>
#include <array>

namespace engine::formulas {

namespace {

struct TCharRange {
  char16_t First;
  char16_t Last;
};

// Letter blocks of the basic plane, in order: Latin-1 letters, Latin extended, IPA and
// modifier letters, Greek, Cyrillic, Armenian, Hebrew, Arabic, Devanagari, Thai, Georgian,
// Hangul jamo, Latin and Greek extended, kana, bopomofo, CJK ideographs, Hangul syllables,
// compatibility ideographs, full-width and half-width forms.
constexpr std::array<TCharRange, 36> kLetterRanges = {{
    {u'A', u'Z'},     {u'a', u'z'},     {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02C1}, {0x02C6, 0x02D1}, {0x0370, 0x0374},
    {0x0376, 0x037D}, {0x0386, 0x0386}, {0x0388, 0x03F5}, {0x03F7, 0x0481}, {0x048A, 0x052F},
    {0x0531, 0x0556}, {0x0561, 0x0587}, {0x05D0, 0x05EA}, {0x0620, 0x064A}, {0x0671, 0x06D3},
    {0x0904, 0x0939}, {0x0E01, 0x0E30}, {0x10A0, 0x10FF}, {0x1100, 0x11FF}, {0x1E00, 0x1FBC},
    {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x3105, 0x312F}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}, {0xFF66, 0xFF9F},
    {0xFFA0, 0xFFDC},
}};

constexpr bool Ordered() {
  for (std::size_t i = 1; i < kLetterRanges.size(); ++i)
    if (kLetterRanges[i].First <= kLetterRanges[i - 1].Last) return false;
  return true;
}
static_assert(Ordered());

char16_t Shifted(char16_t AChar, int ADelta) noexcept {
  return static_cast<char16_t>(AChar + ADelta);
}

char16_t UpperCaseChar(char16_t AChar) noexcept {
  if (AChar < 0x80) return AChar >= u'a' && AChar <= u'z' ? Shifted(AChar, -0x20) : AChar;
  if (AChar == 0x00B5) return 0x039C;  // micro sign
  if (AChar == 0x00FF) return 0x0178;
  if (AChar >= 0x00E0 && AChar <= 0x00FE && AChar != 0x00F7) return Shifted(AChar, -0x20);
  // Latin Extended-A pairs the cases, the upper case first, except in two runs that start on
  // an odd code.
  if ((AChar >= 0x0100 && AChar <= 0x012F) || (AChar >= 0x0132 && AChar <= 0x0137) ||
      (AChar >= 0x014A && AChar <= 0x0177))
    return static_cast<char16_t>(AChar & ~1u);
  if ((AChar >= 0x0139 && AChar <= 0x0148) || (AChar >= 0x0179 && AChar <= 0x017E))
    return (AChar & 1u) != 0 ? AChar : Shifted(AChar, -1);
  if (AChar == 0x03C2) return 0x03A3;  // final sigma
  if ((AChar >= 0x03B1 && AChar <= 0x03C1) || (AChar >= 0x03C3 && AChar <= 0x03CB) ||
      (AChar >= 0x0430 && AChar <= 0x044F) || (AChar >= 0xFF41 && AChar <= 0xFF5A))
    return Shifted(AChar, -0x20);
  if (AChar >= 0x0450 && AChar <= 0x045F) return Shifted(AChar, -0x50);
  return AChar;
}

}  // namespace

std::u16string UpperCaseName(std::u16string_view AText) {
  std::u16string upper(AText);
  for (char16_t& c : upper) c = UpperCaseChar(c);
  return upper;
}

bool IsFormulaLetter(char16_t AChar) noexcept {
  auto range = std::upper_bound(
      kLetterRanges.begin(), kLetterRanges.end(), AChar,
      [](char16_t AValue, const TCharRange& ARange) { return AValue < ARange.First; });
  return range != kLetterRanges.begin() && AChar <= (range - 1)->Last;
}

}  // namespace engine::formulas
