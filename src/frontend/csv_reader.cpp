#include "frontend/csv_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/file_error.h"
#include "frontend/text_file.h"

namespace frontend {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The offset of the first byte that does not start a well-formed UTF-8 sequence (no overlong
// forms, surrogates or code points above U+10FFFF), or npos.
std::size_t FirstNonUtf8(std::string_view AText) noexcept {
  std::size_t i = 0;
  while (i < AText.size()) {
    // Plain ASCII, eight bytes at a time.
    std::uint64_t eight = 0;
    if (AText.size() - i >= sizeof eight) {
      std::memcpy(&eight, AText.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    auto lead = static_cast<unsigned char>(AText[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    std::uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1Fu;
      smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0Fu;
      smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07u;
      smallest = 0x10000;
    } else {
      return i;
    }
    if (length > AText.size() - i) return i;
    for (std::size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(AText[i + k]);
      if ((next & 0xC0) != 0x80) return i;
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
      return i;
    i += length;
  }
  return std::string_view::npos;
}

// The bytes a plain field stops at to look closer: comma, LF, CR and the quote.
constexpr std::array<bool, 256> kFieldStop = [] {
  std::array<bool, 256> stops{};
  for (unsigned char c : {',', '\n', '\r', '"'}) stops[c] = true;
  return stops;
}();

class TCsvReader {
 public:
  explicit TCsvReader(std::string_view ACsv) : FText(ACsv) {}

  grid::TSpreadGrid Read() {
    grid::TSpreadGrid grid(1, 1);
    std::int64_t rows = 0;
    std::int64_t widest = 0;
    while (FPos < FText.size()) {
      CheckCount(rows);
      std::int64_t fields = ReadRow(grid, static_cast<int>(rows));
      ++rows;
      // Later rows take room for the grid's width at once.
      if (fields > widest) {
        widest = fields;
        grid.SetColCount(static_cast<int>(widest));
      }
    }
    grid.SetRowCount(static_cast<int>(rows));
    return grid;
  }

 private:
  // Where a field's text lies: in the file's text, or in FRewritten when it had to be written
  // anew (doubled quotes made single, lone CRs dropped).
  struct TFieldPlace {
    bool Rewritten;
    std::size_t Offset;
    std::size_t Length;
  };

  // Reads the fields of one row, and its line end, and hands them to row ARow of the grid in
  // one go; gives the number of fields.
  std::int64_t ReadRow(grid::TSpreadGrid& AGrid, int ARow) {
    FPlaces.clear();
    FRewritten.clear();
    for (;;) {
      CheckCount(static_cast<std::int64_t>(FPlaces.size()));
      FPlaces.push_back(AtQuote() ? ReadQuotedField() : ReadPlainField());
      if (FPos < FText.size() && FText[FPos] == ',') {
        ++FPos;
        continue;
      }
      if (FPos < FText.size()) {  // at CR LF or LF
        FPos += FText[FPos] == '\r' ? 2 : 1;
        ++FLine;
      }
      break;
    }
    // The views are taken only now: FRewritten may have moved while the row was read.
    FFields.clear();
    for (const TFieldPlace& place : FPlaces)
      FFields.emplace_back((place.Rewritten ? FRewritten.data() : FText.data()) + place.Offset,
                           place.Length);
    AGrid.SetRowTexts(ARow, FFields);
    return static_cast<std::int64_t>(FPlaces.size());
  }

  bool AtQuote() const noexcept { return FPos < FText.size() && FText[FPos] == '"'; }

  // At a line end: LF or CR LF.
  bool AtLineEnd() const noexcept {
    return FText[FPos] == '\n' ||
           (FText[FPos] == '\r' && FPos + 1 < FText.size() && FText[FPos + 1] == '\n');
  }

  // Up to the next comma or line end; lone CRs dropped.
  TFieldPlace ReadPlainField() {
    const std::size_t start = FPos;
    bool hasCr = false;
    for (;; ++FPos) {
      while (FPos < FText.size() && !kFieldStop[static_cast<unsigned char>(FText[FPos])]) ++FPos;
      if (FPos == FText.size() || FText[FPos] == ',' || AtLineEnd()) break;
      if (FText[FPos] == '"') base::Raise(base::TMessage::CsvQuoteInsideField, {FLine});
      hasCr = true;  // a CR without its LF
    }
    if (!hasCr) return TFieldPlace{false, start, FPos - start};
    const std::size_t offset = FRewritten.size();
    for (char c : FText.substr(start, FPos - start))
      if (c != '\r') FRewritten += c;
    return TFieldPlace{true, offset, FRewritten.size() - offset};
  }

  // Up to the closing quote; the text between the quotes is the field unless it holds doubled
  // quotes.
  TFieldPlace ReadQuotedField() {
    const std::int64_t firstLine = FLine;
    const std::size_t start = ++FPos;
    const std::size_t offset = FRewritten.size();
    std::size_t end = start;
    bool rewritten = false;
    for (;;) {
      const std::size_t quote = FText.find('"', FPos);
      if (quote == std::string_view::npos)
        base::Raise(base::TMessage::CsvQuotedFieldNotClosed, {firstLine});
      const std::string_view run = FText.substr(FPos, quote - FPos);
      FLine += std::ranges::count(run, '\n');
      FPos = quote + 1;
      if (FPos < FText.size() && FText[FPos] == '"') {
        FRewritten += run;
        FRewritten += '"';
        rewritten = true;
        ++FPos;
        continue;
      }
      if (rewritten) FRewritten += run;
      end = quote;
      break;
    }
    while (FPos < FText.size() && FText[FPos] == '\r' && !AtLineEnd()) ++FPos;
    if (FPos < FText.size() && FText[FPos] != ',' && !AtLineEnd())
      base::Raise(base::TMessage::CsvTextAfterQuotedField, {FLine});
    return rewritten ? TFieldPlace{true, offset, FRewritten.size() - offset}
                     : TFieldPlace{false, start, end - start};
  }

  void CheckCount(std::int64_t ACount) const {
    if (ACount >= INT_MAX) base::Raise(base::TMessage::CsvTooLarge, {FLine, INT_MAX});
  }

  std::string_view FText;
  std::size_t FPos = 0;
  std::int64_t FLine = 1;
  // The row being read, kept between rows for their room.
  std::vector<TFieldPlace> FPlaces;
  std::string FRewritten;
  std::vector<std::string_view> FFields;
};

}  // namespace

grid::TSpreadGrid ReadCsvGrid(std::string_view ACsv) {
  if (ACsv.starts_with(kByteOrderMark)) ACsv.remove_prefix(kByteOrderMark.size());
  if (std::size_t bad = FirstNonUtf8(ACsv); bad != std::string_view::npos) {
    auto line = 1 + std::count(ACsv.begin(), ACsv.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
    base::Raise(base::TMessage::CsvNotUtf8, {line});
  }
  return TCsvReader(ACsv).Read();
}

grid::TSpreadGrid ReadCsvFile(const std::string& AFileName) {
  CheckFileNameLength(AFileName);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(AFileName.c_str(), "rb"),
                                                       &std::fclose);
  if (file == nullptr) base::RaiseFileError(OpenErrorCode(errno, AFileName));
  // A file's bytes go straight to their place, in one piece when its size is known: no copy
  // through a small buffer, no growing string that copies (and maps fresh pages for) its bytes.
  std::string bytes;
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode))
    bytes.reserve(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  for (std::size_t count = 1; count > 0; used += count) {
    if (used == bytes.size()) bytes.resize(std::max(bytes.capacity(), used + (1 << 16)));
    count = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
  }
  if (std::ferror(file.get())) base::RaiseFileErrorFromErrno(errno);
  bytes.resize(used);
  return ReadCsvGrid(bytes);
}

}  // namespace frontend
