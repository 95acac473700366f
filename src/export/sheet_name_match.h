// Sheet names are compared ignoring letter case: both names upper-cased character by
// character over the scripts sheet names are written in (Latin, Greek, Cyrillic, Armenian,
// Georgian and the full-width Latin letters).
#pragma once

#include <string_view>

namespace gridexport {

char16_t UpperCaseChar(char16_t AChar) noexcept;

bool SameSheetName(std::u16string_view A, std::u16string_view B) noexcept;

}  // namespace gridexport
