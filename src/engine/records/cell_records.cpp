/*
 * Builds new cell records whose body has exactly the type's size, reads and writes the number, RK
 * and Boolean or error fields at fixed offsets, and turns each cell of a MULRK or MULBLANK run
 * into a record of its own. Error values go between their one-byte codes and their texts through
 * one table of seven pairs. The RK and BOOLERR setters work out the new bytes before writing any,
 * so a value that raises leaves the body as it was.
 */
#include "engine/records/cell_records.h"

#include <array>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/records/rk_values.h"

namespace engine::records {

namespace {

struct TErrorCode {
  std::uint8_t Code;
  std::u16string_view Text;
};

// Both lookups scan the table in order, and its first entry is the text ErrorCodeText falls back
// to.
constexpr std::array<TErrorCode, 7> kErrorCodes{{{0, u"#NULL!"},
                                                 {7, u"#DIV/0!"},
                                                 {15, u"#VALUE!"},
                                                 {23, u"#REF!"},
                                                 {29, u"#NAME?"},
                                                 {36, u"#NUM!"},
                                                 {42, u"#N/A"}}};

// These are body offsets just past the six bytes of row, column and XF. They hold the value byte
// (or the double in NUMBER) and the byte that tells an error from a Boolean.
constexpr std::size_t kValueAt = 6;
constexpr std::size_t kErrorFlagAt = 7;

template <class T>
std::unique_ptr<T> CreateCell(std::uint16_t AId, std::uint16_t ARow, std::uint16_t ACol,
                              std::uint16_t AXF) {
  // The body is allocated at the type's kDataSize, so a new BLANK has 6 bytes, a NUMBER 14, an RK
  // 10 and a BOOLERR 8. Row, column and XF are filled in afterwards.
  auto record = std::make_unique<T>(AId, biff::TRecordData::Allocate(T::kDataSize));
  record->SetRow(ARow);
  record->SetColumn(ACol);
  record->SetXF(AXF);
  return record;
}

}  // namespace

std::u16string_view ErrorCodeText(std::uint8_t ACode) noexcept {
  for (const TErrorCode& error : kErrorCodes)
    if (error.Code == ACode) return error.Text;
  return kErrorCodes[0].Text;
}

// The comparison is exact and case-sensitive: "#N/A" gives 42, while "#n/a" finds nothing.
bool FindErrorCode(std::u16string_view AText, std::uint8_t& ACode) noexcept {
  for (const TErrorCode& error : kErrorCodes) {
    if (error.Text == AText) {
      ACode = error.Code;
      return true;
    }
  }
  return false;
}

std::unique_ptr<TBlankRecord> TBlankRecord::CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                           std::uint16_t AXF) {
  return CreateCell<TBlankRecord>(biff::rid::Blank, ARow, ACol, AXF);
}

std::unique_ptr<TNumberRecord> TNumberRecord::CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                             std::uint16_t AXF) {
  return CreateCell<TNumberRecord>(biff::rid::Number, ARow, ACol, AXF);
}

double TNumberRecord::Value() const {
  base::CheckRange(DataSize(), kValueAt, 8);
  return base::LoadLEDouble(Data().data() + kValueAt);
}

void TNumberRecord::SetValue(double AValue) {
  base::CheckRange(DataSize(), kValueAt, 8);
  base::StoreLEDouble(Data().data() + kValueAt, AValue);
}

std::unique_ptr<TRKRecord> TRKRecord::CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                     std::uint16_t AXF) {
  return CreateCell<TRKRecord>(biff::rid::Rk, ARow, ACol, AXF);
}

double TRKRecord::Value() const {
  return DecodeRK(RK());
}

void TRKRecord::SetValue(double AValue) {
  // EncodeRK reports whether the number has an RK form, and the body is written only when it does,
  // so a failing value keeps the old RK.
  std::uint32_t rk = 0;
  if (!EncodeRK(AValue, rk))
    base::Raise(base::TMessage::InvalidCellValue,
                {std::u16string_view(base::TVariant::FromDouble(AValue).ToText())});
  SetRK(rk);
}

std::unique_ptr<TBoolErrRecord> TBoolErrRecord::CreateFromData(std::uint16_t ARow,
                                                               std::uint16_t ACol,
                                                               std::uint16_t AXF) {
  return CreateCell<TBoolErrRecord>(biff::rid::BoolErr, ARow, ACol, AXF);
}

void TBoolErrRecord::SetValue(const base::TVariant& AValue) {
  std::uint8_t value = 0;
  std::uint8_t isError = 0;
  if (AValue.IsBoolean()) {
    value = AValue.AsBoolean() ? 1 : 0;
  } else if (AValue.IsString()) {
    // A text is taken as an error value and must match one of the seven texts exactly; its code
    // goes into the value byte and the flag becomes 1.
    if (!FindErrorCode(AValue.AsString(), value))
      base::Raise(base::TMessage::InvalidCellErrorCode, {std::u16string_view(AValue.AsString())});
    isError = 1;
  } else {
    base::Raise(base::TMessage::InvalidCellValue, {std::u16string_view(AValue.ToText())});
  }
  // Both bytes are written only after the value was accepted.
  base::CheckRange(DataSize(), kValueAt, 2);
  SetByte(kValueAt, value);
  SetByte(kErrorFlagAt, isError);
}

base::TVariant TBoolErrRecord::GetValue() const {
  const std::uint8_t value = GetByte(kValueAt);
  if (IsError()) return base::TVariant::FromString(std::u16string(ErrorCodeText(value)));
  return base::TVariant::FromBoolean(value != 0);
}

std::size_t TMultipleValueRecord::CellCount() const {
  constexpr std::size_t kFixed = 6;  // row, first column, last column
  const std::size_t size = DataSize();
  // The body must hold at least one cell after the 6 fixed bytes, and a whole number of cells. A
  // MULRK of 24 bytes gives (24 − 6) / 6 = 3 cells, while one of 25 bytes raises.
  if (size < kFixed + CellSize() || (size - kFixed) % CellSize() != 0)
    base::Raise(base::TMessage::InvalidRecordWithId, {Id()});
  const std::size_t count = (size - kFixed) / CellSize();
  // A run of 3 cells starting at column 10 ends at column 12. Because count is at least 1 here,
  // the subtraction cannot wrap.
  if (FirstColumn() + count - 1 > static_cast<std::size_t>(biff::kMaxCol))
    base::Raise(base::TMessage::InvalidRecordWithId, {Id()});
  return count;
}

std::unique_ptr<biff::TCellRecord> TMulRKRecord::CreateCell(std::size_t AIndex) const {
  // Cells start at body offset 4, after row and first column. The third MULRK cell (AIndex 2) has
  // its XF at 16 and its RK at 18. AddMultipleCells keeps AIndex below CellCount().
  const std::size_t at = 4 + AIndex * CellSize();
  auto cell = TRKRecord::CreateFromData(Row(), static_cast<std::uint16_t>(FirstColumn() + AIndex),
                                        GetWord(at));
  cell->SetRK(GetCardinal(at + 2));
  return cell;
}

std::unique_ptr<biff::TCellRecord> TMulBlankRecord::CreateCell(std::size_t AIndex) const {
  return TBlankRecord::CreateFromData(Row(), static_cast<std::uint16_t>(FirstColumn() + AIndex),
                                      GetWord(4 + AIndex * CellSize()));
}

}  // namespace engine::records
