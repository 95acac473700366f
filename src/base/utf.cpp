/*
 * Converts between UTF-8 and UTF-16, writing U+FFFD for malformed input instead of failing. UTF-8
 * decoding takes ASCII eight bytes at a time, then goes sequence by sequence. It rejects bad lead
 * bytes, truncated sequences, bad continuation bytes, overlong forms, surrogates and values past
 * U+10FFFF. A bad sequence consumes only its first byte, so decoding resumes at the next byte.
 * UTF-16 encoding joins valid surrogate pairs and replaces lone surrogates.
 */
#include "base/utf.h"

#include <cstdint>
#include <cstring>

namespace base {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The top bit of each of eight bytes: none set, the eight are ASCII.
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// For example, U+00E9 becomes 0xC3 0xA9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void AppendUtf8(std::string& AOut, char32_t ACode) {
  if (ACode < 0x80) {
    AOut += static_cast<char>(ACode);
  } else if (ACode < 0x800) {
    AOut += static_cast<char>(0xC0 | (ACode >> 6));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  } else if (ACode < 0x10000) {
    AOut += static_cast<char>(0xE0 | (ACode >> 12));
    AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (ACode >> 18));
    AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (ACode & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view AText) {
  std::u16string out;
  Utf8ToUtf16(AText, out);
  return out;
}

// Every byte gives at most one UTF-16 unit (a 4-byte sequence gives two), so the output is
// written in place into room for as many units as there are bytes, then cut to its length.
void Utf8ToUtf16(std::string_view AText, std::u16string& AOut) {
  const std::size_t n = AText.size();
  AOut.resize(n);
  char16_t* out = AOut.data();
  std::size_t i = 0;
  while (i < n) {
    // Plain ASCII, eight bytes at a time.
    if (i + 8 <= n) {
      std::uint64_t eight;
      // memcpy avoids an unaligned load; byte order does not matter because the mask tests all
      // eight bytes alike.
      std::memcpy(&eight, AText.data() + i, 8);
      if ((eight & kHighBits) == 0) {
        for (std::size_t k = 0; k < 8; ++k) out[k] = static_cast<char16_t>(AText[i + k]);
        out += 8;
        i += 8;
        continue;
      }
    }
    auto b0 = static_cast<std::uint8_t>(AText[i]);
    if (b0 < 0x80) {
      *out++ = static_cast<char16_t>(b0);
      ++i;
      continue;
    }
    // Continuation bytes 0x80 to 0xBF and the leads 0xC0 and 0xC1, which could only start overlong
    // two-byte forms, give length 0.
    std::size_t length = b0 >= 0xF0 && b0 <= 0xF4  ? 4
                         : b0 >= 0xE0              ? 3
                         : b0 >= 0xC2 && b0 < 0xE0 ? 2
                                                   : 0;
    // A sequence cut off by the end of the text is replaced one byte at a time.
    if (length == 0 || i + length > n) {
      *out++ = kReplacement;
      ++i;
      continue;
    }
    char32_t code = length == 2 ? (b0 & 0x1F) : length == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      auto b = static_cast<std::uint8_t>(AText[i + k]);
      if ((b & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (valid && ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                  (length == 4 && (code < 0x10000 || code > 0x10FFFF))))
      valid = false;
    if (!valid) {
      *out++ = kReplacement;
      ++i;
      continue;
    }
    if (code < 0x10000) {
      *out++ = static_cast<char16_t>(code);
    } else {
      // For example, U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
      // 0xDE00.
      code -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    i += length;
  }
  // The string is cut from its byte count to the number of units written.
  AOut.resize(static_cast<std::size_t>(out - AOut.data()));
}

std::string Utf16ToUtf8(std::u16string_view AText) {
  std::string out;
  // One byte per unit is a lower bound; non-ASCII units take two or three bytes.
  out.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    char32_t c = AText[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF) {
      // The reverse of the pairing in Utf8ToUtf16: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
      // 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (AText[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// Only letters that AsciiUpper changes compare case-insensitively; all other units must match
// exactly.
bool AsciiCaseEqual(std::u16string_view A, std::u16string_view B) noexcept {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (AsciiUpper(A[i]) != AsciiUpper(B[i])) return false;
  return true;
}

}  // namespace base
