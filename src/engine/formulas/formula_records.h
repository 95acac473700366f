// The records of formula cells: the FORMULA record with its cached result, the STRING record
// that carries a text result, and the ARRAY, TABLE and SHRFMLA records that complete formulas
// read from a file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/variant.h"
#include "engine/biff/attached_records.h"
#include "engine/biff/row_col_record.h"
#include "engine/formulas/formula_context.h"
#include "engine/formulas/token_walker.h"

namespace engine::formulas {

class TShrFmlaRecord;
class TStringRecord;

// FORMULA (0x0006): a cell that holds a formula.
//   off  size  field
//   0    2     row
//   2    2     column
//   4    2     XF
//   6    8     cached result: an IEEE double, unless bytes 12-13 are FF FF; then byte 6 is the
//              kind: 0 text (in the STRING record that follows), 1 Boolean (byte 8), 2 error
//              (code at byte 8), 3 empty text
//   14   2     options: 0x0002 calculate when the file is opened (always set here)
//   16   4     zero
//   20   2     n, the number of token bytes
//   22   n     the tokens; extra data (array constants) may follow them
// An ARRAY or TABLE record that follows it in a file becomes part of it and is written right
// after it, then the STRING record of a text result. A body shorter than 22 bytes or with
// tokens running past it raises "Error reading Excel records. File invalid".
class TFormulaRecord final : public biff::TConcreteRecord<TFormulaRecord, biff::TCellRecord> {
 public:
  // The reader's constructor: the cached result is read from the body, and the formula is
  // marked to be calculated when the file is opened.
  TFormulaRecord(std::uint16_t AId, biff::TRecordData AData);

  // A formula of ADataSize bytes of zeros (22 + token bytes) at ARow, ACol with format AXF and
  // the cached value AValue (empty: the number 0 and no value); the caller fills the tokens.
  static std::unique_ptr<TFormulaRecord> CreateFromData(std::uint16_t ADataSize, std::uint16_t ARow,
                                                        std::uint16_t ACol, std::uint16_t AXF,
                                                        const base::TVariant& AValue,
                                                        bool AOptions1904);
  // The formula text AFormula encoded for the sheet of ACellList (parse errors pass on, and
  // no record is made) in a ready record. AReferences, not owned, is the workbook's sheet
  // table through which row and column insertion finds the sheets of 3-D references. The
  // row and column must lie inside the sheet, which their types ensure for the column; an
  // empty text is the caller's (it removes the cell).
  static std::unique_ptr<TFormulaRecord> CreateFromFormula(
      std::u16string AFormula, IFormulaContext& ACellList, ISheetReferences* AReferences,
      std::uint16_t ARow, std::uint8_t ACol, std::uint16_t AXF, const base::TVariant& AValue,
      bool AOptions1904);

  // The workbook's sheet references (not owned) for the 3-D references of the tokens; a
  // formula read from a file gets them from the sheet that loads it. Without them a 3-D
  // reference counts as a reference to the formula's own sheet.
  void SetSheetReferences(ISheetReferences* AReferences) noexcept { FReferences = AReferences; }
  ISheetReferences* SheetReferences() const noexcept { return FReferences; }

  std::uint16_t OptionFlags() const { return GetWord(14); }
  // The token bytes (their count stands at 20).
  std::span<std::uint8_t> Tokens();
  std::span<const std::uint8_t> Tokens() const;

  // The cached result: a number, a text, a Boolean, the text of an error ("#N/A"), or empty.
  base::TVariant GetValue() const override { return FValue; }
  // Whether the cached result is an error (its text is then what GetValue gives).
  bool HasErrorResult() const;
  bool IsFormula() const noexcept override { return true; }
  // Stores AValue as the cached result: numbers (dates less 1462 in a 1904 workbook), texts
  // (written in a STRING record; more than 65535 characters raise "Invalid String record"),
  // Booleans, errors (TVarType::Error with the error code); an empty value stores the number 0
  // and no value. Returns the change of TotalSize, which the list holding the record reports.
  [[nodiscard]] std::int64_t SetFormulaValue(const base::TVariant& AValue,
                                             bool AOptions1904 = false);
  // The text of the STRING record read after this formula: the value only, the body stays as
  // read. Returns the change of TotalSize.
  [[nodiscard]] std::int64_t SetCachedString(std::u16string AText);

  // The ARRAY or TABLE record read with the formula; empty when there is none.
  std::span<const std::uint8_t> ArrayData() const;
  std::span<const std::uint8_t> TableData() const;
  const biff::TAttachedRecords& Attached() const noexcept { return FAttached; }
  bool TakesAttachment(std::uint16_t AId) const override;
  void Attach(std::unique_ptr<biff::TBaseRecord> ARecord) override {
    FAttached.Add(std::move(ARecord));
  }

  // A formula of 27 bytes whose one token, ptgExp, points at a shared formula.
  bool IsExp() const;
  // The key of the SHRFMLA record that ptgExp points at: (master column << 16) | master row.
  std::uint32_t ExpKey() const;
  // Takes the shared formula's tokens and expands them for this cell. Returns the change of
  // TotalSize; a token the expansion cannot handle raises "Formula at Row %d, column %d is not
  // supported. Token Id: 0x%2x" and leaves the record as it was.
  [[nodiscard]] std::int64_t MixShared(const TShrFmlaRecord& AShrFmla);

  // Writes FORMULA, the ARRAY or TABLE record and the STRING record of a text result.
  void SaveToStream(biff::TRecordSink& AStream) override;
  std::int64_t TotalSize() const override;
  // With ANeedsRecalc the cached result is reset first: bytes 6-13 become
  // 02 00 00 00 00 00 FF FF, bytes 16-19 zero and the value empty (no STRING record). Returns
  // the size the record then writes.
  std::int64_t FixTotalSize(bool ANeedsRecalc) override;

  // The cell moves with the rows and columns of its sheet and the references of its tokens
  // follow their cells (3-D references through the sheet references); a token that cannot be
  // shifted raises "Formula at Row %d, column %d is not supported. Token Id: 0x%2x".
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo) override;
  // A copy of the cell ARowOffset rows down and AColOffset columns right: its relative
  // references move along.
  void ArrangeCopyRowsAndCols(int ARowOffset, int AColOffset) override;
  // The formula of a sheet copied from ASheets.FormulaSheet to ASheets.InsSheet; a token error
  // passes on with its own message.
  void ArrangeCopySheet(const TTokenSheets& ASheets);

  std::unique_ptr<biff::TBaseRecord> DoCopyTo() const override;

 private:
  const biff::TBaseRecord* AttachedOf(std::uint16_t AId) const;
  bool WritesString() const;
  std::int64_t StringRecordsSize() const;
  void SaveStringRecords(biff::TRecordSink& AStream) const;
  void SetResultBytes(std::uint8_t AKind, std::uint8_t AValue);
  // Runs AWalk over the tokens and words a token error with the cell's position.
  template <class F>
  void WalkTokens(F&& AWalk);

  biff::TAttachedRecords FAttached;
  base::TVariant FValue;
  ISheetReferences* FReferences = nullptr;  // not owned
};

// STRING (0x0207): the text result of the formula before it; the sheet's loader gives the text
// to that formula and frees the record.
//   off  size  field
//   0    2     character count
//   2    1     option byte: bit 0 two bytes per character
//   3    var   the characters, running on into CONTINUE records (each with an option byte)
class TStringRecord final : public biff::TConcreteRecord<TStringRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  // Raises the engine's reading error when the characters run past the records.
  std::u16string Text() const;
};

// ARRAY (0x0221): the range and tokens of an array formula.
//   off  size  field
//   0    6     first row, last row (16-bit), first column, last column (8-bit)
//   6    2     options
//   8    4     zero
//   12   2     n, the number of token bytes
//   14   n     the tokens, then their extra data
class TArrayRecord final : public biff::TConcreteRecord<TArrayRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
};

// TABLE (0x0236): a data table.
//   off  size  field
//   0    6     first row, last row (16-bit), first column, last column (8-bit)
//   6    2     options: 0x08 the table has two inputs
//   8    8     the row and column of the first and the second input cell
class TTableRecord final : public biff::TConcreteRecord<TTableRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
};

// SHRFMLA (0x04BC): the tokens shared by a range of formulas, with relative parts as offsets
// from each cell (ptgRefN, ptgAreaN).
//   off  size  field
//   0    6     first row, last row (16-bit), first column, last column (8-bit)
//   6    2     reserved, number of cells
//   8    2     n, the number of token bytes
//   10   n     the tokens, then their extra data
class TShrFmlaRecord final : public biff::TConcreteRecord<TShrFmlaRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
};

}  // namespace engine::formulas
