/*
 * Checks that RTF strings are recognized by IsRichText and reduced by RtfToPlainText to their
 * visible text. The cases include input that is cut off, unbalanced or out of range, and text that
 * does not start with the RTF header and so is not taken for RTF.
 */
#include "export/rtf_text.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfText, PlainTextOfRichText) {
  struct TCase {
    std::u16string Rtf;
    std::u16string Text;
  };
  const TCase cases[] = {
      {u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}{\\f1 Arial;}}"
       u"{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs16 Total"
       u"\\cf0 : 12\\par\n}",
       u"Total: 12"},
      {u"{\\rtf1 one\\par two\\line three\\par}", u"one\ntwo\nthree"},
      {u"{\\rtf1 a\\tab b}", u"a\tb"},
      {u"{\\rtf1 caf\\'e9 \\'80\\'96\\'93}", u"café €–\u201C"},
      {u"{\\rtf1\\uc1 \\u8364?5 \\u-3913?x}", u"€5 \uF0B7x"},
      {u"{\\rtf1\\uc0 \\u233 t\\'e9}", u"été"},
      {u"{\\rtf1 {\\*\\generator Writer;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}body}",
       u"body"},
      {u"{\\rtf1 \\{braces\\} and \\\\ back}", u"{braces} and \\ back"},
      {u"{\\rtf1 {\\b bold} {\\i it}alic}", u"bold italic"},
      {u"{\\rtf1 \\ldblquote q\\rdblquote\\~\\emdash\\-x}", u"\u201Cq\u201D\u00A0\u2014x"},
      // Cut off or unbalanced: what can be read is kept.
      {u"{\\rtf1 text", u"text"},
      {u"{\\rtf1 a}}} b", u"a b"},
      {u"{\\rtf1 x\\", u"x"},
      {u"{\\rtf1 x\\'4", u"x"},
      {u"{\\rtf1 \\u99999999999 y}", u"y"},
  };
  for (const TCase& c : cases) {
    EXPECT_TRUE(gridexport::IsRichText(c.Rtf));
    EXPECT_EQ(gridexport::RtfToPlainText(c.Rtf), c.Text);
  }
  EXPECT_FALSE(gridexport::IsRichText(u"{\\rt"));
  EXPECT_FALSE(gridexport::IsRichText(u" {\\rtf1}"));
}

}  // namespace
