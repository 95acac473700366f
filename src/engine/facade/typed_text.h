// Typing a cell's text: what a user of the regional settings means by it when typing it into a
// spreadsheet. The text becomes a number (plain, percentage, currency, scientific, a date and/or
// time), a Boolean, or stays text, and a number also says how the cell's number format changes
// so that it shows as typed.
//
// TypeText decides; the workbook applies the decision to cell (aRow, aCol), starting from a
// format description Fm or, without one, from the format of the cell's current XF:
//
//   TTypedText typed = TypeText(Text, base::UserLocaleSettings(), DateFormat, TimeFormat);
//   if (typed.Kind == TTypedKind::Number) {
//     TTabrixFormat base = Fm ? *Fm : FormatList[CellFormat[aRow, aCol]];  // XF 0 for no cell
//     if (typed.FormatChange != TFormatChange::Keep) base.Format = typed.NumberFormat();
//     SetCellValueX(aRow, aCol, typed.Number, AddFormat(base));
//   } else {
//     int xf = Fm ? AddFormat(*Fm) : -1;               // -1: no format given
//     if (typed.Kind == TTypedKind::Boolean) SetCellValue(aRow, aCol, typed.Boolean, xf);
//     else SetCellValue(aRow, aCol, Text, xf);         // untrimmed; empty leaves no value
//   }
//
// Deciding is a pure function of its arguments. It takes no heap memory for plain numbers,
// percentages, scientific numbers, Booleans and texts that stay text (short of numbers written
// with more than 64 characters); currency amounts and dates allocate their format text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/locale_settings.h"

namespace engine::facade {

enum class TTypedKind : std::uint8_t { Number, Boolean, Text };

// How a number changes the number format of the format it starts from.
enum class TFormatChange : std::uint8_t {
  Keep,      // a plain number keeps the format's own
  BuiltIn,   // a percentage or a scientific number: built-in format 9, 10 or 11
  Currency,  // an amount with the currency symbol: a format that shows the symbol
  DateTime,  // a date and/or a time: the date format, the time format or both
};

struct TTypedText {
  TTypedKind Kind = TTypedKind::Text;
  double Number = 0;     // Kind Number: the value, dates and times as serial days
  bool Boolean = false;  // Kind Boolean
  TFormatChange FormatChange = TFormatChange::Keep;
  int BuiltInFormat = 0;      // FormatChange BuiltIn: 9 "0%", 10 "0.00%" or 11 "0.00E+00"
  std::u16string FormatText;  // FormatChange Currency and DateTime

  // The number format text to give the format when FormatChange is not Keep (the built-in
  // format's text for BuiltIn).
  std::u16string_view NumberFormat() const noexcept;
};

// Types AText with ASettings. ADateFormat and ATimeFormat are the number formats of typed dates
// and times; empty ones mean the settings' short date pattern and short time pattern, the latter
// with its "AMPM" (outside double quotes, any case) written "AM/PM".
//
// The text is read trimmed of characters up to code 32, in this order:
//  - two or more decimal digits and nothing else, beginning with 0, are a code (a state, a
//    summary level, a geography id) and stay text with their zeros;
//  - a number: "%" first or last (a percentage, divided by 100), else the currency symbol first
//    or last (a currency amount), then thousands separators and the number itself as
//    ParseLocaleNumber reads them. The format becomes 11 when the first E or e of the text is
//    not its first character, else 10 or 9 for a percentage with or without a decimal separator
//    after its first character, else the currency format of CurrencyNumberFormat (decimals
//    likewise), else stays;
//  - TRUE or FALSE in any case of a-z is a Boolean;
//  - a date and/or time as ParseDateTime reads it is a number with the date format, the time
//    format, or both joined by a blank. A time alone that is also two or three whole numbers
//    joined by "." stays text;
//  - anything else stays text.
TTypedText TypeText(std::u16string_view AText, const base::TXlsLocaleSettings& ASettings,
                    std::u16string_view ADateFormat = {}, std::u16string_view ATimeFormat = {});

}  // namespace engine::facade
