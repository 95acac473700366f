/*
 * Checks which TVariant kinds report IsNumber, the double each converts to and the text each
 * shows, then equality. Equality needs both the same kind and the same value.
 */
#include "base/variant.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Variant, KindsThatHoldANumber) {
  struct Case {
    TVariant Value;
    bool IsNumber;
    double AsDouble;
    std::u16string Text;
  };
  // Worked values: currency 12345 reads as 1.2345 (scaled by 10000), and a Single 0.1 shows the
  // float's rounding. Boolean true and UInt64 max give doubles (-1, 18446744073709551615.0) yet
  // are not numbers.
  const Case cases[] = {
      {TVariant(), false, 0, u""},
      {TVariant::Null(), false, 0, u""},
      {TVariant::FromInteger(-5, TVarType::SmallInt), true, -5, u"-5"},
      {TVariant::FromInteger(255, TVarType::Byte), true, 255, u"255"},
      {TVariant::FromDouble(0.1), true, 0.1, u"0.1"},
      {TVariant::FromDouble(0.1, TVarType::Single), true, static_cast<double>(0.1f),
       u"0.10000000149011612"},
      {TVariant::FromCurrency(12345), true, 1.2345, u"1.2345"},
      {TVariant::FromDate(45291.5), true, 45291.5, u"45291.5"},
      {TVariant::FromCustom(300, 2.5), true, 2.5, u"2.5"},
      {TVariant::FromUInt64(18446744073709551615ull), false, 18446744073709551615.0,
       u"18446744073709551615"},
      {TVariant::FromBoolean(true), false, -1, u"True"},
      {TVariant::FromString(u"abc"), false, 0, u"abc"},
      {TVariant::FromError(7), false, 7, u"7"},
  };
  for (const Case& c : cases) {
    // Labels any failure with the kind of the case being checked.
    SCOPED_TRACE(c.Value.VarType());
    EXPECT_EQ(c.Value.IsNumber(), c.IsNumber);
    EXPECT_EQ(c.Value.AsDouble(), c.AsDouble);
    EXPECT_EQ(c.Value.ToText(), c.Text);
  }
}

TEST(Variant, EqualityComparesKindAndValue) {
  EXPECT_EQ(TVariant::FromDouble(1), TVariant::FromDouble(1));
  // The same value 1 stored as a double and as a date is unequal because the kinds differ.
  EXPECT_FALSE(TVariant::FromDouble(1) == TVariant::FromDate(1));
  EXPECT_FALSE(TVariant::FromString(u"a") == TVariant::FromString(u"b"));
  EXPECT_EQ(TVariant(), TVariant());
}

}  // namespace
}  // namespace base
