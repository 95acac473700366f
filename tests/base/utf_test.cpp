/*
 * Tests UTF-8 to UTF-16 conversion both ways, with each malformed sequence turned into U+FFFD at
 * its own place, including around long ASCII runs. It also tests case-insensitive comparison
 * limited to ASCII, and TByteReader's little-endian reads, which throw at the end of the data
 * without moving.
 */
#include "base/utf.h"

#include <gtest/gtest.h>

#include "base/byte_reader.h"

namespace {

TEST(Utf, ConvertsBothWaysAndReplacesInvalidSequences) {
  // The literal is split after \x9F because "e" is a hex digit and would otherwise join the
  // escape.
  EXPECT_EQ(base::Utf8ToUtf16("Stra\xC3\x9F"
                              "e \xE2\x82\xAC \xF0\x9F\x98\x80"),
            u"Stra\u00DFe \u20AC \U0001F600");
  EXPECT_EQ(base::Utf16ToUtf8(u"Stra\u00DFe \u20AC \U0001F600"),
            "Stra\xC3\x9F"
            "e \xE2\x82\xAC \xF0\x9F\x98\x80");
  // A lone 0xFF and a 0xC3 cut off by the end each give one U+FFFD; splitting the literal keeps
  // "b" out of the \xFF escape.
  EXPECT_EQ(base::Utf8ToUtf16("a\xFF"
                              "b\xC3"),
            u"a\uFFFDb\uFFFD");
  // The overlong two-byte form gives one replacement per byte, not one for the pair.
  EXPECT_EQ(base::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong
  EXPECT_EQ(base::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // surrogate
  // A lone high surrogate becomes EF BF BD, the UTF-8 form of U+FFFD.
  EXPECT_EQ(base::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// Long ASCII runs are read eight bytes at a time: the sequences and faults around them keep
// their places whatever the run's length.
TEST(Utf, AsciiRunsOfAnyLengthAroundOtherCharacters) {
  // Runs of 0 to 20 bytes cover no full block, one block plus a tail (for example 9 = 8 + 1) and
  // two blocks plus a tail.
  for (std::size_t run = 0; run <= 20; ++run) {
    const std::string ascii(run, 'x');
    // Widening each ASCII byte gives the expected UTF-16 run.
    const std::u16string wide(ascii.begin(), ascii.end());
    EXPECT_EQ(base::Utf8ToUtf16(ascii + "\xC3\x9F" + ascii + "\xE2\x82\xAC" + ascii),
              wide + u"\u00DF" + wide + u"\u20AC" + wide)
        << run;
    EXPECT_EQ(base::Utf8ToUtf16(ascii + "\xFF" + ascii + "\xC3"),
              wide + u"\uFFFD" + wide + u"\uFFFD")
        << run;
  }
}

TEST(Utf, AsciiCaseEqualFoldsOnlyAsciiLetters) {
  EXPECT_TRUE(base::AsciiCaseEqual(u"WORKBOOK", u"Workbook"));
  EXPECT_FALSE(base::AsciiCaseEqual(u"Workbook", u"Workbooks"));
  // é and É differ only outside ASCII, so they are not folded to the same letter.
  EXPECT_FALSE(base::AsciiCaseEqual(u"\u00E9", u"\u00C9"));
}

TEST(ByteReader, ReadsLittleEndianAndRefusesToRunPastTheEnd) {
  // 34 12 reads as 0x1234, then 78 56 34 12 as 0x12345678, leaving only 0xFF.
  const std::uint8_t data[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF};
  base::TByteReader r(data);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U32(), 0x12345678u);
  EXPECT_EQ(r.Remaining(), 1u);
  try {
    r.U16();
    FAIL();
  } catch (const base::Exception& e) {
    EXPECT_STREQ(e.what(), "Error reading Excel records. File invalid");
  }
  EXPECT_EQ(r.U8(), 0xFF);  // a failed read consumes nothing
  EXPECT_TRUE(r.AtEnd());
  // A length far beyond the one remaining byte throws as well.
  EXPECT_THROW(r.Bytes(SIZE_MAX), base::Exception);
}

}  // namespace
