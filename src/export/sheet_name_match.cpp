/*
 * Folds a UTF-16 code unit to its capital over ranges of Latin, Greek, Cyrillic, Armenian,
 * Georgian and full-width Latin letters. Sheet names are then compared unit by unit through that
 * fold. Units outside the handled ranges, surrogates included, pass through unchanged.
 */
#include "export/sheet_name_match.h"

namespace gridexport {

namespace {

// In the blocks where capital and small letters alternate, each small letter follows its
// capital: capitals on even code points, or on odd ones where AOddUpper.
char16_t UpperOfPair(char16_t AChar, bool AOddUpper) noexcept {
  // Example: U+0101 is odd and its block keeps capitals on even points, so it maps to U+0100.
  // U+0100 itself maps to itself.
  const bool isOdd = AChar & 1;
  return isOdd == AOddUpper ? AChar : static_cast<char16_t>(AChar - 1);
}

}  // namespace

char16_t UpperCaseChar(char16_t c) noexcept {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 0x20) : c;
  // Latin-1 small letters sit 0x20 above their capitals. U+00F7, the division sign, is no letter
  // and is excluded.
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return static_cast<char16_t>(c - 0x20);
  if (c == 0x00FF) return 0x0178;
  if (c == 0x00B5) return 0x039C;
  if (c >= 0x0100 && c <= 0x017F) {
    if (c == 0x0131) return u'I';
    if (c == 0x017F) return u'S';
    // These have no single capital in this fold and stay as they are.
    if (c == 0x0130 || c == 0x0138 || c == 0x0149) return c;
    // Two runs in Latin Extended-A keep their capitals on odd points, so U+013A maps to U+0139.
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return UpperOfPair(c, true);
    return UpperOfPair(c, false);
  }
  if (c >= 0x0180 && c <= 0x024F) {
    // Latin Extended-B: only its regular pair runs.
    if ((c >= 0x01CD && c <= 0x01DC)) return UpperOfPair(c, true);
    if ((c >= 0x01DE && c <= 0x01EF) || (c >= 0x01F8 && c <= 0x021F) ||
        (c >= 0x0222 && c <= 0x0233) || (c >= 0x0246 && c <= 0x024F))
      return UpperOfPair(c, false);
    return c;
  }
  // Greek small letters sit 0x20 above their capitals. Final sigma U+03C2 also becomes capital
  // sigma, so it matches the ordinary small sigma.
  if (c >= 0x03B1 && c <= 0x03CB) return c == 0x03C2 ? 0x03A3 : static_cast<char16_t>(c - 0x20);
  if (c == 0x03AC) return 0x0386;
  if (c >= 0x03AD && c <= 0x03AF) return static_cast<char16_t>(c - 0x25);
  if (c == 0x03CC) return 0x038C;
  if (c == 0x03CD || c == 0x03CE) return static_cast<char16_t>(c - 0x3F);
  if (c >= 0x03D8 && c <= 0x03EF) return UpperOfPair(c, false);
  if (c >= 0x0430 && c <= 0x044F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x0450 && c <= 0x045F) return static_cast<char16_t>(c - 0x50);
  if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F))
    return UpperOfPair(c, false);
  if (c >= 0x04C1 && c <= 0x04CE) return UpperOfPair(c, true);
  if (c == 0x04CF) return 0x04C0;
  if (c >= 0x0561 && c <= 0x0586) return static_cast<char16_t>(c - 0x30);
  // Georgian Nuskhuri letters map onto the Asomtavruli capitals starting at U+10A0.
  if (c >= 0x2D00 && c <= 0x2D25) return static_cast<char16_t>(c - 0x2D00 + 0x10A0);
  if (c >= 0x1E00 && c <= 0x1E95) return UpperOfPair(c, false);
  if (c >= 0x1EA0 && c <= 0x1EFF) return UpperOfPair(c, false);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
  return c;
}

bool SameSheetName(std::u16string_view A, std::u16string_view B) noexcept {
  // Each unit is folded on its own, so names of different lengths in code units can never match.
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (UpperCaseChar(A[i]) != UpperCaseChar(B[i])) return false;
  return true;
}

}  // namespace gridexport
