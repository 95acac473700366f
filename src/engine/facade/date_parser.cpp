#include "engine/facade/date_parser.h"

#include <algorithm>
#include <array>

#include "base/utf.h"

namespace engine::facade {

namespace {

enum class TDatePart { Day, Month, Year };

constexpr bool IsDigit(char16_t AChar) noexcept {
  return AChar >= u'0' && AChar <= u'9';
}

// The order of day, month and year in a short date pattern: the first d, M and y (either case)
// decide. A pattern that lacks one of them reads month, day, year.
std::array<TDatePart, 3> DateOrder(std::u16string_view APattern) noexcept {
  std::array<std::pair<std::size_t, TDatePart>, 3> parts = {{
      {APattern.find_first_of(u"dD"), TDatePart::Day},
      {APattern.find_first_of(u"mM"), TDatePart::Month},
      {APattern.find_first_of(u"yY"), TDatePart::Year},
  }};
  for (const auto& part : parts)
    if (part.first == std::u16string_view::npos)
      return {TDatePart::Month, TDatePart::Day, TDatePart::Year};
  std::sort(parts.begin(), parts.end());
  return {parts[0].second, parts[1].second, parts[2].second};
}

// The whole run of digits at APos, when it has AMinDigits to AMaxDigits of them.
std::optional<int> ReadNumber(std::u16string_view AText, std::size_t& APos, int AMinDigits,
                              int AMaxDigits, int* ADigits = nullptr) noexcept {
  int value = 0;
  int digits = 0;
  for (; APos < AText.size() && IsDigit(AText[APos]); ++APos, ++digits) {
    if (digits == AMaxDigits) return std::nullopt;
    value = value * 10 + (AText[APos] - u'0');
  }
  if (digits < AMinDigits) return std::nullopt;
  if (ADigits != nullptr) *ADigits = digits;
  return value;
}

bool Take(std::u16string_view AText, std::size_t& APos, char16_t AChar) noexcept {
  if (APos >= AText.size() || AText[APos] != AChar) return false;
  ++APos;
  return true;
}

bool IsLeapYear(int AYear) noexcept {
  return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

int DaysInMonth(int AYear, int AMonth) noexcept {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : kDays[AMonth - 1];
}

// Days from 1 January 1970 to the given day of the proleptic Gregorian calendar, counted in
// 400-year eras of 146,097 days with the year starting in March, so that a leap day ends it.
constexpr int DaysFromCivil(int AYear, int AMonth, int ADay) noexcept {
  int year = AMonth <= 2 ? AYear - 1 : AYear;
  int era = (year >= 0 ? year : year - 399) / 400;
  int yearOfEra = year - era * 400;
  int dayOfYear = (153 * (AMonth > 2 ? AMonth - 3 : AMonth + 9) + 2) / 5 + ADay - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr int kSerialDayZero = DaysFromCivil(1899, 12, 30);

std::optional<int> ReadDate(std::u16string_view AText, std::size_t& APos,
                            const base::TXlsLocaleSettings& ASettings) noexcept {
  int day = 0;
  int month = 0;
  int year = 0;
  std::array<TDatePart, 3> order = DateOrder(ASettings.ShortDateFormat);
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && !Take(AText, APos, ASettings.DateSeparator)) return std::nullopt;
    int digits = 0;
    std::optional<int> number =
        ReadNumber(AText, APos, 1, order[k] == TDatePart::Year ? 4 : 2, &digits);
    if (!number) return std::nullopt;
    switch (order[k]) {
      case TDatePart::Day:
        day = *number;
        break;
      case TDatePart::Month:
        month = *number;
        break;
      case TDatePart::Year:
        if (digits == 2)
          year = *number + (*number < 30 ? 2000 : 1900);
        else if (digits == 4)
          year = *number;
        else
          return std::nullopt;
        break;
    }
  }
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return std::nullopt;
  return DaysFromCivil(year, month, day) - kSerialDayZero;
}

bool TakeTimeSeparator(std::u16string_view AText, std::size_t& APos,
                       const base::TXlsLocaleSettings& ASettings) noexcept {
  return Take(AText, APos, ASettings.TimeSeparator) || Take(AText, APos, u':');
}

// AM or PM in any case: 0 for AM, 12 for PM, or nothing.
std::optional<int> ReadDayHalf(std::u16string_view AText, std::size_t& APos) noexcept {
  if (APos + 2 > AText.size()) return std::nullopt;
  char16_t first = base::AsciiUpper(AText[APos]);
  if (base::AsciiUpper(AText[APos + 1]) != u'M' || (first != u'A' && first != u'P'))
    return std::nullopt;
  APos += 2;
  return first == u'P' ? 12 : 0;
}

// The time of day as a fraction of a day.
std::optional<double> ReadTime(std::u16string_view AText, std::size_t& APos,
                               const base::TXlsLocaleSettings& ASettings) noexcept {
  std::optional<int> hour = ReadNumber(AText, APos, 1, 2);
  if (!hour || !TakeTimeSeparator(AText, APos, ASettings)) return std::nullopt;
  std::optional<int> minute = ReadNumber(AText, APos, 2, 2);
  if (!minute) return std::nullopt;
  int second = 0;
  if (TakeTimeSeparator(AText, APos, ASettings)) {
    std::optional<int> seconds = ReadNumber(AText, APos, 2, 2);
    if (!seconds) return std::nullopt;
    second = *seconds;
  }
  std::size_t afterTime = APos;
  while (APos < AText.size() && AText[APos] == u' ') ++APos;
  if (std::optional<int> dayHalf = ReadDayHalf(AText, APos)) {
    if (*hour < 1 || *hour > 12) return std::nullopt;
    *hour = *hour % 12 + *dayHalf;
  } else {
    APos = afterTime;
  }
  if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
  return (*hour * 3600 + *minute * 60 + second) / 86400.0;
}

}  // namespace

std::optional<double> ParseDateTime(std::u16string_view ADateTime,
                                    const base::TXlsLocaleSettings& ASettings) {
  // Every accepted text starts with a digit; most others end here.
  if (ADateTime.empty() || !IsDigit(ADateTime.front())) return std::nullopt;
  std::size_t pos = 0;
  if (std::optional<int> days = ReadDate(ADateTime, pos, ASettings)) {
    if (pos == ADateTime.size()) return *days;
    std::size_t timeStart = pos;
    while (pos < ADateTime.size() && ADateTime[pos] == u' ') ++pos;
    if (pos > timeStart)
      if (std::optional<double> time = ReadTime(ADateTime, pos, ASettings);
          time && pos == ADateTime.size())
        return *days + *time;
  }
  // A date separator that is also the time separator can make a time look like a date.
  pos = 0;
  if (std::optional<double> time = ReadTime(ADateTime, pos, ASettings);
      time && pos == ADateTime.size())
    return *time;
  return std::nullopt;
}

}  // namespace engine::facade
