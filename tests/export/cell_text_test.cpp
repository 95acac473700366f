/*
 * Checks the text clean-ups the grid export applies to cell texts, the test for line breaks or
 * tags that works on raw UTF-8 bytes, and the sheet-name comparison that ignores letter case
 * outside ASCII too. Each clean-up is called on its own, so any one can change without touching
 * the others.
 */
#include "export/cell_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "export/sheet_name_match.h"

namespace {

TEST(CellText, CleanUps) {
  struct TCase {
    std::function<void(std::u16string&)> CleanUp;
    std::u16string Text;
    std::u16string Expected;
  };
  // Each case feeds the text to one clean-up and compares the text it leaves behind.
  const TCase cases[] = {
      {gridexport::NormaliseLineBreaks, u"a\r\nb\rc\nd\r", u"a\nb\nc\nd\n"},
      {gridexport::NormaliseLineBreaks, u"\r\r\n", u"\n\n"},
      {gridexport::ReplaceBrTags, u"a<br>b<BR>c<Br/>", u"a\r\nb\r\nc<Br/>"},
      {gridexport::StripHtmlTags, u"<p>a<hr>b</p><BR>", u"a\r\nb\r\n"},
      {gridexport::StripHtmlTags, u"1 < 2 and 3 > 2", u"1  2"},
      {gridexport::StripHtmlTags, u"x <unclosed", u"x <unclosed"},
      {gridexport::ReplaceHtmlEntities, u"&NBSP;&amp;&quot;&Amp;nbsp;", u" &\"&nbsp;"},
  };
  for (const TCase& c : cases) {
    std::u16string text = c.Text;
    c.CleanUp(text);
    EXPECT_EQ(text, c.Expected);
  }
}

TEST(CellText, FindsBreaksAndTagsInUtf8) {
  for (const char* text : {"a\rb", "\n", "\xCE\xB1<b>", "\xE5\x8C\x97\r\n"})
    EXPECT_TRUE(gridexport::HoldsBreakOrTag(text)) << text;
  // A lone ">", an entity or a tab is neither a break nor a tag; a four-byte character must not be
  // mistaken for one either.
  for (const char* text : {"", "a > b", "\xCE\xB1\xCE\xB2 &amp;", "\xF0\x9F\x98\x80", "\t"})
    EXPECT_FALSE(gridexport::HoldsBreakOrTag(text)) << text;
}

TEST(SheetNameMatch, IgnoresLetterCaseBeyondAscii) {
  const std::pair<std::u16string, std::u16string> same[] = {
      {u"Data", u"DATA"},     {u"données été", u"DONNÉES ÉTÉ"},
      {u"данные", u"ДАННЫЕ"}, {u"ÿ", u"Ÿ"},
      {u"łódź", u"ŁÓDŹ"},     {u"σύνολο", u"ΣΎΝΟΛΟ"}};
  for (const auto& [a, b] : same) EXPECT_TRUE(gridexport::SameSheetName(a, b));
  EXPECT_FALSE(gridexport::SameSheetName(u"Data", u"Data2"));
  // Letters are compared one to one, so "ß" never equals the two letters "SS".
  EXPECT_FALSE(gridexport::SameSheetName(u"straße", u"STRASSE"));
  EXPECT_FALSE(gridexport::SameSheetName(u"", u"Sheet1"));
}

}  // namespace
