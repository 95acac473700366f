/*
 * Implements the cell-text clean-ups with ASCII-only, case-folding search and replace.
 * ReplaceAllIgnoringCase checks first with ContainsIgnoringCase, then builds a new string only
 * when there is something to replace. ReadCellText converts the UTF-8 text once and tells the
 * caller whether the later clean-ups are needed.
 */
#include "export/cell_text.h"

#include <algorithm>

#include "base/utf.h"
#include "export/rtf_text.h"

namespace gridexport {

namespace {

constexpr char16_t AsciiLower(char16_t AChar) noexcept {
  return AChar >= u'A' && AChar <= u'Z' ? static_cast<char16_t>(AChar - u'A' + u'a') : AChar;
}

// Whether ANeedle (lower case) stands at APos of AText, letters compared in any case.
bool MatchesAt(std::u16string_view AText, std::size_t APos, std::u16string_view ANeedle) noexcept {
  // Callers keep APos at or below the text size, so this subtraction never wraps.
  if (AText.size() - APos < ANeedle.size()) return false;
  for (std::size_t i = 0; i < ANeedle.size(); ++i)
    if (AsciiLower(AText[APos + i]) != ANeedle[i]) return false;
  return true;
}

// Replaces every occurrence of ANeedle (lower case, any case in the text) by AReplacement.
void ReplaceAllIgnoringCase(std::u16string& AText, std::u16string_view ANeedle,
                            std::u16string_view AReplacement) {
  if (!ContainsIgnoringCase(AText, ANeedle)) return;
  std::u16string out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size();) {
    if (MatchesAt(AText, i, ANeedle)) {
      out += AReplacement;
      i += ANeedle.size();
    } else {
      out += AText[i++];
    }
  }
  AText.swap(out);
}

}  // namespace

bool ContainsIgnoringCase(std::u16string_view AText, std::u16string_view ANeedle) noexcept {
  if (ANeedle.empty()) return true;
  // Only start positions where the whole needle still fits are tried; the first-character test
  // skips most calls to MatchesAt.
  for (std::size_t i = 0; i + ANeedle.size() <= AText.size(); ++i)
    if (AsciiLower(AText[i]) == ANeedle[0] && MatchesAt(AText, i, ANeedle)) return true;
  return false;
}

bool ReadCellText(std::string_view AUtf8, bool AKeepRtf, std::u16string& AText) {
  base::Utf8ToUtf16(AUtf8, AText);
  // A rich text made plain always reports true, even when it holds no break or tag.
  if (!AKeepRtf && IsRichText(AText))
    AText = RtfToPlainText(AText);
  else if (!HoldsBreakOrTag(AUtf8))
    return false;
  NormaliseLineBreaks(AText);
  return true;
}

bool HoldsBreakOrTag(std::string_view AUtf8) noexcept {
  // The bytes of these ASCII characters stand for nothing else in UTF-8.
  return std::any_of(AUtf8.begin(), AUtf8.end(),
                     [](char AByte) { return AByte == '\r' || AByte == '\n' || AByte == '<'; });
}

void NormaliseLineBreaks(std::u16string& AText) {
  // Characters before the first CR are already in place, so compaction starts there, e.g.
  // "a\r\nb\rc" (6) becomes "a\nb\nc" (5).
  std::size_t write = AText.find(u'\r');
  if (write == std::u16string::npos) return;
  for (std::size_t read = write; read < AText.size(); ++read) {
    if (AText[read] != u'\r') {
      AText[write++] = AText[read];
      continue;
    }
    AText[write++] = u'\n';
    // Skipping the LF of a CR LF pair lets the pair become a single LF.
    if (read + 1 < AText.size() && AText[read + 1] == u'\n') ++read;
  }
  AText.resize(write);
}

void ReplaceBrTags(std::u16string& AText) {
  ReplaceAllIgnoringCase(AText, u"<br>", u"\r\n");
}

void StripHtmlTags(std::u16string& AText) {
  ReplaceAllIgnoringCase(AText, u"<br>", u"\r\n");
  ReplaceAllIgnoringCase(AText, u"<hr>", u"\r\n");
  std::u16string out;
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'<') {
      // A "<" with no later ">" is copied as ordinary text.
      std::size_t close = AText.find(u'>', i + 1);
      if (close != std::u16string::npos) {
        i = close;
        continue;
      }
    }
    out += AText[i];
  }
  AText.swap(out);
}

void ReplaceHtmlEntities(std::u16string& AText) {
  if (AText.find(u'&') == std::u16string::npos) return;
  ReplaceAllIgnoringCase(AText, u"&nbsp;", u" ");
  // "&amp;" is replaced after "&nbsp;", so "&amp;nbsp;" ends up as "&nbsp;" rather than a space.
  ReplaceAllIgnoringCase(AText, u"&amp;", u"&");
  ReplaceAllIgnoringCase(AText, u"&quot;", u"\"");
}

}  // namespace gridexport
