// Dates and times as a user of the regional settings types them, read into serial day numbers.
#pragma once

#include <optional>
#include <string_view>

#include "base/locale_settings.h"

namespace engine::facade {

// The serial of ADateTime (days since 30 December 1899, the fraction the time of day), or
// nothing when the text is not one of these, blanks at either end not allowed:
//   date            day, month and year in the order of the short date pattern, joined by the
//                   date separator: day and month of 1 or 2 digits, the year of 4 digits
//                   (1900..9999) or of 2 (00..29 meaning 2000..2029, 30..99 1930..1999)
//   time            h:mm or h:mm:ss with the time separator (or ":"), hours of 1 or 2 digits;
//                   AM or PM (any case) may follow, with or without blanks, for hours 1..12
//   date time       a date, one or more blanks, a time
// The date's fields must name a real day.
std::optional<double> ParseDateTime(std::u16string_view ADateTime,
                                    const base::TXlsLocaleSettings& ASettings);

}  // namespace engine::facade
