// The plain text of a rich-text (RTF) cell text, as the grid shows it without its formatting:
// the text runs, \par and \line as line breaks, \tab, \'hh characters of the document's
// Windows code page (1252), \uN characters with their \ucN fallbacks skipped, and the symbol
// words for dashes, quotes and spaces. Font, colour and style tables, document information,
// pictures and every "{\*" destination are skipped. Malformed input never fails: an
// unbalanced brace or a cut-off control word ends what it can read.
#pragma once

#include <string>
#include <string_view>

namespace gridexport {

// Whether a cell text is rich text: it begins with "{\rtf".
bool IsRichText(std::u16string_view AText) noexcept;

// The plain text of ARtf; a paragraph mark right at the end adds no line break.
std::u16string RtfToPlainText(std::u16string_view ARtf);

}  // namespace gridexport
