// Fuzz target: arbitrary bytes (UTF-8) as a grid cell's text on its way into a sheet: read as
// rich text and put through the line-break, HTML-tag and entity clean-ups. Invariants: each
// step ends, never makes the text longer than the rich text it came from (a \par or a tag
// shows as at most two characters), and leaves no CR after the line breaks are normalised.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/utf.h"
#include "export/cell_text.h"
#include "export/rtf_text.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::u16string input =
      base::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  std::u16string text = gridexport::RtfToPlainText(input);
  Check(text.size() <= input.size());
  gridexport::NormaliseLineBreaks(text);
  Check(text.find(u'\r') == std::u16string::npos);
  const std::size_t normalised = text.size();
  gridexport::ReplaceBrTags(text);
  Check(text.size() <= normalised);
  gridexport::StripHtmlTags(text);
  gridexport::ReplaceHtmlEntities(text);
  Check(text.size() <= normalised);
  return 0;
}
