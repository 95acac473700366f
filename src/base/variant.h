// TVariant: the value a cell holds or is given. The kinds carry the numbers of the classic
// variant types, so that "custom" kinds (271..4095) can be told apart from the built-in ones;
// the workbook classifies a value by its kind (number, text, Boolean, empty, or no record).
#pragma once

#include <cstdint>
#include <string>

namespace base {

enum class TVarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  SmallInt = 2,  // 16-bit signed
  Integer = 3,   // 32-bit signed
  Single = 4,    // 32-bit floating point
  Double = 5,    // 64-bit floating point
  Currency = 6,  // 64-bit signed, ten-thousandths
  Date = 7,      // serial days since 30 December 1899
  String = 8,
  Error = 10,  // an error value (32-bit code)
  Boolean = 11,
  Decimal = 14,   // carried, never stored in a cell
  ShortInt = 16,  // 8-bit signed
  Byte = 17,      // 8-bit unsigned
  Word = 18,      // 16-bit unsigned
  LongWord = 19,  // 32-bit unsigned
  Int64 = 20,
  UInt64 = 21,
};

inline constexpr std::uint16_t kFirstCustomVarType = 271;
inline constexpr std::uint16_t kLastCustomVarType = 4095;

class TVariant {
 public:
  TVariant() noexcept = default;

  static TVariant Null() noexcept { return TVariant(TVarType::Null); }
  static TVariant FromInteger(std::int64_t AValue, TVarType AType = TVarType::Int64);
  static TVariant FromUInt64(std::uint64_t AValue) noexcept;
  static TVariant FromDouble(double AValue, TVarType AType = TVarType::Double);
  // ATenThousandths: the amount × 10000, as currency variants store it.
  static TVariant FromCurrency(std::int64_t ATenThousandths) noexcept;
  static TVariant FromDate(double ASerial) noexcept { return FromDouble(ASerial, TVarType::Date); }
  static TVariant FromString(std::u16string AText);
  static TVariant FromBoolean(bool AValue) noexcept;
  static TVariant FromError(std::int32_t ACode) noexcept;
  // A kind the classic types do not name (271..4095): it holds a number.
  static TVariant FromCustom(std::uint16_t AType, double AValue) noexcept;

  // The raw kind number (a TVarType or a custom kind).
  std::uint16_t VarType() const noexcept { return FType; }
  bool Is(TVarType AType) const noexcept { return FType == static_cast<std::uint16_t>(AType); }
  bool IsEmpty() const noexcept { return Is(TVarType::Empty); }
  bool IsCustom() const noexcept {
    return FType >= kFirstCustomVarType && FType <= kLastCustomVarType;
  }
  // Integers of every width and sign but unsigned 64-bit, single, double, currency, date and
  // the custom kinds: the values a cell stores as a number.
  bool IsNumber() const noexcept;
  bool IsString() const noexcept { return Is(TVarType::String); }
  bool IsBoolean() const noexcept { return Is(TVarType::Boolean); }

  // The value as a double (0 for kinds without a number; Boolean true is -1, as variants do).
  double AsDouble() const noexcept;
  std::int64_t AsInteger() const noexcept { return FInteger; }
  bool AsBoolean() const noexcept { return FInteger != 0; }
  const std::u16string& AsString() const noexcept { return FText; }
  // The value as text, numbers printed with "." and the shortest exact digits; empty for empty
  // and null.
  std::u16string ToText() const;

  bool operator==(const TVariant& AOther) const noexcept;

 private:
  explicit TVariant(TVarType AType) noexcept : FType(static_cast<std::uint16_t>(AType)) {}

  std::uint16_t FType = static_cast<std::uint16_t>(TVarType::Empty);
  std::int64_t FInteger = 0;  // integers, currency, Boolean, error code
  double FDouble = 0;         // single, double, date, custom
  std::u16string FText;
};

}  // namespace base
