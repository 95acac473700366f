/*
 * Reads, builds and writes FORMULA records. The body holds an 8-byte cached result at offset 6:
 * either a double, or a kind byte and a value byte marked by FF FF at offset 12. Options sit at
 * offset 14, a cache field at 16, and the token length at 20 with the tokens after it.
 * TFormulaRecord keeps the cached result in FValue alongside the bytes and owns its attached ARRAY
 * and TABLE records. A text result is written as STRING and CONTINUE records after those, so
 * TotalSize and SaveToStream must count the same parts.
 */
#include "engine/formulas/formula_records.h"

#include <algorithm>
#include <vector>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_lists.h"
#include "engine/biff/record_reader.h"
#include "engine/biff/record_stream.h"
#include "engine/formulas/formula_parser.h"
#include "engine/formulas/formula_tokens.h"
#include "engine/strings/excel_string.h"

namespace engine::formulas {

namespace {

using base::TMessage;

constexpr std::size_t kResultAt = 6;
constexpr std::size_t kResultMarkAt = 12;  // FF FF when the result is not a number
constexpr std::size_t kOptionsAt = 14;
constexpr std::size_t kCacheAt = 16;
constexpr std::size_t kTokenLengthAt = 20;
constexpr std::size_t kTokensAt = 22;
// The constructor ORs this into the options of every record it builds, so other option bits stay
// as they were.
constexpr std::uint16_t kCalcOnOpen = 0x0002;

// Kinds of a cached result that is not a number.
constexpr std::uint8_t kResultText = 0;
constexpr std::uint8_t kResultBoolean = 1;
constexpr std::uint8_t kResultError = 2;
constexpr std::uint8_t kResultEmptyText = 3;

// STRING records: the first body holds the character count, the option byte and up to 8216
// bytes of characters, each CONTINUE body an option byte and up to 8218 more, so that no
// record holds more than 8219 bytes and no 16-bit character is split.
constexpr std::size_t kStringHeader = 3;
constexpr std::size_t kFirstStringChars = 8216;
constexpr std::size_t kContinueStringChars = 8218;

// A date's serial is lowered by this for a workbook in the 1904 date system; for example, 45000 is
// stored as 43538.
constexpr double kDays1904 = 1462;

// An error code with no entry in kErrorLiterals reads as "#N/A".
std::u16string ErrorLiteral(std::uint8_t ACode) {
  for (const TErrorLiteral& literal : kErrorLiterals)
    if (literal.Code == ACode) return std::u16string(literal.Text);
  return u"#N/A";
}

// The size test comes first so that the length word itself lies inside the body. Example: a
// 30-byte body may declare at most 8 token bytes; declaring 9, or a body under 22 bytes, raises
// ErrorReadingRecords.
void CheckTokens(std::span<const std::uint8_t> AData) {
  if (AData.size() < kTokensAt ||
      base::LoadLE16(AData.data() + kTokenLengthAt) > AData.size() - kTokensAt)
    base::Raise(TMessage::ErrorReadingRecords);
}

// The cached result as the body holds it; a text result waits for its STRING record.
base::TVariant ResultOf(std::span<const std::uint8_t> AData) {
  // The FF FF mark occupies the top two bytes of the 8-byte result. A double whose top bytes are
  // FF FF is therefore read as a kind byte instead.
  if (base::LoadLE16(AData.data() + kResultMarkAt) != 0xFFFF)
    return base::TVariant::FromDouble(base::LoadLEDouble(AData.data() + kResultAt));
  // The kind byte is at offset 6 and the value byte at offset 8. Unknown kinds, like text, give an
  // empty variant.
  switch (AData[kResultAt]) {
    case kResultBoolean:
      return base::TVariant::FromBoolean(AData[kResultAt + 2] != 0);
    case kResultError:
      return base::TVariant::FromString(ErrorLiteral(AData[kResultAt + 2]));
    case kResultEmptyText:
      return base::TVariant::FromString(u"");
    default:
      return {};
  }
}

}  // namespace

TFormulaRecord::TFormulaRecord(std::uint16_t AId, biff::TRecordData AData)
    : TConcreteRecord(AId, std::move(AData)) {
  // The token check runs first, so ResultOf reads offsets up to 13 only in a body of at least 22
  // bytes.
  CheckTokens(Data());
  FValue = ResultOf(Data());
  SetWord(kOptionsAt, static_cast<std::uint16_t>(GetWord(kOptionsAt) | kCalcOnOpen));
}

std::unique_ptr<TFormulaRecord> TFormulaRecord::CreateFromData(
    std::uint16_t ADataSize, std::uint16_t ARow, std::uint16_t ACol, std::uint16_t AXF,
    const base::TVariant& AValue, bool AOptions1904) {
  auto record =
      std::make_unique<TFormulaRecord>(biff::rid::Formula, biff::TRecordData::Allocate(ADataSize));
  record->SetRow(ARow);
  record->SetColumn(ACol);
  record->SetXF(AXF);
  record->FValue = {};
  // An empty AValue leaves the result bytes as allocated. The size change that SetFormulaValue
  // returns is discarded here.
  if (!AValue.IsEmpty()) (void)record->SetFormulaValue(AValue, AOptions1904);
  return record;
}

std::unique_ptr<TFormulaRecord> TFormulaRecord::CreateFromFormula(
    std::u16string AFormula, IFormulaContext& ACellList, ISheetReferences* AReferences,
    std::uint16_t ARow, std::uint8_t ACol, std::uint16_t AXF, const base::TVariant& AValue,
    bool AOptions1904) {
  TParseString parser(std::move(AFormula), ACellList, TFmReturnType::fmValue);
  // Parsing happens before any record exists, so a refused formula raises with nothing built.
  parser.Parse();
  // The parser's output begins with the token length word, so it is copied at offset 20 and the
  // body is 20 plus its size. For example, a 7-byte output gives a 27-byte body.
  auto record = CreateFromData(static_cast<std::uint16_t>(kTokenLengthAt + parser.TotalSize()),
                               ARow, ACol, AXF, AValue, AOptions1904);
  parser.CopyToPtr(record->Data(), kTokenLengthAt);
  // The sheet reference table is kept for moving 3-D references later in ArrangeInsertRowsAndCols.
  record->FReferences = AReferences;
  return record;
}

std::span<std::uint8_t> TFormulaRecord::Tokens() {
  // The tokens are checked again on each call because MixShared replaces the body after
  // construction.
  CheckTokens(Data());
  return Data().subspan(kTokensAt, GetWord(kTokenLengthAt));
}

std::span<const std::uint8_t> TFormulaRecord::Tokens() const {
  CheckTokens(Data());
  return Data().subspan(kTokensAt, GetWord(kTokenLengthAt));
}

void TFormulaRecord::SetResultBytes(std::uint8_t AKind, std::uint8_t AValue) {
  // The two FF bytes land at offsets 12 and 13, where ResultOf and WritesString look for the mark.
  // The value byte lands at offset 8.
  std::uint8_t bytes[8] = {AKind, 0, AValue, 0, 0, 0, 0xFF, 0xFF};
  std::copy(std::begin(bytes), std::end(bytes), Data().begin() + kResultAt);
}

std::int64_t TFormulaRecord::SetFormulaValue(const base::TVariant& AValue, bool AOptions1904) {
  using base::TVarType;
  // The size is measured before and after because a text result adds STRING records to TotalSize;
  // the difference is returned.
  const std::int64_t before = TotalSize();
  if (AValue.IsString()) {
    // This check comes before any byte changes, so an oversized text leaves the record as it was.
    if (AValue.AsString().size() > 0xFFFF) base::Raise(TMessage::InvalidStringRecord);
    // An empty text gets its own kind, so no STRING record is written for it.
    SetResultBytes(AValue.AsString().empty() ? kResultEmptyText : kResultText, 0);
    FValue = AValue;
  } else if (AValue.IsBoolean()) {
    SetResultBytes(kResultBoolean, AValue.AsBoolean() ? 1 : 0);
    FValue = AValue;
  } else if (AValue.Is(TVarType::Error)) {
    const auto code = static_cast<std::uint8_t>(AValue.AsInteger());
    SetResultBytes(kResultError, code);
    // The code comes from the variant's integer, while FValue keeps the literal text; a code with
    // no literal becomes "#N/A".
    FValue = base::TVariant::FromString(ErrorLiteral(code));
  } else if (AValue.IsEmpty() || AValue.Is(TVarType::Null)) {
    // Eight zero bytes also clear the FF FF mark, so these bytes read back as the number 0 while
    // FValue stays empty.
    base::StoreLE64(Data().data() + kResultAt, 0);
    FValue = {};
  } else {
    double number = AValue.AsDouble();
    // Only a date in a 1904 workbook is shifted; plain numbers are stored as they are.
    if (AOptions1904 && AValue.Is(TVarType::Date)) number -= kDays1904;
    base::StoreLEDouble(Data().data() + kResultAt, number);
    FValue = AValue;
  }
  return TotalSize() - before;
}

bool TFormulaRecord::HasErrorResult() const {
  return GetWord(kResultMarkAt) == 0xFFFF && GetByte(kResultAt) == kResultError;
}

std::int64_t TFormulaRecord::SetCachedString(std::u16string AText) {
  const std::int64_t before = TotalSize();
  // Only FValue changes here. A STRING record is written only when the result bytes already say
  // text, so the returned difference is nonzero only in that case.
  if (AText.size() > 0xFFFF) base::Raise(TMessage::InvalidStringRecord);
  FValue = base::TVariant::FromString(std::move(AText));
  return TotalSize() - before;
}

const biff::TBaseRecord* TFormulaRecord::AttachedOf(std::uint16_t AId) const {
  // This returns the first attached record with the id. ArrayData and TableData turn a missing
  // record into an empty span.
  for (std::size_t i = 0; i < FAttached.Count(); ++i)
    if (FAttached[i]->Id() == AId) return FAttached[i];
  return nullptr;
}

std::span<const std::uint8_t> TFormulaRecord::ArrayData() const {
  const biff::TBaseRecord* record = AttachedOf(biff::rid::Array);
  return record ? record->Data() : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> TFormulaRecord::TableData() const {
  const biff::TBaseRecord* record = AttachedOf(biff::rid::Table);
  return record ? record->Data() : std::span<const std::uint8_t>();
}

bool TFormulaRecord::TakesAttachment(std::uint16_t AId) const {
  // Only TABLE and ARRAY records are accepted as attachments of a formula.
  return AId == biff::rid::Table || AId == biff::rid::Array;
}

bool TFormulaRecord::IsExp() const {
  return formulas::IsExp(Data());
}

std::uint32_t TFormulaRecord::ExpKey() const {
  return formulas::ExpKey(Data());
}

std::int64_t TFormulaRecord::MixShared(const TShrFmlaRecord& AShrFmla) {
  const std::int64_t before = TotalSize();
  // The merge works on a copy, so a token it cannot handle leaves the body unchanged. Its
  // exception becomes FormulaNotSupported with the 1-based row and column and the token id.
  std::vector<std::uint8_t> data(Data().begin(), Data().end());
  try {
    formulas::MixShared(data, AShrFmla.Data());
  } catch (const base::ETokenException& e) {
    base::Raise(TMessage::FormulaNotSupported, {Row() + 1, Column() + 1, e.TokenId()});
  }
  // The merged body is checked before it replaces the old one.
  CheckTokens(data);
  ReplaceData(biff::TRecordData::CopyOf(data));
  return TotalSize() - before;
}

bool TFormulaRecord::WritesString() const {
  // All three conditions must hold: the FF FF mark, the text kind, and a string in FValue, which
  // SetCachedString can supply.
  return GetWord(kResultMarkAt) == 0xFFFF && GetByte(kResultAt) == kResultText && FValue.IsString();
}

std::int64_t TFormulaRecord::StringRecordsSize() const {
  if (!WritesString()) return 0;
  // charSize is the number of bytes per character that TExcelString uses for this text.
  const std::size_t charSize = strings::TExcelString(2, FValue.AsString(), false).GetCharSize();
  const std::size_t chars = FValue.AsString().size() * charSize;
  std::size_t continues = 0;
  // Example: 10000 two-byte characters make 20000 bytes. 8216 of them go in STRING, and the
  // remaining 11784 need 2 CONTINUE records of up to 8218 bytes each. The total is 3 record
  // headers, 3 string-header bytes, 20000 character bytes and 2 option bytes.
  if (chars > kFirstStringChars)
    continues = (chars - kFirstStringChars + kContinueStringChars - 1) / kContinueStringChars;
  return static_cast<std::int64_t>((1 + continues) * biff::kRecordHeaderSize + kStringHeader +
                                   chars + continues);
}

void TFormulaRecord::SaveStringRecords(biff::TRecordSink& AStream) const {
  const strings::TExcelString text(2, FValue.AsString(), false);
  // The TExcelString bytes are the 16-bit count, the option byte at offset 2 and then the
  // characters, matching kStringHeader.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(text.TotalSize()));
  text.CopyToPtr(bytes, 0);
  auto writeRecord = [&AStream](std::uint16_t AId, std::span<const std::uint8_t> AFirst,
                                std::span<const std::uint8_t> ARest) {
    std::uint8_t header[biff::kRecordHeaderSize];
    base::StoreLE16(header, AId);
    base::StoreLE16(header + 2, static_cast<std::uint16_t>(AFirst.size() + ARest.size()));
    AStream.WriteMem(header, sizeof header);
    AStream.WriteMem(AFirst.data(), static_cast<std::uint32_t>(AFirst.size()));
    if (!ARest.empty()) AStream.WriteMem(ARest.data(), static_cast<std::uint32_t>(ARest.size()));
  };
  const std::span<const std::uint8_t> all(bytes);
  std::size_t done = std::min(all.size(), kStringHeader + kFirstStringChars);
  writeRecord(biff::rid::String, all.first(done), {});
  // Each CONTINUE repeats this option byte before its characters, which is the one extra byte per
  // CONTINUE that StringRecordsSize counts.
  const std::span<const std::uint8_t> option = all.subspan(2, 1);
  while (done < all.size()) {
    const std::size_t part = std::min(all.size() - done, kContinueStringChars);
    writeRecord(biff::rid::Continue, option, all.subspan(done, part));
    done += part;
  }
}

void TFormulaRecord::SaveToStream(biff::TRecordSink& AStream) {
  // The stream order is the FORMULA itself, then its ARRAY or TABLE, then the STRING records of a
  // text result.
  TConcreteRecord::SaveToStream(AStream);
  FAttached.SaveToStream(AStream);
  if (WritesString()) SaveStringRecords(AStream);
}

std::int64_t TFormulaRecord::TotalSize() const {
  // This must count the same parts that SaveToStream writes.
  return TConcreteRecord::TotalSize() + FAttached.TotalSize() + StringRecordsSize();
}

std::int64_t TFormulaRecord::FixTotalSize(bool ANeedsRecalc) {
  // Setting the result to an error, the field at offset 16 to zero and FValue to empty also makes
  // WritesString false, so no STRING record is counted or written.
  if (ANeedsRecalc) {
    SetResultBytes(kResultError, 0);
    SetCardinal(kCacheAt, 0);
    FValue = {};
  }
  return TotalSize();
}

template <class F>
void TFormulaRecord::WalkTokens(F&& AWalk) {
  try {
    AWalk(Tokens());
  } catch (const base::ETokenException& e) {
    base::Raise(TMessage::FormulaNotSupported, {Row() + 1, Column() + 1, e.TokenId()});
  }
}

void TFormulaRecord::ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos,
                                              int AColCount, const biff::TSheetInfo& ASheetInfo) {
  // Tokens are adjusted only when the insert names a sheet, but the base call moves the cell's own
  // position in every case.
  if (ASheetInfo.InsSheet >= 0) {
    const TTokenSheets sheets{ASheetInfo.InsSheet, ASheetInfo.FormulaSheet, FReferences, nullptr};
    WalkTokens([&](std::span<std::uint8_t> ATokens) {
      formulas::ArrangeInsertRowsAndCols(ATokens, ARowPos, ARowCount, AColPos, AColCount, sheets);
    });
  }
  TBaseRowColRecord::ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount, ASheetInfo);
}

void TFormulaRecord::ArrangeCopyRowsAndCols(int ARowOffset, int AColOffset) {
  // Token references move first, then the cell itself.
  WalkTokens([&](std::span<std::uint8_t> ATokens) {
    formulas::ArrangeCopyRowsAndCols(ATokens, ARowOffset, AColOffset);
  });
  TBaseRowColRecord::ArrangeCopyRowsAndCols(ARowOffset, AColOffset);
}

void TFormulaRecord::ArrangeCopySheet(const TTokenSheets& ASheets) {
  formulas::ArrangeCopySheet(Tokens(), ASheets);
}

std::unique_ptr<biff::TBaseRecord> TFormulaRecord::DoCopyTo() const {
  // The base copy supplies the body; the attachments, the cached value and the reference table are
  // copied onto it here.
  std::unique_ptr<biff::TBaseRecord> copy = TConcreteRecord::DoCopyTo();
  auto& formula = static_cast<TFormulaRecord&>(*copy);
  formula.FAttached.CopyFrom(FAttached);
  formula.FValue = FValue;
  formula.FReferences = FReferences;
  return copy;
}

std::u16string TStringRecord::Text() const {
  // The text is read from offset 0 with a 16-bit character count.
  biff::TRecordCursor cursor{this, 0};
  return strings::TExcelString(2, cursor).Value();
}

}  // namespace engine::formulas
