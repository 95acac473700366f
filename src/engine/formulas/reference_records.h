// The records through which formulas refer to sheets and to names of other workbooks: SUPBOOK
// with the EXTERNNAME records that follow it, and EXTERNSHEET. The workbook's sheet reference
// table (references.h) keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/biff/base_record.h"

namespace engine::formulas {

// EXTERNNAME (0x0023): a name of another workbook or an add-in function.
//   off  size  field
//   0    2     options
//   2    4     reserved
//   6    1     c, characters of the name
//   7    1     option byte: bit 0 two bytes per character
//   8    var   the name, then its formula
class TExternNameRecord final : public biff::TConcreteRecord<TExternNameRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  // Raises "Error reading Excel records. File invalid" when the body cannot hold the name.
  std::u16string Name() const;
};

// SUPBOOK (0x01AE): a workbook that formulas refer to.
//   self-reference (4 bytes): number of sheets (2), 01 04
//   add-in functions (4 bytes): 01 00, 01 3A
//   another workbook: number of sheets (2), the encoded path of the workbook and then the
//   names of its sheets, each a string with a 16-bit character count
// The EXTERNNAME records that follow it in a file belong to it and are written after it.
class TSupBookRecord final : public biff::TConcreteRecord<TSupBookRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;

  // A self-reference for a workbook of ASheetCount sheets.
  static std::unique_ptr<TSupBookRecord> CreateSelfReference(std::uint16_t ASheetCount);

  bool IsSelfReference() const noexcept;
  bool IsAddIn() const noexcept;
  // The path and the sheet names of another workbook; raise "Error reading Excel records. File
  // invalid" when the body cannot hold them.
  std::u16string BookName() const;
  std::vector<std::u16string> SheetNames() const;

  std::size_t ExternNameCount() const noexcept { return FExternNames.size(); }
  const TExternNameRecord& ExternName(std::size_t AIndex) const { return *FExternNames.at(AIndex); }
  void AddExternName(std::unique_ptr<TExternNameRecord> ARecord);

  void SaveToStream(biff::TRecordSink& AStream) override;
  std::int64_t TotalSize() const override;
  std::unique_ptr<biff::TBaseRecord> DoCopyTo() const override;

 private:
  std::vector<std::unique_ptr<TExternNameRecord>> FExternNames;
};

// EXTERNSHEET (0x0017): the sheet reference table as read; the references load its entries and
// the record is freed.
//   off  size  field
//   0    2     c, the number of entries
//   2    6c    entries: SUPBOOK index, first sheet, last sheet (16-bit each), running on into
//              CONTINUE records
class TExternSheetRecord final : public biff::TConcreteRecord<TExternSheetRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
};

}  // namespace engine::formulas
