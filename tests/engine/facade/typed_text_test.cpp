/*
 * Checks TypeText, which decides under given locale settings whether a text typed into a cell is a
 * number, a boolean or text, and which number format comes with a number. Also checks
 * CurrencyNumberFormat, which builds a currency format from the locale's currency patterns, and
 * ParseLocaleNumber, which reads a number in the locale's separators. Locale helpers set every
 * field the cases rely on, and ExpectTyped compares kind, value, format text and kind of format
 * change for each case.
 */
#include "engine/facade/typed_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/utf.h"
#include "engine/facade/currency_format.h"
#include "engine/facade/locale_number.h"
#include "engine/records/builtin_formats.h"

namespace {

using engine::facade::TFormatChange;
using engine::facade::TTypedKind;
using engine::facade::TTypedText;
using engine::facade::TypeText;

// Every field is set explicitly so that no case depends on the defaults of TXlsLocaleSettings.
base::TXlsLocaleSettings EnUs() {
  base::TXlsLocaleSettings settings;
  settings.DecimalSeparator = u'.';
  settings.ThousandSeparator = u',';
  settings.CurrencyString = u"$";
  settings.CurrencyFormat = 0;
  settings.CurrencyDecimals = 2;
  settings.NegCurrFormat = 0;
  settings.DateSeparator = u'/';
  settings.TimeSeparator = u':';
  settings.ShortDateFormat = u"M/d/yyyy";
  settings.ShortTimeFormat = u"h:mm AMPM";
  return settings;
}

// Day first, "," decimals, "." thousands, the symbol after the amount.
base::TXlsLocaleSettings DeDe() {
  base::TXlsLocaleSettings settings;
  settings.DecimalSeparator = u',';
  settings.ThousandSeparator = u'.';
  settings.CurrencyString = u"\u20AC";
  settings.CurrencyFormat = 3;
  settings.CurrencyDecimals = 2;
  settings.NegCurrFormat = 8;
  settings.DateSeparator = u'.';
  settings.TimeSeparator = u':';
  settings.ShortDateFormat = u"dd.MM.yyyy";
  settings.ShortTimeFormat = u"HH:mm";
  return settings;
}

// A "." time separator, so that times look like dotted numbers.
base::TXlsLocaleSettings FiFi() {
  // Starts from DeDe, so decimals stay ","; only the thousands separator, the time separator and
  // the short time pattern change.
  base::TXlsLocaleSettings settings = DeDe();
  settings.ThousandSeparator = u' ';
  settings.TimeSeparator = u'.';
  settings.ShortTimeFormat = u"H.mm";
  return settings;
}

// Text cases use only Kind; numbers use Number and Format, booleans Number alone.
struct TCase {
  std::u16string Text;
  TTypedKind Kind;
  double Number;          // Number; Boolean: 1 for true
  std::u16string Format;  // the number format given, empty when the base's stays
};

constexpr TTypedKind kNumber = TTypedKind::Number;
constexpr TTypedKind kBoolean = TTypedKind::Boolean;
constexpr TTypedKind kText = TTypedKind::Text;

void ExpectTyped(const std::vector<TCase>& ACases, const base::TXlsLocaleSettings& ASettings) {
  for (const TCase& c : ACases) {
    SCOPED_TRACE(base::Utf16ToUtf8(u"\"" + c.Text + u"\""));
    TTypedText typed = TypeText(c.Text, ASettings);
    ASSERT_EQ(typed.Kind, c.Kind);
    if (c.Kind == kNumber) {
      EXPECT_DOUBLE_EQ(typed.Number, c.Number);
      EXPECT_EQ(std::u16string(typed.NumberFormat()), c.Format);
      // An empty expected format must go with a Keep change, so a case cannot pass with the right
      // text but the wrong kind of change.
      EXPECT_EQ(typed.FormatChange == TFormatChange::Keep, c.Format.empty());
    } else if (c.Kind == kBoolean) {
      EXPECT_EQ(typed.Boolean, c.Number == 1);
    }
  }
}

// Codes with a leading zero before more digits stay text unless a sign, percent or currency symbol
// comes with them, as -04, 04% and $04 show.
TEST(TypeText, ReadsTextsAsAnEnUsUserTypesThem) {
  // These are the strings CurrencyNumberFormat gives for CurrencyFormat 0 and NegCurrFormat 0,
  // with and without decimals, as the test further down confirms.
  const std::u16string dollars = uR"x($###,###.00_);[Red]\($###,###.00\))x";
  const std::u16string wholeDollars = uR"x($###,###_);[Red]\($###,###\))x";
  // Percentages divide by 100: 12.5% gives 0.125 with "0.00%", 50% and .5% get "0%", and 1E5%
  // gives 100000 / 100 = 1000 but keeps the exponent format.
  ExpectTyped(
      {
          // Numbers and thousands separators
          {u"1,234.5", kNumber, 1234.5, u""},
          {u"1,2345", kText, 0, u""},  // the character 3 before the end is no separator
          {u"1,2,345", kNumber, 12345, u""},
          {u"-100,000", kNumber, -100000, u""},
          {u"1,234,567.25", kNumber, 1234567.25, u""},
          {u",123", kText, 0, u""},
          {u"1.5,000", kText, 0, u""},  // a separator after the decimal point
          {u"  42  ", kNumber, 42, u""},
          {u"+7", kNumber, 7, u""},
          {u"-0.25", kNumber, -0.25, u""},
          {u"1 000", kText, 0, u""},
          {u"1e400", kText, 0, u""},  // beyond double: kept as text
                                      // Percentages and exponents
          {u"50%", kNumber, 0.5, u"0%"},
          {u"%50", kNumber, 0.5, u"0%"},
          {u"12.5%", kNumber, 0.125, u"0.00%"},
          {u".5%", kNumber, 0.005, u"0%"},
          {u"%", kText, 0, u""},
          {u"1e5", kNumber, 100000, u"0.00E+00"},
          {u"2.5E-3", kNumber, 0.0025, u"0.00E+00"},
          {u"1E5%", kNumber, 1000, u"0.00E+00"},
          {u"1e", kText, 0, u""},
          // Currency before and after the amount
          {u"$1,234.50", kNumber, 1234.5, dollars},
          {u"$1,234", kNumber, 1234, wholeDollars},
          {u"100$", kNumber, 100, wholeDollars},
          {u"$-5.25", kNumber, -5.25, dollars},
          {u"$$100", kText, 0, u""},
          {u"$", kText, 0, u""},
          // Booleans
          {u" true ", kBoolean, 1, u""},
          {u"TRUE", kBoolean, 1, u""},
          {u"True", kBoolean, 1, u""},
          {u"fAlSe", kBoolean, 0, u""},
          {u"yes", kText, 0, u""},
          {u"TRUE1", kText, 0, u""},
          // Dates and times in the short patterns, the day-half spelled out
          {u"12/31/2023", kNumber, 45291, u"M/d/yyyy"},
          {u"10:30", kNumber, 0.4375, u"h:mm AM/PM"},
          {u"12/31/2023 10:30 PM", kNumber, 45291.9375, u"M/d/yyyy h:mm AM/PM"},
          {u"2/30/2023", kText, 0, u""},
          {u"31/12/2023", kText, 0, u""},
          {u"1.2.3", kText, 0, u""},
          // Codes with leading zeros stay text, with the zeros
          {u"04", kText, 0, u""},
          {u"040", kText, 0, u""},
          {u"04013216813", kText, 0, u""},
          {u" 00 ", kText, 0, u""},
          {u"0", kNumber, 0, u""},
          {u"0.5", kNumber, 0.5, u""},
          {u"-04", kNumber, -4, u""},
          {u"04%", kNumber, 0.04, u"0%"},
          {u"$04", kNumber, 4, wholeDollars},
          // Census texts
          {u"Census Tract 2168.13, Maricopa County, Arizona", kText, 0, u""},
          {u"(X)", kText, 0, u""},
          {u"-", kText, 0, u""},
          {u"-666666666", kNumber, -666666666, u""},
          {u"", kText, 0, u""},
      },
      EnUs());
}

TEST(TypeText, ReadsTextsAsADayFirstCommaDecimalUserTypesThem) {
  // The positive part is what CurrencyFormat 3 gives and the negative part what NegCurrFormat 8
  // gives, with the euro sign in place of "$".
  const std::u16string euros = uR"x(###,###.00\ €;[Red]-###,###.00\ €)x";
  // Dates follow the dd.MM.yyyy pattern, so a month-first 12/31/2023 stays text, and 14:05 is 845
  // of 1440 minutes.
  ExpectTyped(
      {
          {u"1.234,5", kNumber, 1234.5, u""},
          {u"1.2345", kText, 0, u""},
          {u"1.2.345", kNumber, 12345, u""},
          {u"-100.000", kNumber, -100000, u""},
          {u"1,5", kNumber, 1.5, u""},
          {u"1,5.0", kText, 0, u""},
          {u"12,5%", kNumber, 0.125, u"0.00%"},
          {u"1,5e3", kNumber, 1500, u"0.00E+00"},
          {u"1.234,50 \u20AC", kNumber, 1234.5, euros},
          {u"1.234,50", kNumber, 1234.5, u""},
          {u"31.12.2023", kNumber, 45291, u"dd.MM.yyyy"},
          {u"31.12.2023 14:05", kNumber, 45291 + 845.0 / 1440, u"dd.MM.yyyy HH:mm"},
          {u"12/31/2023", kText, 0, u""},
          {u"wahr", kText, 0, u""},
          {u"040", kText, 0, u""},
      },
      DeDe());
}

// With "." as time separator, dotted numbers alone stay text, but a day-half marker, a colon or a
// date before them makes a time with the short H.mm format.
TEST(TypeText, TimesThatAreDottedNumbersStayText) {
  ExpectTyped(
      {
          {u"10.30", kText, 0, u""},
          {u"10.30.15", kText, 0, u""},
          {u"10.30 PM", kNumber, 0.9375, u"H.mm"},
          {u"10:30", kNumber, 0.4375, u"H.mm"},
          {u"31.12.2023 10.30", kNumber, 45291.4375, u"dd.MM.yyyy H.mm"},
      },
      FiFi());
}

TEST(TypeText, GivenDateAndTimeFormatsReplaceTheShortPatterns) {
  // Given date and time formats replace the short patterns and are joined by one space.
  TTypedText typed = TypeText(u"12/31/2023 10:30", EnUs(), u"yyyy-mm-dd", u"hh:mm:ss");
  EXPECT_EQ(typed.FormatText, u"yyyy-mm-dd hh:mm:ss");
  // Without a date format given, a date-only text keeps the short date pattern, and the unused
  // time format is left out.
  EXPECT_EQ(TypeText(u"12/31/2023", EnUs(), u"", u"hh:mm:ss").FormatText, u"M/d/yyyy");
  base::TXlsLocaleSettings quoted = EnUs();
  quoted.ShortTimeFormat = u"h:mm \"ampm\" ampm";
  // Only the unquoted ampm becomes AM/PM; the quoted one stays literal.
  EXPECT_EQ(TypeText(u"10:30", quoted).FormatText, u"h:mm \"ampm\" AM/PM");
}

// Percent and exponent results take a built-in format whose id must match what TBuiltInFormats
// finds for the format text.
TEST(TypeText, PercentAndScientificFormatsAreTheBuiltInOnes) {
  engine::records::TBuiltInFormats builtIn(EnUs());
  for (const char16_t* text : {u"5%", u"5.5%", u"5e1"}) {
    TTypedText typed = TypeText(text, EnUs());
    ASSERT_EQ(typed.FormatChange, TFormatChange::BuiltIn);
    EXPECT_EQ(builtIn.Find(typed.NumberFormat()), typed.BuiltInFormat);
  }
}

// With no currency symbol, a plain 12 is typed as a currency amount with its value unchanged.
TEST(TypeText, AnEmptyCurrencySymbolMakesEveryNumberAnAmount) {
  base::TXlsLocaleSettings settings = EnUs();
  settings.CurrencyString.clear();
  TTypedText typed = TypeText(u"12", settings);
  EXPECT_EQ(typed.FormatChange, TFormatChange::Currency);
  EXPECT_EQ(typed.Number, 12);
}

TEST(CurrencyNumberFormat, PlacesSymbolAndSignByTheLocalePatterns) {
  struct TFormatCase {
    int CurrencyFormat;
    int NegCurrFormat;
    std::u16string Expected;
  };
  // The positive part follows CurrencyFormat (0 symbol before, 1 after, 2 before with a space, 3
  // after with a space), the negative part NegCurrFormat; "_)" pads the positive part only where
  // the negative one has parentheses, and NegCurrFormat 16 and -1 give the same string as 0.
  const TFormatCase cases[] = {
      {0, 0, uR"x($###,###.00_);[Red]\($###,###.00\))x"},
      {0, 1, uR"x($###,###.00;[Red]-$###,###.00)x"},
      {0, 2, uR"x($###,###.00;[Red]$-###,###.00)x"},
      {0, 3, uR"x($###,###.00;[Red]$###,###.00-)x"},
      {0, 4, uR"x($###,###.00_);[Red]\(###,###.00$\))x"},
      {0, 5, uR"x($###,###.00;[Red]-###,###.00$)x"},
      {0, 6, uR"x($###,###.00;[Red]###,###.00-$)x"},
      {0, 7, uR"x($###,###.00;[Red]###,###.00$-)x"},
      {0, 8, uR"x($###,###.00;[Red]-###,###.00\ $)x"},
      {0, 9, uR"x($###,###.00;[Red]-$\ ###,###.00)x"},
      {0, 10, uR"x($###,###.00;[Red]###,###.00\ $-)x"},
      {0, 11, uR"x($###,###.00;[Red]$\ ###,###.00-)x"},
      {0, 12, uR"x($###,###.00;[Red]$\ -###,###.00)x"},
      {0, 13, uR"x($###,###.00;[Red]###,###.00-\ $)x"},
      {0, 14, uR"x($###,###.00_);[Red]\($\ ###,###.00\))x"},
      {0, 15, uR"x($###,###.00_);[Red]\(###,###.00\ $\))x"},
      {0, 16, uR"x($###,###.00_);[Red]\($###,###.00\))x"},
      {0, -1, uR"x($###,###.00_);[Red]\($###,###.00\))x"},
      {1, 1, uR"x(###,###.00$;[Red]-$###,###.00)x"},
      {2, 1, uR"x($\ ###,###.00;[Red]-$###,###.00)x"},
      {3, 1, uR"x(###,###.00\ $;[Red]-$###,###.00)x"},
      {4, 1, uR"x($###,###.00;[Red]-$###,###.00)x"},
  };
  for (const TFormatCase& c : cases) {
    base::TXlsLocaleSettings settings = EnUs();
    settings.CurrencyFormat = c.CurrencyFormat;
    settings.NegCurrFormat = c.NegCurrFormat;
    EXPECT_EQ(engine::facade::CurrencyNumberFormat(settings, true), c.Expected)
        << c.CurrencyFormat << "/" << c.NegCurrFormat;
  }
  base::TXlsLocaleSettings noDecimals = EnUs();
  noDecimals.CurrencyDecimals = 0;
  // With no currency decimals the point remains but no digits follow it.
  EXPECT_EQ(engine::facade::CurrencyNumberFormat(noDecimals, true),
            uR"x($###,###._);[Red]\($###,###.\))x");
  // Passing false leaves out the point and decimals even though CurrencyDecimals is 2.
  EXPECT_EQ(engine::facade::CurrencyNumberFormat(EnUs(), false),
            uR"x($###,###_);[Red]\($###,###\))x");
}

// Plain decimals take a short way; it must give the very double the general reader gives.
TEST(ParseLocaleNumber, PlainDecimalsReadAsTheGeneralReaderReadsThem) {
  // The reference is std::from_chars over the whole text; a text it rejects or reads only in part
  // gives no value.
  auto reference = [](const std::string& AText) -> std::optional<double> {
    double value = 0;
    auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
    if (error != std::errc() || end != AText.data() + AText.size()) return std::nullopt;
    return value;
  };
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "007",
                                    "5.",
                                    ".5",
                                    "-",
                                    "-.5",
                                    "1.2.3",
                                    "0.1",
                                    "-0.000001",
                                    "12a",
                                    "",
                                    "999999999999999",
                                    "1234567890123456",
                                    "0.30000000000000004",
                                    "123456789.123456",
                                    "4294967296",
                                    "9007199254740993"};
  // A fixed seed makes the 20000 random texts the same on every run, so a failure can be repeated.
  std::mt19937_64 random(20240613);
  for (int i = 0; i < 20000; ++i) {
    std::string digits = std::to_string(random() % 1000000000000000ull);
    const std::size_t point = random() % (digits.size() + 1);
    // Up to 15 digits; the point goes after the first digit at the earliest, and none is inserted
    // when point equals the digit count.
    if (point < digits.size()) digits.insert(point == 0 ? 1 : point, ".");
    texts.push_back((random() % 2 ? "-" : "") + digits);
  }
  for (const base::TXlsLocaleSettings& settings : {EnUs(), DeDe()}) {
    for (const std::string& text : texts) {
      std::string local = text;
      // The cast to char holds only because both decimal separators, "." and ",", are ASCII.
      std::replace(local.begin(), local.end(), '.', static_cast<char>(settings.DecimalSeparator));
      const std::optional<double> read =
          engine::facade::ParseLocaleNumber(base::Utf8ToUtf16(local), settings);
      const std::optional<double> expected = reference(text);
      // Texts the reference rejects, texts with other characters and texts starting with a point
      // are skipped, leaving only plain decimals.
      if (!expected || text.find_first_not_of("-0123456789.") != std::string::npos ||
          text.starts_with('.') || text.starts_with("-.")) {
        continue;  // the general reader's own cases
      }
      ASSERT_TRUE(read.has_value()) << local;
      // Bit patterns demand the exact double: -0 must keep its sign, and 9007199254740993, which
      // lies between two doubles, must round as from_chars rounds it.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(*expected))
          << local;
    }
  }
}

// What a number may start with: texts that start otherwise are no number without either reader.
TEST(ParseLocaleNumber, ReadsNumbersByTheirFirstCharacter) {
  struct TStart {
    std::u16string Text;
    std::optional<double> Value;
  };
  // Currency symbols, a no-break space, a fullwidth digit and a leading exponent or group
  // separator all give no number.
  const std::vector<TStart> enUs = {{u"+5", 5},       {u"-5", -5},      {u" 5 ", 5},   {u".5", 0.5},
                                    {u"+.5e1", 5},    {u"1,000", 1000}, {u",500", {}}, {u",", {}},
                                    {u"e5", {}},      {u"x5", {}},      {u"", {}},     {u"$5", {}},
                                    {u"\u00A05", {}}, {u"\uFF15", {}}};
  // In FiFi a space groups thousands, so "1 000" is 1000, yet a leading space before it gives no
  // number; ".5" fails because the decimal separator is ",".
  const std::vector<TStart> fiFi = {{u",5", 0.5}, {u" 1 000", {}}, {u"1 000", 1000}, {u".5", {}}};
  for (const auto& [settings, cases] : {std::pair{EnUs(), enUs}, std::pair{FiFi(), fiFi}}) {
    for (const TStart& c : cases) {
      SCOPED_TRACE(base::Utf16ToUtf8(u"\"" + c.Text + u"\""));
      EXPECT_EQ(engine::facade::ParseLocaleNumber(c.Text, settings), c.Value);
    }
  }
}

}  // namespace
