/*
 * Decides what a cell text typed by a user stands for, using the regional settings. TypeText trims
 * the text and strips one "%" or one currency symbol, then tries ParseLocaleNumber, then
 * TRUE/FALSE, then ParseDateTime, and the first that matches fills the TTypedText. A number or
 * date may also bring a format: a built-in index, a currency format or a date/time format text.
 * NumberFormat turns that choice back into format text. Texts that match nothing, and zero-led
 * codes, return the default TTypedText.
 */
#include "engine/facade/typed_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/utf.h"
#include "engine/facade/currency_format.h"
#include "engine/facade/date_parser.h"
#include "engine/facade/locale_number.h"

namespace engine::facade {

namespace {

// Built-in format indices; NumberFormat maps 9 and 10 to their text and any other BuiltIn index to
// "0.00E+00".
constexpr int kPercentFormat = 9;           // "0%"
constexpr int kPercentDecimalsFormat = 10;  // "0.00%"
constexpr int kScientificFormat = 11;       // "0.00E+00"

constexpr bool IsDigit(char16_t AChar) noexcept {
  return AChar >= u'0' && AChar <= u'9';
}

constexpr bool IsWholeNumber(std::u16string_view AText) noexcept {
  return !AText.empty() && std::all_of(AText.begin(), AText.end(), IsDigit);
}

// Every character up to the blank goes, control characters such as tabs and line breaks included.
std::u16string_view Trimmed(std::u16string_view AText) noexcept {
  while (!AText.empty() && AText.front() <= u' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() <= u' ') AText.remove_suffix(1);
  return AText;
}

// Whether the text's first E or e is not its first character.
bool HasExponentMark(std::u16string_view AText) noexcept {
  const auto mark = std::find_if(AText.begin(), AText.end(),
                                 [](char16_t AChar) { return AChar == u'e' || AChar == u'E'; });
  // A mark in first place does not count: "e5" gives false, "1e3" gives true.
  return mark != AText.begin() && mark != AText.end();
}

// Census identifiers ("04", "040", "04013216813") read as numbers would lose their zeros.
bool IsZeroLedCode(std::u16string_view AText) noexcept {
  // A lone "0" is one character long and still reads as the number zero.
  return AText.size() >= 2 && AText.front() == u'0' && IsWholeNumber(AText);
}

// Two whole numbers joined by ".", or three and more whose first three are whole numbers: a
// version or a section number that a "." time separator would read as a time of day.
bool IsDottedNumbers(std::u16string_view AText) noexcept {
  std::size_t first = AText.find(u'.');
  if (first == std::u16string_view::npos || !IsWholeNumber(AText.substr(0, first))) return false;
  std::u16string_view rest = AText.substr(first + 1);
  std::size_t second = rest.find(u'.');
  // With no second dot, substr(0, npos) takes the whole rest: "1.2" gives true, "1.2a" gives
  // false.
  if (!IsWholeNumber(rest.substr(0, second))) return false;
  if (second == std::u16string_view::npos) return true;
  rest = rest.substr(second + 1);
  // Only the first three parts are checked: "1.2.3.x" gives true.
  return IsWholeNumber(rest.substr(0, rest.find(u'.')));
}

// The short time pattern names its day-half "AMPM", which number formats write "AM/PM".
std::u16string WithDayHalfSpelledOut(std::u16string_view AFormat) {
  std::u16string format;
  format.reserve(AFormat.size() + 1);
  bool quoted = false;
  for (std::size_t i = 0; i < AFormat.size();) {
    // The quote toggles before the copy, so quote characters are copied and "AMPM" inside quotes
    // stays as written.
    if (AFormat[i] == u'"') quoted = !quoted;
    // Near the end substr gives fewer than four characters, which never match.
    if (!quoted && base::AsciiCaseEqual(AFormat.substr(i, 4), u"AMPM")) {
      format += u"AM/PM";
      i += 4;
    } else {
      format += AFormat[i++];
    }
  }
  return format;
}

// The format of a text read as the date and/or time ASerial, or nothing when the text shows
// neither a date nor a time.
std::optional<std::u16string> DateTimeFormat(std::u16string_view AText, double ASerial,
                                             const base::TXlsLocaleSettings& ASettings,
                                             std::u16string_view ADateFormat,
                                             std::u16string_view ATimeFormat) {
  double days = std::trunc(ASerial);
  // A serial with no whole days is a time only; "1.30" read with a "." time separator would be
  // 01:30, so dotted numbers stay text.
  if (days == 0 && IsDottedNumbers(AText)) return std::nullopt;
  // A date needs a whole-day part and a date separator in the text.
  bool hasDate = days > 0 && (AText.find_first_of(u"./-") != std::u16string_view::npos ||
                              AText.find(ASettings.DateSeparator) != std::u16string_view::npos);
  bool hasTime = AText.find(u':') != std::u16string_view::npos ||
                 AText.find(ASettings.TimeSeparator) != std::u16string_view::npos;
  if (!hasDate && !hasTime) return std::nullopt;
  std::u16string format;
  if (hasDate) format = ADateFormat.empty() ? ASettings.ShortDateFormat : ADateFormat;
  if (hasTime) {
    if (!format.empty()) format += u' ';
    if (ATimeFormat.empty())
      format += WithDayHalfSpelledOut(ASettings.ShortTimeFormat);
    else
      format += ATimeFormat;
  }
  return format;
}

}  // namespace

std::u16string_view TTypedText::NumberFormat() const noexcept {
  switch (FormatChange) {
    case TFormatChange::Keep:
      return {};
    case TFormatChange::BuiltIn:
      return BuiltInFormat == kPercentFormat           ? u"0%"
             : BuiltInFormat == kPercentDecimalsFormat ? u"0.00%"
                                                       : u"0.00E+00";
    default:
      return FormatText;
  }
}

TTypedText TypeText(std::u16string_view AText, const base::TXlsLocaleSettings& ASettings,
                    std::u16string_view ADateFormat, std::u16string_view ATimeFormat) {
  TTypedText typed;
  std::u16string_view text = Trimmed(AText);
  // Returning the default keeps the text as typed, so "0123" keeps its zero.
  if (IsZeroLedCode(text)) return typed;

  std::u16string_view number = text;
  bool isPercent = false;
  bool hasCurrency = false;
  if (!number.empty() && number.front() == u'%') {
    number.remove_prefix(1);
    isPercent = true;
  } else if (number.size() >= 2 && number.back() == u'%') {
    number.remove_suffix(1);
    isPercent = true;
  }
  // An empty symbol matches every amount and removes nothing.
  const std::u16string& symbol = ASettings.CurrencyString;
  // Percent and currency exclude each other: in "€5%" the symbol stays and the number reading then
  // fails.
  if (!isPercent && !number.empty()) {
    if (number.starts_with(symbol)) {
      number.remove_prefix(symbol.size());
      hasCurrency = true;
    } else if (number.ends_with(symbol)) {
      number.remove_suffix(symbol.size());
      hasCurrency = true;
    }
  }

  if (std::optional<double> value = ParseLocaleNumber(number, ASettings)) {
    typed.Kind = TTypedKind::Number;
    // "50%" gives 0.5.
    typed.Number = isPercent ? *value / 100 : *value;
    // The search starts at index 1, so ".5%" counts as having no decimals and gets "0%", while
    // "12.5%" gets "0.00%".
    bool hasDecimals = number.find(ASettings.DecimalSeparator, 1) != std::u16string_view::npos;
    // The exponent is checked on the whole trimmed text and wins over percent and currency.
    if (HasExponentMark(text)) {
      typed.FormatChange = TFormatChange::BuiltIn;
      typed.BuiltInFormat = kScientificFormat;
    } else if (isPercent) {
      typed.FormatChange = TFormatChange::BuiltIn;
      typed.BuiltInFormat = hasDecimals ? kPercentDecimalsFormat : kPercentFormat;
    } else if (hasCurrency) {
      typed.FormatChange = TFormatChange::Currency;
      typed.FormatText = CurrencyNumberFormat(ASettings, hasDecimals);
    }
    return typed;
  }

  if (base::AsciiCaseEqual(text, u"TRUE") || base::AsciiCaseEqual(text, u"FALSE")) {
    typed.Kind = TTypedKind::Boolean;
    // After the case-insensitive match only "TRUE" has four characters.
    typed.Boolean = text.size() == 4;
    return typed;
  }

  // A serial whose text shows no date or time leaves typed at its default.
  if (std::optional<double> serial = ParseDateTime(text, ASettings))
    if (std::optional<std::u16string> format =
            DateTimeFormat(text, *serial, ASettings, ADateFormat, ATimeFormat)) {
      typed.Kind = TTypedKind::Number;
      typed.Number = *serial;
      typed.FormatChange = TFormatChange::DateTime;
      typed.FormatText = std::move(*format);
    }
  return typed;
}

}  // namespace engine::facade
