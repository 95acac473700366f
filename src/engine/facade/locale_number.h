// Numbers as a user of the regional settings types them, read without the process locale.
#pragma once

#include <optional>
#include <string_view>

#include "base/locale_settings.h"

namespace engine::facade {

// The value of ANumber, or nothing when it is not a number. Thousands separators are removed
// first when they stand where they group the integer part: not at the start, none from the
// decimal separator on, and every fourth character counting back from the last digit before the
// decimal separator (positions n-3, n-7, ... of an integer part of n characters) a thousands
// separator or "-"; separators elsewhere in the integer part are then removed as well.
// What is left must be: blanks, "+" or "-", decimal digits with at most one decimal separator
// (a digit or the separator at least), an exponent (E or e, a sign, digits), blanks. A value
// beyond the range of double, too large or too small, is not a number: the text is kept
// rather than turned into infinity or zero.
std::optional<double> ParseLocaleNumber(std::u16string_view ANumber,
                                        const base::TXlsLocaleSettings& ASettings);

}  // namespace engine::facade
