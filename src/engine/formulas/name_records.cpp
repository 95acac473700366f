/*
 * Decodes NAME record bodies and builds new ones, and makes their formulas follow changes of the
 * workbook. A new record is built by parsing the trimmed formula text; one read from a file is
 * checked against its body and its name is decoded. The range accessors only look at the first
 * token of the formula, which must be a 3-D cell or area reference. Writing a side of a cell
 * reference first rewrites the body so that the token becomes an area over that same cell. The
 * list methods adjust each name's sheet word and token references, and then copy or delete whole
 * names for the sheets that were inserted or deleted.
 */
#include "engine/formulas/name_records.h"

#include <algorithm>
#include <vector>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_parser.h"
#include "engine/formulas/formula_tokens.h"
#include "engine/strings/excel_string.h"

namespace engine::formulas {

namespace {

using base::TMessage;

// Offsets in the NAME body, matching the table in the header: the option byte stands at 14 and the
// characters start right after it at 15.
constexpr std::size_t kNameLengthAt = 3;
constexpr std::size_t kTokenLengthAt = 4;
constexpr std::size_t kOwnSheetAt = 6;
constexpr std::size_t kSheetAt = 8;
constexpr std::size_t kNameOptionAt = 14;
constexpr std::size_t kNameAt = 15;

// Offsets inside a 3-D token, after its id and 16-bit sheet reference index.
constexpr std::size_t kFirstRow = 3;
// A cell token is id, sheet, row and column (7 bytes); an area token is id, sheet, two rows and
// two columns (11 bytes).
constexpr std::size_t kAreaLastRow = 5;
constexpr std::size_t kAreaFirstCol = 7;
constexpr std::size_t kAreaLastCol = 9;
constexpr std::size_t kCellCol = 5;
constexpr std::size_t kCellTokenSize = 7;
constexpr std::size_t kAreaTokenSize = 11;
// The 4 bytes by which MakeArea lengthens the body: 11 - 7.
constexpr std::size_t kAreaGrowth = kAreaTokenSize - kCellTokenSize;

// Bit 0 of the option byte set means the name is stored in UTF-16, otherwise in one byte per
// character.
std::size_t CharSize(std::span<const std::uint8_t> AData) {
  return (AData[kNameOptionAt] & 0x01) != 0 ? 2 : 1;
}

// Characters up to the space, as text boxes trim them.
std::u16string Trimmed(std::u16string_view AText) {
  std::size_t first = 0;
  std::size_t last = AText.size();
  while (first < last && AText[first] <= u' ') ++first;
  while (last > first && AText[last - 1] <= u' ') --last;
  // For example, u"  =A1 \t" gives u"=A1", and an all-blank text gives an empty one.
  return std::u16string(AText.substr(first, last - first));
}

}  // namespace

TNameRecord::TNameRecord(std::uint16_t AId, biff::TRecordData AData)
    : TConcreteRecord(AId, std::move(AData)) {
  // Even an empty name needs the 15 bytes up to its first character.
  if (DataSize() < kNameAt) base::Raise(TMessage::ErrorReadingRecords);
  const std::size_t count = GetByte(kNameLengthAt);
  const std::size_t charSize = CharSize(Data());
  // First the characters of the name, then the token bytes after them, must lie inside the body;
  // either check raises the reading error.
  base::CheckRange(DataSize(), kNameAt, count * charSize);
  base::CheckRange(DataSize(), kNameAt + count * charSize, GetWord(kTokenLengthAt));
  FName.resize(count);
  const std::uint8_t* chars = Data().data() + kNameAt;
  for (std::size_t i = 0; i < count; ++i)
    FName[i] = charSize == 2 ? static_cast<char16_t>(base::LoadLE16(chars + 2 * i)) : chars[i];
}

std::unique_ptr<TNameRecord> TNameRecord::CreateFromData(const TXlsNamedRange& ARange,
                                                         const ISheetNames& ASheets,
                                                         IFormulaContext& ACellList) {
  const int sheet = ARange.NameSheetIndex;
  // -1 stands for a global name; any other value must be an existing sheet.
  if (sheet < -1 || sheet >= ASheets.SheetCount())
    base::Raise(TMessage::IndexOutOfRange, {sheet, "NameSheetIndex", -1, ASheets.SheetCount() - 1});
  std::vector<std::uint8_t> tokens;
  // A blank formula keeps the token vector empty, so the record is written with a token length of
  // 0.
  if (std::u16string formula = Trimmed(ARange.RangeFormula); !formula.empty()) {
    // A global name parses against the first sheet, so a reference that names no sheet lands on
    // sheet 0.
    TParseString parser(std::move(formula), ACellList, true, ASheets.SheetName(std::max(sheet, 0)),
                        TFmReturnType::fmRef);
    parser.Parse();
    tokens.assign(parser.ParsedData().begin(), parser.ParsedData().end());
  }
  const strings::TExcelString name(1, ARange.Name, false);
  // TotalSize counts the one-byte length prefix, which is dropped here: the count goes to byte 3
  // and the option byte plus characters go from byte 14 on.
  const std::size_t nameSize = static_cast<std::size_t>(name.TotalSize()) - 1;
  auto data = biff::TRecordData::Allocate(kNameOptionAt + nameSize + tokens.size());
  std::span<std::uint8_t> bytes = data.Span();
  // 1-based, so a global name (-1) stores 0; it is written both at 6 and at 8.
  const auto owner = static_cast<std::uint16_t>(sheet + 1);
  base::StoreLE16(bytes.data(), static_cast<std::uint16_t>(ARange.OptionFlags));
  bytes[kNameLengthAt] = static_cast<std::uint8_t>(name.StrLen());
  base::StoreLE16(bytes.data() + kTokenLengthAt, static_cast<std::uint16_t>(tokens.size()));
  base::StoreLE16(bytes.data() + kOwnSheetAt, owner);
  base::StoreLE16(bytes.data() + kSheetAt, owner);
  name.CopyToPtr(bytes, kNameOptionAt, false);
  std::copy(tokens.begin(), tokens.end(), bytes.begin() + kNameOptionAt + nameSize);
  return std::make_unique<TNameRecord>(biff::rid::Name, std::move(data));
}

std::size_t TNameRecord::TokensAt() const noexcept {
  // For example, 5 one-byte characters put the tokens at 15 + 5 = 20, and 5 two-byte characters
  // put them at 25.
  return kNameAt + FName.size() * CharSize(Data());
}

std::span<std::uint8_t> TNameRecord::Tokens() {
  // Recomputed on each call because MakeArea and the constructor are the only places that keep the
  // name and tokens in place.
  base::CheckRange(DataSize(), TokensAt(), GetWord(kTokenLengthAt));
  return Data().subspan(TokensAt(), GetWord(kTokenLengthAt));
}

std::span<const std::uint8_t> TNameRecord::Tokens() const {
  base::CheckRange(DataSize(), TokensAt(), GetWord(kTokenLengthAt));
  return Data().subspan(TokensAt(), GetWord(kTokenLengthAt));
}

// ---- the range of a name ----

TNameRecord::TRangeShape TNameRecord::Shape() const {
  std::span<const std::uint8_t> tokens = Tokens();
  if (tokens.empty()) return TRangeShape::None;
  // Any operand class of the id.
  const std::uint8_t id = tokens[0] & kClassMask ? (tokens[0] & ~kClassMask) | kClassRef : 0;
  switch (id) {
    case ptgRef3d:  // 0x3A, 0x5A, 0x7A
      // A token cut short by the token length is not treated as a range; the same applies to ids
      // without class bits, which map to 0.
      return tokens.size() >= kCellTokenSize ? TRangeShape::Cell : TRangeShape::None;
    case ptgArea3d:  // 0x3B, 0x5B, 0x7B
      return tokens.size() >= kAreaTokenSize ? TRangeShape::Area : TRangeShape::None;
    default:
      return TRangeShape::None;
  }
}

int TNameRecord::RefersToSheet(const ISheetReferences& AReferences) const {
  if (Shape() == TRangeShape::None) return -1;
  // Bytes 1-2 of the first token are its sheet reference index, which AReferences turns into a
  // sheet position.
  return AReferences.GetSheet(base::LoadLE16(Tokens().data() + 1));
}

int TNameRecord::RangeField(std::size_t AAreaOffset, std::size_t ACellOffset,
                            std::uint16_t AMask) const {
  const TRangeShape shape = Shape();
  if (shape == TRangeShape::None) return -1;
  const std::uint8_t* token = Tokens().data();
  // For a cell reference both rows read offset 3 and both columns read offset 5, so R1 == R2 and
  // C1 == C2.
  return base::LoadLE16(token + (shape == TRangeShape::Area ? AAreaOffset : ACellOffset)) & AMask;
}

int TNameRecord::GetR1() const {
  return RangeField(kFirstRow, kFirstRow, 0xFFFF);
}
int TNameRecord::GetR2() const {
  return RangeField(kAreaLastRow, kFirstRow, 0xFFFF);
}
int TNameRecord::GetC1() const {
  return RangeField(kAreaFirstCol, kCellCol, kColumnMask);
}
int TNameRecord::GetC2() const {
  return RangeField(kAreaLastCol, kCellCol, kColumnMask);
}

// ptgRef3d id, sheet, row, column -> ptgArea3d id, sheet, row, row, column, column.
std::int64_t TNameRecord::MakeArea() {
  // Only called when Shape() is Cell, so the first token holds at least 7 bytes.
  const std::size_t at = TokensAt();
  std::span<const std::uint8_t> old = Data();
  std::vector<std::uint8_t> data(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(at));
  const std::uint8_t* cell = old.data() + at;
  // Each 3-D area id is the matching cell id + 1 (0x3A to 0x3B, 0x5A to 0x5B, 0x7A to 0x7B), so
  // the operand class is kept.
  data.push_back(static_cast<std::uint8_t>(cell[0] + 1));
  data.insert(data.end(), cell + 1, cell + kCellCol);               // sheet, row
  data.insert(data.end(), cell + kFirstRow, cell + kCellCol);       // row again
  data.insert(data.end(), cell + kCellCol, cell + kCellTokenSize);  // column
  data.insert(data.end(), cell + kCellCol, cell + kCellTokenSize);  // column again
  // Later tokens and the four texts follow unchanged.
  data.insert(data.end(), cell + kCellTokenSize, old.data() + old.size());
  // The token length grows by 4; for example, a lone 7-byte reference becomes 11.
  base::StoreLE16(data.data() + kTokenLengthAt,
                  static_cast<std::uint16_t>(GetWord(kTokenLengthAt) + kAreaGrowth));
  // The CONTINUE chain (long texts after the formula) stays with the record.
  std::vector<std::unique_ptr<biff::TContinueRecord>> chain;
  // The continuation parts are copied before the body is replaced and relinked in their original
  // order after it.
  for (const biff::TContinueRecord* part = Continue(); part; part = part->Continue())
    chain.push_back(std::make_unique<biff::TContinueRecord>(
        part->Id(), biff::TRecordData::CopyOf(part->Data())));
  ReplaceData(biff::TRecordData::CopyOf(data));
  biff::TBaseRecord* tail = this;
  for (auto& part : chain) {
    biff::TBaseRecord* next = part.get();
    tail->AddContinue(std::move(part));
    tail = next;
  }
  return static_cast<std::int64_t>(kAreaGrowth);
}

std::int64_t TNameRecord::SetRangeField(std::size_t AAreaOffset, int AValue, bool AColumn) {
  const int limit = AColumn ? kMaxColumn : kMaxRow;
  // The value is checked before the shape, so an out-of-range value raises even for a formula that
  // is left unchanged.
  if (AValue < 0 || AValue > limit)
    base::Raise(TMessage::IndexOutOfRange, {AValue, AColumn ? "Column" : "Row", 0, limit});
  const TRangeShape shape = Shape();
  if (shape == TRangeShape::None) return 0;
  // After MakeArea the area offsets are valid for the token, whichever shape it had.
  const std::int64_t growth = shape == TRangeShape::Cell ? MakeArea() : 0;
  std::uint8_t* field = Tokens().data() + AAreaOffset;
  std::uint16_t value = static_cast<std::uint16_t>(AValue);
  // Only the column bits are replaced; the other bits of the column word keep their values.
  if (AColumn) value = static_cast<std::uint16_t>((base::LoadLE16(field) & ~kColumnMask) | value);
  base::StoreLE16(field, value);
  return growth;
}

std::int64_t TNameRecord::SetR1(int AValue) {
  return SetRangeField(kFirstRow, AValue, false);
}
std::int64_t TNameRecord::SetR2(int AValue) {
  return SetRangeField(kAreaLastRow, AValue, false);
}
std::int64_t TNameRecord::SetC1(int AValue) {
  return SetRangeField(kAreaFirstCol, AValue, true);
}
std::int64_t TNameRecord::SetC2(int AValue) {
  return SetRangeField(kAreaLastCol, AValue, true);
}

// ---- changes of the workbook ----

template <class F>
void TNameRecord::WalkTokens(F&& AWalk) {
  try {
    AWalk(Tokens());
  } catch (const base::ETokenException& e) {
    // A token error is reported with this name and the id of the token that failed.
    base::Raise(TMessage::ErrorInWorksheetName, {std::u16string_view(FName), e.TokenId()});
  }
}

void TNameRecord::ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                           const TTokenSheets& ASheets) {
  WalkTokens([&](std::span<std::uint8_t> ATokens) {
    formulas::ArrangeInsertRowsAndCols(ATokens, ARowPos, ARowCount, AColPos, AColCount, ASheets);
  });
}

void TNameRecord::ArrangeInsertSheets(int AFirstSheet, int ASheetCount) {
  const int sheet = RangeSheet();
  // Global names (-1) and names of sheets before AFirstSheet keep their sheet.
  if (sheet < 0 || sheet < AFirstSheet) return;
  // Byte 6 follows byte 8 only when the two were equal, as the engine writes them.
  const bool mirrored = GetWord(kOwnSheetAt) == GetWord(kSheetAt);
  // For example, a name of sheet 3 (stored 4) with 2 sheets inserted at or before it is stored as
  // 6; a negative count moves it back.
  IncWord(kSheetAt, ASheetCount, 0xFFFF);
  if (mirrored) SetWord(kOwnSheetAt, GetWord(kSheetAt));
}

void TNameRecord::ArrangeCopySheet(const TTokenSheets& ASheets) {
  const bool mirrored = GetWord(kOwnSheetAt) == GetWord(kSheetAt);
  // The copy belongs to the new sheet whether or not the original was global.
  SetWord(kSheetAt, static_cast<std::uint16_t>(ASheets.InsSheet + 1));
  if (mirrored) SetWord(kOwnSheetAt, GetWord(kSheetAt));
  WalkTokens(
      [&](std::span<std::uint8_t> ATokens) { formulas::ArrangeCopySheet(ATokens, ASheets); });
}

// ---- the list ----

int TNameRecordList::RangeSheet(int AIndex) const {
  return (*this)[static_cast<std::size_t>(AIndex)]->RangeSheet();
}

std::u16string_view TNameRecordList::Name(int AIndex) const {
  return (*this)[static_cast<std::size_t>(AIndex)]->Name();
}

void TNameRecordList::ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos,
                                               int AColCount, const TTokenSheets& ASheets) {
  for (std::size_t i = 0; i < TRecordList::Count(); ++i)
    (*this)[i]->ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount, ASheets);
}

void TNameRecordList::InsertSheets(int ACopyFrom, int ABeforeSheet, int ASheetCount,
                                   ISheetReferences* AReferences) {
  // The count is taken before any copy is added, so copies made below are neither moved again nor
  // copied again.
  const std::size_t originals = TRecordList::Count();
  for (std::size_t i = 0; i < originals; ++i)
    (*this)[i]->ArrangeInsertSheets(ABeforeSheet, ASheetCount);
  if (ACopyFrom < 0) return;
  // Names were moved just above, so the source is compared by its position after the insertion:
  // copying sheet 2 with 1 sheet inserted before 1 gives source 3.
  const int source = ACopyFrom >= ABeforeSheet ? ACopyFrom + ASheetCount : ACopyFrom;
  for (int copy = 0; copy < ASheetCount; ++copy) {
    const TTokenSheets sheets{ABeforeSheet + copy, source, AReferences, nullptr};
    for (std::size_t i = 0; i < originals; ++i) {
      const TNameRecord& name = *(*this)[i];
      const bool global = name.RangeSheet() < 0;
      // A global name is copied only when sheet references are given and its 3-D range lies on the
      // source.
      if (name.RangeSheet() != source &&
          !(global && AReferences && name.RefersToSheet(*AReferences) == source))
        continue;
      std::unique_ptr<biff::TBaseRecord> made = name.DoCopyTo();
      std::unique_ptr<TNameRecord> named(static_cast<TNameRecord*>(made.release()));
      named->ArrangeCopySheet(sheets);
      // Copies are appended, so the positions, and thus the ptgName numbers, of the existing names
      // stay the same.
      Add(std::move(named));
    }
  }
}

void TNameRecordList::DeleteSheets(int ASheetIndex, int ASheetCount) {
  // The walk runs backwards so that Delete does not shift entries that have not been visited yet.
  for (std::size_t i = TRecordList::Count(); i-- > 0;) {
    const int sheet = (*this)[i]->RangeSheet();
    if (sheet >= ASheetIndex && sheet < ASheetIndex + ASheetCount) Delete(i);
  }
  for (std::size_t i = 0; i < TRecordList::Count(); ++i)
    (*this)[i]->ArrangeInsertSheets(ASheetIndex + ASheetCount, -ASheetCount);
}

}  // namespace engine::formulas
