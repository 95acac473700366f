#include "export/rtf_text.h"

#include <array>
#include <vector>

namespace gridexport {

namespace {

// Windows-1252 characters 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only 0x80..0x9F differ from Latin-1 and go through the table; any other byte is its own code
// point, so 0xE9 gives U+00E9.
char16_t FromCp1252(unsigned AByte) noexcept {
  return AByte >= 0x80 && AByte < 0xA0 ? kCp1252High[AByte - 0x80] : static_cast<char16_t>(AByte);
}

// Destinations whose content is not part of the shown text.
constexpr std::u16string_view kSkippedDestinations[] = {
    u"fonttbl", u"colortbl",  u"stylesheet", u"info",        u"pict",
    u"header",  u"footer",    u"headerl",    u"headerr",     u"headerf",
    u"footerl", u"footerr",   u"footerf",    u"listtable",   u"listoverridetable",
    u"revtbl",  u"rsidtbl",   u"generator",  u"xmlnstbl",    u"filetbl",
    u"object",  u"themedata", u"datastore",  u"latentstyles"};

struct TSymbol {
  std::u16string_view Word;
  char16_t Char;
};

constexpr TSymbol kSymbols[] = {
    {u"tab", u'\t'},      {u"emdash", 0x2014},  {u"endash", 0x2013},    {u"bullet", 0x2022},
    {u"lquote", 0x2018},  {u"rquote", 0x2019},  {u"ldblquote", 0x201C}, {u"rdblquote", 0x201D},
    {u"emspace", 0x2003}, {u"enspace", 0x2002}, {u"qmspace", 0x2005}};

bool IsAsciiLetter(char16_t AChar) noexcept {
  return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z');
}

bool IsDigit(char16_t AChar) noexcept {
  return AChar >= u'0' && AChar <= u'9';
}

int HexValue(char16_t AChar) noexcept {
  if (IsDigit(AChar)) return AChar - u'0';
  if (AChar >= u'a' && AChar <= u'f') return AChar - u'a' + 10;
  if (AChar >= u'A' && AChar <= u'F') return AChar - u'A' + 10;
  return -1;
}

class TRtfReader {
 public:
  explicit TRtfReader(std::u16string_view ARtf) : FRtf(ARtf) {}

  // A { saves the state and marks the new group as just begun; a } restores the saved state and
  // drops any pending fallback, and a } with nothing open is ignored. Raw CR and LF are formatting
  // only and show nothing.
  std::u16string Read() {
    while (FPos < FRtf.size()) {
      char16_t c = FRtf[FPos++];
      switch (c) {
        case u'{':
          FGroups.push_back(FState);
          FState.DestinationStart = true;
          break;
        case u'}':
          FPendingFallback = 0;
          if (!FGroups.empty()) {
            FState = FGroups.back();
            FGroups.pop_back();
          }
          break;
        case u'\\':
          ReadControl();
          break;
        case u'\r':
        case u'\n':
          break;
        default:
          FState.DestinationStart = false;
          Emit(c);
      }
    }
    // Only a break that was the last output is dropped, so "a\par}" gives "a" while "a\par b"
    // keeps its break.
    if (FTrailingBreak && !FText.empty() && FText.back() == u'\n') FText.pop_back();
    return std::move(FText);
  }

 private:
  struct TState {
    bool Skip = false;
    bool DestinationStart = false;  // nothing read yet in this group
    int FallbackLength = 1;         // \ucN: characters that follow a \uN for older readers
  };

  void Emit(char16_t AChar) {
    if (FPendingFallback > 0) {
      --FPendingFallback;
      return;
    }
    if (FState.Skip) return;
    FText += AChar;
    FTrailingBreak = false;
  }

  void EmitBreak() {
    if (FState.Skip) return;
    FText += u'\n';
    FTrailingBreak = true;
  }

  // A backslash at the very end reads nothing. A word is a run of ASCII letters, then an optional
  // minus and digits as its parameter; one space after it is its delimiter and is consumed,
  // further spaces are text.
  void ReadControl() {
    if (FPos >= FRtf.size()) return;
    char16_t c = FRtf[FPos];
    if (!IsAsciiLetter(c)) {
      ++FPos;
      ReadControlSymbol(c);
      return;
    }
    std::size_t start = FPos;
    while (FPos < FRtf.size() && IsAsciiLetter(FRtf[FPos])) ++FPos;
    std::u16string_view word = FRtf.substr(start, FPos - start);
    bool hasParameter = false;
    long parameter = 0;
    bool negative = FPos < FRtf.size() && FRtf[FPos] == u'-';
    if (negative) ++FPos;
    while (FPos < FRtf.size() && IsDigit(FRtf[FPos])) {
      hasParameter = true;
      // Parameters are 16-bit in practice; a longer run of digits is read but not let grow.
      if (parameter < 1000000) parameter = parameter * 10 + (FRtf[FPos] - u'0');
      ++FPos;
    }
    if (negative) parameter = -parameter;
    if (FPos < FRtf.size() && FRtf[FPos] == u' ') ++FPos;
    ReadControlWord(word, hasParameter, parameter);
  }

  void ReadControlSymbol(char16_t ASymbol) {
    switch (ASymbol) {
      case u'*':
        // Only as the group's first item, as in {\*\foo ...}, does \* skip the group; anywhere
        // else it is ignored.
        if (FState.DestinationStart) FState.Skip = true;
        return;
      case u'\'': {
        FState.DestinationStart = false;
        int high = FPos < FRtf.size() ? HexValue(FRtf[FPos]) : -1;
        int low = FPos + 1 < FRtf.size() ? HexValue(FRtf[FPos + 1]) : -1;
        // A cut-off escape shows nothing; its digits are not text.
        FPos += high < 0 ? 0 : low < 0 ? 1 : 2;
        // For "\'4x" one digit is consumed and nothing emitted; the "x" is then read as text.
        if (high < 0 || low < 0) return;
        Emit(FromCp1252(static_cast<unsigned>(high * 16 + low)));
        return;
      }
      case u'~':
        FState.DestinationStart = false;
        Emit(0x00A0);
        return;
      case u'_':
        FState.DestinationStart = false;
        Emit(0x2011);
        return;
      case u'\r':
      case u'\n':
        FState.DestinationStart = false;
        EmitBreak();
        return;
      case u'\\':
      case u'{':
      case u'}':
        FState.DestinationStart = false;
        Emit(ASymbol);
        return;
      default:  // \- (optional hyphen), \: (index entry) and unknown symbols show nothing
        FState.DestinationStart = false;
    }
  }

  // Any control word ends the group's start, so a listed destination skips the group only when it
  // comes first, as in {\fonttbl ...}; the same word later in a group is ignored.
  void ReadControlWord(std::u16string_view AWord, bool AHasParameter, long AParameter) {
    const bool destinationStart = FState.DestinationStart;
    FState.DestinationStart = false;
    if (destinationStart) {
      for (std::u16string_view skipped : kSkippedDestinations)
        if (AWord == skipped) {
          FState.Skip = true;
          return;
        }
    }
    if (AWord == u"par" || AWord == u"line") {
      EmitBreak();
    } else if (AWord == u"uc") {
      if (AHasParameter && AParameter >= 0) FState.FallbackLength = static_cast<int>(AParameter);
    } else if (AWord == u"u") {
      if (!AHasParameter) return;
      long code = AParameter < 0 ? AParameter + 65536 : AParameter;
      if (code < 0 || code > 0xFFFF) return;
      Emit(static_cast<char16_t>(code));
      FPendingFallback = FState.Skip ? 0 : FState.FallbackLength;
    } else {
      // Unknown words such as \b or \fs24 end here and show nothing.
      for (const TSymbol& symbol : kSymbols)
        if (AWord == symbol.Word) {
          Emit(symbol.Char);
          return;
        }
    }
  }

  std::u16string_view FRtf;
  std::size_t FPos = 0;
  TState FState;
  std::vector<TState> FGroups;
  std::u16string FText;
  int FPendingFallback = 0;
  bool FTrailingBreak = false;
};

}  // namespace

// A case-sensitive prefix test; the rest of the text is not checked.
bool IsRichText(std::u16string_view AText) noexcept {
  return AText.starts_with(u"{\\rtf");
}

std::u16string RtfToPlainText(std::u16string_view ARtf) {
  return TRtfReader(ARtf).Read();
}

}  // namespace gridexport
