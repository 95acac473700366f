/*
 * Builds a number format string from the locale's currency settings. A switch on CurrencyFormat
 * assembles the positive section, and a fixed table indexed by NegCurrFormat spells out the
 * negative section piece by piece. Both sections use the same number mask and symbol text, so they
 * always show the same digits and decimals.
 */
#include "engine/facade/currency_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace engine::facade {

namespace {

// A piece of a negative pattern: literal format text, the symbol or the number.
enum class TPiece : std::uint8_t { Open, Close, Minus, Blank, Symbol, Number };

struct TNegativePattern {
  bool Parenthesised;  // the positive part then ends in "_)", a blank as wide as ")"
  std::array<TPiece, 5> Pieces;
  // How many entries of Pieces are used; entries past it are never read.
  std::size_t Count;
};

using enum TPiece;

// By NegCurrFormat 0..15; the comments show how -1 looks with the symbol $.
constexpr std::array<TNegativePattern, 16> kNegativePatterns = {{
    {true, {Open, Symbol, Number, Close}, 4},         // 0  ($1)
    {false, {Minus, Symbol, Number}, 3},              // 1  -$1
    {false, {Symbol, Minus, Number}, 3},              // 2  $-1
    {false, {Symbol, Number, Minus}, 3},              // 3  $1-
    {true, {Open, Number, Symbol, Close}, 4},         // 4  (1$)
    {false, {Minus, Number, Symbol}, 3},              // 5  -1$
    {false, {Number, Minus, Symbol}, 3},              // 6  1-$
    {false, {Number, Symbol, Minus}, 3},              // 7  1$-
    {false, {Minus, Number, Blank, Symbol}, 4},       // 8  -1 $
    {false, {Minus, Symbol, Blank, Number}, 4},       // 9  -$ 1
    {false, {Number, Blank, Symbol, Minus}, 4},       // 10 1 $-
    {false, {Symbol, Blank, Number, Minus}, 4},       // 11 $ 1-
    {false, {Symbol, Blank, Minus, Number}, 4},       // 12 $ -1
    {false, {Number, Minus, Blank, Symbol}, 4},       // 13 1- $
    {true, {Open, Symbol, Blank, Number, Close}, 5},  // 14 ($ 1)
    {true, {Open, Number, Blank, Symbol, Close}, 5},  // 15 (1 $)
}};

}  // namespace

std::u16string CurrencyNumberFormat(const base::TXlsLocaleSettings& ASettings, bool AWithDecimals) {
  std::u16string number = u"###,###";
  // With CurrencyDecimals 0 or below, the point is still appended with no zeros after it, giving
  // ###,###.
  if (AWithDecimals)
    number += u'.' + std::u16string(
                         static_cast<std::size_t>(std::max(ASettings.CurrencyDecimals, 0)), u'0');
  const std::u16string& symbol = ASettings.CurrencyString;

  std::u16string format;
  // CurrencyFormat 0 and every value outside 1..3 take the default branch, which puts the symbol
  // directly before the number.
  switch (ASettings.CurrencyFormat) {
    case 1:
      format = number + symbol;
      break;
    case 2:
      // Blanks are written as backslash-escaped literals, as the negative pieces write them too.
      format = symbol + u"\\ " + number;
      break;
    case 3:
      format = number + u"\\ " + symbol;
      break;
    default:
      format = symbol + number;
  }

  int negative = ASettings.NegCurrFormat;
  const TNegativePattern& pattern =
      kNegativePatterns[negative >= 0 && negative < 16 ? static_cast<std::size_t>(negative) : 0];
  format += pattern.Parenthesised ? u"_);[Red]" : u";[Red]";
  for (std::size_t k = 0; k < pattern.Count; ++k) {
    switch (pattern.Pieces[k]) {
      case Open:
        format += u"\\(";
        break;
      case Close:
        format += u"\\)";
        break;
      case Minus:
        format += u'-';
        break;
      case Blank:
        format += u"\\ ";
        break;
      case Symbol:
        format += symbol;
        break;
      case Number:
        format += number;
        break;
    }
  }
  return format;
}

}  // namespace engine::facade
