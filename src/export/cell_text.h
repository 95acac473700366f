// The text clean-ups a cell text goes through on its way into a sheet: line breaks, the HTML
// line-break tag, HTML tags and the few entities the grid's HTML cells use. Each works in place
// and leaves a text without the things it looks for untouched.
#pragma once

#include <string>
#include <string_view>

namespace gridexport {

// A grid cell's UTF-8 text as the export reads it, into AText: a rich text made plain (unless
// AKeepRtf) and its line breaks normalised. False when the text holds no line break and no tag
// (HoldsBreakOrTag), so that the clean-ups below have nothing to do.
bool ReadCellText(std::string_view AUtf8, bool AKeepRtf, std::u16string& AText);

// True when the UTF-8 text AUtf8 holds a CR, an LF or a "<": a text without them is left as it
// is by the clean-ups below and breaks no line.
bool HoldsBreakOrTag(std::string_view AUtf8) noexcept;

// CR LF becomes LF, and a CR not followed by LF becomes LF.
void NormaliseLineBreaks(std::u16string& AText);

// Every "<br>" in any letter case becomes CR LF.
void ReplaceBrTags(std::u16string& AText);

// "<BR>" and "<HR>" in any letter case become CR LF; then every piece from a "<" to the next
// ">" goes, the text around it stays (a "<" without a ">" after it is kept).
void StripHtmlTags(std::u16string& AText);

// "&nbsp;" becomes a space, then "&amp;" becomes "&", then "&quot;" a double quote, each
// everywhere and in any letter case.
void ReplaceHtmlEntities(std::u16string& AText);

// True when AText holds ANeedle, compared with ASCII letters in any case (ANeedle in lower case).
bool ContainsIgnoringCase(std::u16string_view AText, std::u16string_view ANeedle) noexcept;

}  // namespace gridexport
