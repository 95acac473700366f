/*
 * Builds TVariant values through factories that fill only the field their kind uses, and reads
 * them back as a number, as text or for comparison. Integers, currency, Boolean and error codes
 * share FInteger; floating, date and custom kinds share FDouble; strings use FText. AsDouble and
 * ToText switch on the kind number to pick the field.
 */
#include "base/variant.h"

#include <charconv>
#include <cstring>

namespace base {

namespace {

// to_chars writes only ASCII, so widening each byte to one UTF-16 unit is the whole conversion.
std::u16string AsciiToUtf16(const char* AFirst, const char* ALast) {
  return std::u16string(AFirst, ALast);
}

}  // namespace

TVariant TVariant::FromInteger(std::int64_t AValue, TVarType AType) {
  TVariant result(AType);
  result.FInteger = AValue;
  return result;
}

TVariant TVariant::FromUInt64(std::uint64_t AValue) noexcept {
  TVariant result(TVarType::UInt64);
  // The bits go unchanged into the signed field: 2^64-1 is held as -1 and read back as unsigned by
  // AsDouble and ToText.
  std::memcpy(&result.FInteger, &AValue, sizeof AValue);
  return result;
}

TVariant TVariant::FromDouble(double AValue, TVarType AType) {
  TVariant result(AType);
  result.FDouble =
      AType == TVarType::Single ? static_cast<double>(static_cast<float>(AValue)) : AValue;
  return result;
}

TVariant TVariant::FromCurrency(std::int64_t ATenThousandths) noexcept {
  TVariant result(TVarType::Currency);
  result.FInteger = ATenThousandths;
  return result;
}

TVariant TVariant::FromString(std::u16string AText) {
  TVariant result(TVarType::String);
  result.FText = std::move(AText);
  return result;
}

TVariant TVariant::FromBoolean(bool AValue) noexcept {
  TVariant result(TVarType::Boolean);
  result.FInteger = AValue ? 1 : 0;
  return result;
}

TVariant TVariant::FromError(std::int32_t ACode) noexcept {
  TVariant result(TVarType::Error);
  result.FInteger = ACode;
  return result;
}

TVariant TVariant::FromCustom(std::uint16_t AType, double AValue) noexcept {
  TVariant result;
  // Set after construction, as the private constructor takes only a TVarType.
  result.FType = AType;
  result.FDouble = AValue;
  return result;
}

bool TVariant::IsNumber() const noexcept {
  if (IsCustom()) return true;
  switch (static_cast<TVarType>(FType)) {
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::Single:
    case TVarType::Double:
    case TVarType::Currency:
    case TVarType::Date:
    case TVarType::ShortInt:
    case TVarType::Byte:
    case TVarType::Word:
    case TVarType::LongWord:
    case TVarType::Int64:
      return true;
    default:
      return false;
  }
}

double TVariant::AsDouble() const noexcept {
  if (IsCustom()) return FDouble;
  switch (static_cast<TVarType>(FType)) {
    case TVarType::Single:
    case TVarType::Double:
    case TVarType::Date:
      return FDouble;
    case TVarType::Currency:
      // Example: 12345 ten-thousandths gives 1.2345.
      return static_cast<double>(FInteger) / 10000.0;
    case TVarType::Boolean:
      return FInteger != 0 ? -1.0 : 0.0;
    case TVarType::UInt64: {
      std::uint64_t value;
      std::memcpy(&value, &FInteger, sizeof value);
      return static_cast<double>(value);
    }
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::ShortInt:
    case TVarType::Byte:
    case TVarType::Word:
    case TVarType::LongWord:
    case TVarType::Int64:
    case TVarType::Error:
      return static_cast<double>(FInteger);
    default:
      return 0;
  }
}

std::u16string TVariant::ToText() const {
  // 32 bytes hold the longest output: 20 characters for an int64 with its sign, at most 24 for the
  // shortest form of a double.
  char digits[32];
  switch (static_cast<TVarType>(FType)) {
    case TVarType::Empty:
    case TVarType::Null:
      return {};
    case TVarType::String:
      return FText;
    case TVarType::Boolean:
      return FInteger != 0 ? u"True" : u"False";
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::ShortInt:
    case TVarType::Byte:
    case TVarType::Word:
    case TVarType::LongWord:
    case TVarType::Int64:
    case TVarType::Error: {
      auto end = std::to_chars(digits, digits + sizeof digits, FInteger).ptr;
      return AsciiToUtf16(digits, end);
    }
    case TVarType::UInt64: {
      std::uint64_t value;
      std::memcpy(&value, &FInteger, sizeof value);
      auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      return AsciiToUtf16(digits, end);
    }
    default: {
      // Floating, date, currency and custom kinds print AsDouble, so a date prints as its serial
      // number and currency 12345 as 1.2345.
      auto end = std::to_chars(digits, digits + sizeof digits, AsDouble()).ptr;
      return AsciiToUtf16(digits, end);
    }
  }
}

bool TVariant::operator==(const TVariant& AOther) const noexcept {
  return FType == AOther.FType && FInteger == AOther.FInteger &&
         (FDouble == AOther.FDouble || (FDouble != FDouble && AOther.FDouble != AOther.FDouble)) &&
         FText == AOther.FText;
}

}  // namespace base
