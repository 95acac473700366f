/*
 * Checks ParseDateTime, which turns text into a day serial whose fraction is the time of day, or
 * gives nothing when the text is not a date in the locale's short date order, a time, or a date
 * and a time joined by spaces. Each test builds locale settings and lists texts with the serial
 * expected.
 */
#include "engine/facade/date_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/utf.h"

namespace {

using engine::facade::ParseDateTime;

// Only the date separator, the short date pattern and the time separator vary; the short time
// pattern is the same for every test.
base::TXlsLocaleSettings Settings(char16_t ADateSeparator, std::u16string AShortDate,
                                  char16_t ATimeSeparator = u':') {
  base::TXlsLocaleSettings settings;
  settings.DateSeparator = ADateSeparator;
  settings.ShortDateFormat = std::move(AShortDate);
  settings.TimeSeparator = ATimeSeparator;
  settings.ShortTimeFormat = u"h:mm AMPM";
  return settings;
}

struct TCase {
  std::u16string Text;
  std::optional<double> Serial;
};

void ExpectSerials(std::initializer_list<TCase> ACases, const base::TXlsLocaleSettings& ASettings) {
  for (const TCase& c : ACases) {
    SCOPED_TRACE(base::Utf16ToUtf8(u"\"" + c.Text + u"\""));
    std::optional<double> serial = ParseDateTime(c.Text, ASettings);
    // ASSERT ends the helper at the first case whose presence differs, so later cases of the list
    // go unchecked; present values are compared within a few ulps by EXPECT_DOUBLE_EQ.
    ASSERT_EQ(serial.has_value(), c.Serial.has_value());
    if (serial) {
      EXPECT_DOUBLE_EQ(*serial, *c.Serial);
    }
  }
}

constexpr std::nullopt_t kNone = std::nullopt;

// Times are fractions of a day: 10:30 is 630 of 1440 minutes, 0.4375, and 22:30 or 10:30 PM is
// 1350 / 1440 = 0.9375; 1/1/1900 gives serial 2, while 2/29/1900 is refused.
TEST(ParseDateTime, MonthFirstDatesTimesAndBoth) {
  ExpectSerials(
      {
          {u"12/31/2023", 45291},
          {u"1/2/23", 44928},
          {u"01/02/2023", 44928},
          {u"1/1/29", 47119},  // 00..29 are this century
          {u"1/1/30", 10959},  // 30..99 the last
          {u"1/1/1900", 2},
          {u"12/31/9999", 2958465},
          {u"2/29/2024", 45351},
          {u"2/29/2023", kNone},
          {u"2/29/1900", kNone},
          {u"4/31/2023", kNone},
          {u"13/1/2023", kNone},
          {u"0/1/2023", kNone},
          {u"12/31/1899", kNone},
          {u"1/1/123", kNone},
          {u"1/1/02023", kNone},
          {u"123/1/2023", kNone},
          {u"1/2", kNone},
          {u"1-2-2023", kNone},
          {u"10:30", 0.4375},
          {u"0:00", 0},
          {u"23:59:59", 86399.0 / 86400},
          {u"12:00 AM", 0},
          {u"12:30 PM", 0.5208333333333334},
          {u"10:30pm", 0.9375},
          {u"10:30  Pm", 0.9375},
          {u"13:00 PM", kNone},
          {u"0:30 AM", kNone},
          {u"24:00", kNone},
          {u"10:60", kNone},
          {u"10:30:60", kNone},
          {u"10:5", kNone},
          {u"100:00", kNone},
          {u"10:30 XM", kNone},
          {u"12/31/2023 22:30", 45291.9375},
          {u"12/31/2023   10:30:00 PM", 45291.9375},
          {u"12/31/202310:30", kNone},
          {u"12/31/2023 ", kNone},
          {u" 10:30", kNone},
          {u"", kNone},
          {u"Tract 10:30", kNone},
      },
      Settings(u'/', u"M/d/yyyy"));
}

// The order of day, month and year comes from the short date pattern, and a two-digit year is
// accepted in year-first order too.
TEST(ParseDateTime, FollowsTheLocaleOrderAndSeparators) {
  ExpectSerials({{u"31.12.2023", 45291}, {u"12.31.2023", kNone}, {u"31/12/2023", kNone}},
                Settings(u'.', u"dd.MM.yyyy"));
  ExpectSerials({{u"2023-12-31", 45291}, {u"23-12-31", 45291}, {u"31-12-2023", kNone}},
                Settings(u'-', u"yyyy-MM-dd"));
  // One separator for dates and times: what is no date may still be a time.
  ExpectSerials({{u"10.30.15", 0.4375 + 15.0 / 86400}, {u"1.2.2023 10.30", 44958.4375}},
                Settings(u'.', u"d.M.yyyy", u'.'));
  // A pattern without day, month and year letters reads month first.
  ExpectSerials({{u"12/31/2023", 45291}}, Settings(u'/', u"\"x\""));
}

}  // namespace
