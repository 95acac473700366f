// The characters of formula identifiers (function names, unquoted sheet names): letters of
// any script, digits, "_", "\", "." and ":".
#pragma once

#include <string>
#include <string_view>

namespace engine::formulas {

// ASCII and Latin-1 letters, and the letters of the other scripts of the basic plane.
bool IsFormulaLetter(char16_t AChar) noexcept;

// The text with its letters in upper case, for names compared regardless of case (sheet names,
// defined names): ASCII, Latin-1 and Latin Extended-A, Greek, Cyrillic and the full-width
// Latin letters; other characters stay as they are.
std::u16string UpperCaseName(std::u16string_view AText);

inline bool IsIdentifierChar(char16_t AChar) noexcept {
  return IsFormulaLetter(AChar) || (AChar >= u'0' && AChar <= u'9') || AChar == u'_' ||
         AChar == u'\\' || AChar == u'.' || AChar == u':';
}

}  // namespace engine::formulas
