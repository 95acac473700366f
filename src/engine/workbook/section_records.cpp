/*
 * Builds and reads the records that frame and name sections. BOF checks the BIFF8 version, while
 * EOF and TEMPLATE are empty. BOUNDSHEET keeps a six-byte head with option flags before a name
 * with a one-byte count. CODENAME is a name with a two-byte count. Names are written through
 * BodyWithName and read through ReadName.
 */
#include "engine/workbook/section_records.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/biff/record_ids.h"
#include "engine/strings/excel_string.h"

namespace engine::workbook {

namespace {

constexpr std::size_t kBoundSheetNameAt = 6;
constexpr std::uint16_t kVisibilityBits = 0x0003;

// A body of AHead bytes followed by AName as a BIFF8 string with an ALenLength-byte count.
biff::TRecordData BodyWithName(std::span<const std::uint8_t> AHead, int ALenLength,
                               std::u16string_view AName) {
  const strings::TExcelString name(ALenLength, AName, false);
  // The body is exactly the head plus the string's TotalSize, and the string is copied in right
  // after the head.
  biff::TRecordData data =
      biff::TRecordData::Allocate(AHead.size() + static_cast<std::size_t>(name.TotalSize()));
  std::copy(AHead.begin(), AHead.end(), data.Bytes());
  name.CopyToPtr(data.Span(), AHead.size());
  return data;
}

std::u16string ReadName(const biff::TBaseRecord& ARecord, std::size_t AOffset, int ALenLength) {
  biff::TRecordCursor cursor{&ARecord, AOffset};
  return strings::TExcelString(ALenLength, cursor).Value();
}

}  // namespace

TBOFRecord::TBOFRecord(std::uint16_t AId, biff::TRecordData AData)
    : TConcreteRecord(AId, std::move(AData)) {
  // A body under two bytes cannot hold the version word, so it raises the same error as a wrong
  // version.
  if (DataSize() < 2 || GetWord(0) != kBiff8Version)
    base::Raise(base::TMessage::InvalidExcelVersion);
}

std::unique_ptr<TEOFRecord> TEOFRecord::CreateNew() {
  return std::make_unique<TEOFRecord>(biff::rid::Eof, biff::TRecordData());
}

TBoundSheetRecord::TBoundSheetRecord(std::uint16_t AId, biff::TRecordData AData)
    : TConcreteRecord(AId, std::move(AData)) {
  // At least one byte past the head is needed for the name's count byte.
  if (DataSize() <= kBoundSheetNameAt) base::Raise(base::TMessage::ErrorReadingRecords);
  FSheetName = ReadName(*this, kBoundSheetNameAt, 1);
}

std::unique_ptr<TBoundSheetRecord> TBoundSheetRecord::CreateNew(std::uint16_t AOptionFlags,
                                                                std::u16string_view AName) {
  // The first four bytes stay zero and the flags follow low byte first: flags 0x0102 give bytes 02
  // 01.
  std::uint8_t head[kBoundSheetNameAt] = {0,
                                          0,
                                          0,
                                          0,
                                          static_cast<std::uint8_t>(AOptionFlags),
                                          static_cast<std::uint8_t>(AOptionFlags >> 8)};
  return std::make_unique<TBoundSheetRecord>(biff::rid::BoundSheet, BodyWithName(head, 1, AName));
}

TXlsSheetVisible TBoundSheetRecord::SheetVisible() const {
  // Only the low two bits decide, and the value 3 falls through to visible.
  switch (OptionFlags() & kVisibilityBits) {
    case 1:
      return TXlsSheetVisible::sv_Hidden;
    case 2:
      return TXlsSheetVisible::sv_VeryHidden;
    default:
      return TXlsSheetVisible::sv_Visible;
  }
}

void TBoundSheetRecord::SetSheetVisible(TXlsSheetVisible AValue) {
  const auto bits = static_cast<std::uint16_t>(AValue);
  // The other option bits are kept and only the visibility bits are cleared before the new value
  // is ORed in.
  SetOptionFlags(static_cast<std::uint16_t>((OptionFlags() & ~kVisibilityBits) | bits));
}

void TBoundSheetRecord::SetSheetName(std::u16string_view AName) {
  // The six-byte head is kept and only the name is rebuilt, so the body length follows the new
  // name's length.
  ReplaceData(BodyWithName(Data().first(kBoundSheetNameAt), 1, AName));
  FSheetName = AName;
}

std::unique_ptr<TTemplateRecord> TTemplateRecord::CreateNew() {
  return std::make_unique<TTemplateRecord>(biff::rid::Template, biff::TRecordData());
}

std::u16string TCodeNameRecord::Name() const {
  return ReadName(*this, 0, 2);
}

std::unique_ptr<TCodeNameRecord> TCodeNameRecord::CreateNew(std::u16string_view AName) {
  // CODENAME has no head: its body is only the name with a two-byte count.
  return std::make_unique<TCodeNameRecord>(biff::rid::CodeName, BodyWithName({}, 2, AName));
}

}  // namespace engine::workbook
