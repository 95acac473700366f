#include "engine/facade/locale_number.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::facade {

namespace {

constexpr bool IsDigit(char16_t AChar) noexcept {
  return AChar >= u'0' && AChar <= u'9';
}

// Whether the thousands separators of ANumber group its integer part, so that they go.
bool SeparatorsGroupThousands(std::u16string_view ANumber,
                              const base::TXlsLocaleSettings& ASettings) noexcept {
  std::size_t decimal = ANumber.find(ASettings.DecimalSeparator);
  if (decimal != std::u16string_view::npos &&
      ANumber.find(ASettings.ThousandSeparator, decimal) != std::u16string_view::npos)
    return false;
  if (!ANumber.empty() && ANumber.front() == ASettings.ThousandSeparator) return false;
  std::u16string_view integer = ANumber.substr(0, decimal);
  for (auto position = static_cast<std::ptrdiff_t>(integer.size()) - 3; position >= 1;
       position -= 4) {
    char16_t c = integer[static_cast<std::size_t>(position - 1)];
    if (c != ASettings.ThousandSeparator && c != u'-') return false;
  }
  return true;
}

// The characters of a number as from_chars reads them; short ones stay off the heap.
class TNumberChars {
 public:
  void Append(char AChar) {
    if (FSize < kInline) {
      FInline[FSize] = AChar;
    } else {
      if (FSize == kInline) FSpill.assign(FInline, kInline);
      FSpill += AChar;
    }
    ++FSize;
  }
  const char* Begin() const noexcept { return FSize <= kInline ? FInline : FSpill.data(); }
  const char* End() const noexcept { return Begin() + FSize; }

 private:
  static constexpr std::size_t kInline = 64;
  char FInline[kInline];
  std::string FSpill;
  std::size_t FSize = 0;
};

// Reads ANumber's characters in order, passing over every ASkipped one.
class TNumberCursor {
 public:
  TNumberCursor(std::u16string_view ANumber, std::optional<char16_t> ASkipped)
      : FText(ANumber), FSkipped(ASkipped) {}

  // The next character, or 0 at the end.
  char16_t Peek() noexcept {
    while (FSkipped && FPos < FText.size() && FText[FPos] == *FSkipped) ++FPos;
    return FPos < FText.size() ? FText[FPos] : u'\0';
  }
  bool AtEnd() noexcept {
    Peek();
    return FPos == FText.size();
  }
  void Next() noexcept { ++FPos; }
  void SkipBlanks() noexcept {
    while (!AtEnd() && Peek() == u' ') Next();
  }

 private:
  std::u16string_view FText;
  std::optional<char16_t> FSkipped;
  std::size_t FPos = 0;
};

std::optional<double> ConvertNumber(std::u16string_view ANumber, char16_t ADecimalSeparator,
                                    std::optional<char16_t> ASkipped) {
  TNumberCursor cursor(ANumber, ASkipped);
  TNumberChars chars;
  cursor.SkipBlanks();
  if (!cursor.AtEnd() && (cursor.Peek() == u'+' || cursor.Peek() == u'-')) {
    if (cursor.Peek() == u'-') chars.Append('-');
    cursor.Next();
  }
  bool hasDigits = false;
  bool hasSeparator = false;
  for (; !cursor.AtEnd(); cursor.Next()) {
    char16_t c = cursor.Peek();
    if (IsDigit(c)) {
      chars.Append(static_cast<char>(c));
      hasDigits = true;
    } else if (c == ADecimalSeparator && !hasSeparator) {
      chars.Append('.');
      hasSeparator = true;
    } else {
      break;
    }
  }
  if (!hasDigits && !hasSeparator) return std::nullopt;
  if (!hasDigits) chars.Append('0');
  if (!cursor.AtEnd() && (cursor.Peek() == u'e' || cursor.Peek() == u'E')) {
    chars.Append('e');
    cursor.Next();
    if (!cursor.AtEnd() && (cursor.Peek() == u'+' || cursor.Peek() == u'-')) {
      chars.Append(static_cast<char>(cursor.Peek()));
      cursor.Next();
    }
    bool hasExponentDigits = false;
    for (; !cursor.AtEnd() && IsDigit(cursor.Peek()); cursor.Next()) {
      chars.Append(static_cast<char>(cursor.Peek()));
      hasExponentDigits = true;
    }
    if (!hasExponentDigits) return std::nullopt;
  }
  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(chars.Begin(), chars.End(), value);
  if (error != std::errc() || end != chars.End()) return std::nullopt;
  return value;
}

// The plain forms "123", "-123" and "12.5" (at most 15 digits in all, so the digits make a
// whole number below 2^53, and a decimal separator followed by digits) read without the
// general reader. The whole number divided by a power of ten up to 10^15 is rounded once, by
// the division, so the value is exactly the one from_chars gives.
std::optional<double> PlainDecimal(std::u16string_view ANumber,
                                   const base::TXlsLocaleSettings& ASettings) noexcept {
  constexpr std::size_t kMaxDigits = 15;
  static constexpr double kPowersOfTen[kMaxDigits + 1] = {
      1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t i = 0;
  const bool negative = !ANumber.empty() && ANumber.front() == u'-';
  if (negative) ++i;
  std::uint64_t whole = 0;
  std::size_t digits = 0;
  std::size_t decimals = 0;
  bool separator = false;
  for (; i < ANumber.size(); ++i) {
    const char16_t c = ANumber[i];
    if (IsDigit(c)) {
      whole = whole * 10 + static_cast<std::uint64_t>(c - u'0');
      if (++digits > kMaxDigits) return std::nullopt;
      if (separator) ++decimals;
    } else if (c == ASettings.DecimalSeparator && !separator && digits > 0) {
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || (separator && decimals == 0) || ASettings.ThousandSeparator == u'-' ||
      IsDigit(ASettings.ThousandSeparator))
    return std::nullopt;
  const double value = static_cast<double>(whole) / kPowersOfTen[decimals];
  return negative ? -value : value;
}

// Every number starts with a blank, a sign, a digit or the decimal separator (a thousands
// separator in front groups nothing and stays); most texts that are no number end here, before
// either reader.
bool CanStartNumber(std::u16string_view ANumber,
                    const base::TXlsLocaleSettings& ASettings) noexcept {
  if (ANumber.empty()) return false;
  const char16_t c = ANumber.front();
  return IsDigit(c) || c == u'-' || c == u'+' || c == u' ' || c == ASettings.DecimalSeparator;
}

}  // namespace

std::optional<double> ParseLocaleNumber(std::u16string_view ANumber,
                                        const base::TXlsLocaleSettings& ASettings) {
  if (!CanStartNumber(ANumber, ASettings)) return std::nullopt;
  if (std::optional<double> plain = PlainDecimal(ANumber, ASettings)) return plain;
  std::optional<char16_t> skipped;
  if (SeparatorsGroupThousands(ANumber, ASettings)) skipped = ASettings.ThousandSeparator;
  return ConvertNumber(ANumber, ASettings.DecimalSeparator, skipped);
}

}  // namespace engine::facade
