// The cell records of a worksheet: each keeps its body as read, says what it shows and takes a
// new value in place; and the records in which a file gives runs of cells of one row, which a
// sheet expands into single cells as it loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/variant.h"
#include "engine/biff/row_col_record.h"

namespace engine::records {

// The error values of BOOLERR cells: 0 "#NULL!", 7 "#DIV/0!", 15 "#VALUE!", 23 "#REF!",
// 29 "#NAME?", 36 "#NUM!", 42 "#N/A". An unknown code reads as "#NULL!".
std::u16string_view ErrorCodeText(std::uint8_t ACode) noexcept;
// False when AText is none of the seven.
bool FindErrorCode(std::u16string_view AText, std::uint8_t& ACode) noexcept;

// BLANK (0x0201): an empty cell with a format.
//   off  size  field
//   0    2     row
//   2    2     column
//   4    2     XF
class TBlankRecord final : public biff::TConcreteRecord<TBlankRecord, biff::TCellRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 6;
  static std::unique_ptr<TBlankRecord> CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                      std::uint16_t AXF);
  base::TVariant GetValue() const override { return {}; }
};

// NUMBER (0x0203): a number that has no RK form.
//   off  size  field
//   0    6     row, column, XF
//   6    8     IEEE 754 double
class TNumberRecord final : public biff::TConcreteRecord<TNumberRecord, biff::TCellRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 14;
  static std::unique_ptr<TNumberRecord> CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                       std::uint16_t AXF);
  double Value() const;
  void SetValue(double AValue);
  base::TVariant GetValue() const override { return base::TVariant::FromDouble(Value()); }
};

// RK (0x027E): a number in the 32-bit RK form (rk_values.h).
//   off  size  field
//   0    6     row, column, XF
//   6    4     RK value
class TRKRecord final : public biff::TConcreteRecord<TRKRecord, biff::TCellRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 10;
  static std::unique_ptr<TRKRecord> CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                   std::uint16_t AXF);
  std::uint32_t RK() const { return GetCardinal(6); }
  void SetRK(std::uint32_t AValue) { SetCardinal(6, AValue); }
  double Value() const;
  // Raises "Invalid cell value: \"%s\"" for a number without an RK form.
  void SetValue(double AValue);
  base::TVariant GetValue() const override { return base::TVariant::FromDouble(Value()); }
};

// BOOLERR (0x0205): a Boolean or an error value.
//   off  size  field
//   0    6     row, column, XF
//   6    1     the Boolean (0 or 1) or the error code
//   7    1     0 Boolean, 1 error
class TBoolErrRecord final : public biff::TConcreteRecord<TBoolErrRecord, biff::TCellRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 8;
  static std::unique_ptr<TBoolErrRecord> CreateFromData(std::uint16_t ARow, std::uint16_t ACol,
                                                        std::uint16_t AXF);
  bool IsError() const { return GetByte(7) != 0; }
  // A Boolean, or the text of one of the seven error values. Raises "Invalid cell error code:
  // \"%s\"" for another text and "Invalid cell value: \"%s\"" for a value of any other kind,
  // leaving the cell as it was.
  void SetValue(const base::TVariant& AValue);
  // The Boolean, or the error's text.
  base::TVariant GetValue() const override;
};

// The records that hold a run of cells of one row; never kept in a sheet.
//   off  size  field
//   0    2     row
//   2    2     first column
//   4    n x   the cells, in column order
//   end  2     last column
class TMultipleValueRecord : public biff::TBaseRecord {
 public:
  std::uint16_t Row() const { return GetWord(0); }
  std::uint16_t FirstColumn() const { return GetWord(2); }
  // Raises "Record with ID 0x%x is invalid" for a body that is not a whole number of cells or
  // whose cells would run past the sheet's last column.
  std::size_t CellCount() const;
  // The AIndex-th cell of the run as a record of its own.
  virtual std::unique_ptr<biff::TCellRecord> CreateCell(std::size_t AIndex) const = 0;

 protected:
  using TBaseRecord::TBaseRecord;
  virtual std::size_t CellSize() const noexcept = 0;
};

// MULRK (0x00BD): one XF (2) and RK value (4) per cell.
class TMulRKRecord final : public biff::TConcreteRecord<TMulRKRecord, TMultipleValueRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  std::unique_ptr<biff::TCellRecord> CreateCell(std::size_t AIndex) const override;

 protected:
  std::size_t CellSize() const noexcept override { return 6; }
};

// MULBLANK (0x00BE): one XF (2) per cell.
class TMulBlankRecord final : public biff::TConcreteRecord<TMulBlankRecord, TMultipleValueRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  std::unique_ptr<biff::TCellRecord> CreateCell(std::size_t AIndex) const override;

 protected:
  std::size_t CellSize() const noexcept override { return 2; }
};

}  // namespace engine::records
