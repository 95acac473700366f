// The records that frame the sections of a workbook stream and describe the workbook as a
// whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/biff/base_record.h"

namespace engine::workbook {

inline constexpr std::uint16_t kBiff8Version = 0x0600;
inline constexpr std::uint16_t kBofWorkbookGlobals = 0x0005;
inline constexpr std::uint16_t kBofWorksheet = 0x0010;
inline constexpr std::uint16_t kBofChart = 0x0020;

// BOF (0x0809): starts a section.
//   off  size  field
//   0    2     BIFF version: 0x0600 (BIFF8), anything else is refused with "Template file is
//              saved with an invalid Excel version"
//   2    2     BOFType: 0x0005 workbook globals, 0x0010 worksheet, 0x0020 chart, other kinds
//   4    12    build, year, file history, lowest version
class TBOFRecord final : public biff::TConcreteRecord<TBOFRecord> {
 public:
  TBOFRecord(std::uint16_t AId, biff::TRecordData AData);
  std::uint16_t BOFType() const { return GetWord(2); }
};

// EOF (0x000A): ends a section; empty.
class TEOFRecord final : public biff::TConcreteRecord<TEOFRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static std::unique_ptr<TEOFRecord> CreateNew();
};

// Visibility of a sheet, bits 0-1 of its BOUNDSHEET options.
enum class TXlsSheetVisible : std::uint8_t { sv_Visible, sv_Hidden, sv_VeryHidden };

// BOUNDSHEET (0x0085): one sheet of the workbook's sheet directory.
//   off  size  field
//   0    4     stream position of the sheet's BOF record, set at every save
//   4    2     option flags: bits 0-1 visibility (0 visible, 1 hidden, 2 very hidden); the high
//              byte is the sheet type, kept as read
//   6    var   sheet name: 1-byte character count, option byte, characters (8-bit when every
//              character is below 256)
// A body too short for its name is refused with "Error reading Excel records. File invalid".
class TBoundSheetRecord final : public biff::TConcreteRecord<TBoundSheetRecord> {
 public:
  TBoundSheetRecord(std::uint16_t AId, biff::TRecordData AData);
  static std::unique_ptr<TBoundSheetRecord> CreateNew(std::uint16_t AOptionFlags,
                                                      std::u16string_view AName);

  std::uint32_t Offset() const { return GetCardinal(0); }
  void SetOffset(std::uint32_t AOffset) { SetCardinal(0, AOffset); }
  std::uint16_t OptionFlags() const { return GetWord(4); }
  void SetOptionFlags(std::uint16_t AValue) { SetWord(4, AValue); }
  TXlsSheetVisible SheetVisible() const;
  // Replaces bits 0-1 and keeps the others.
  void SetSheetVisible(TXlsSheetVisible AValue);
  const std::u16string& SheetName() const noexcept { return FSheetName; }
  // Rebuilds the body after offset 6: the record's size changes, and the list holding it must
  // be told (AdaptSize).
  void SetSheetName(std::u16string_view AName);

 private:
  std::u16string FSheetName;
};

// TEMPLATE (0x0060): the workbook is a template; empty.
class TTemplateRecord final : public biff::TConcreteRecord<TTemplateRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static std::unique_ptr<TTemplateRecord> CreateNew();
};

// OBPROJ (0x00D3): the workbook holds a macro project; empty.
class TObProjRecord final : public biff::TConcreteRecord<TObProjRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
};

// CODENAME (0x01BA): the code name of the workbook or of a sheet, the name its macros know it
// by. Kept as read; the name is read when asked for.
//   off  size  field
//   0    var   the name: 2-byte character count, option byte, characters
class TCodeNameRecord final : public biff::TConcreteRecord<TCodeNameRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static std::unique_ptr<TCodeNameRecord> CreateNew(std::u16string_view AName);

  // Raises "Error reading record" for a body that does not hold a name.
  std::u16string Name() const;
};

}  // namespace engine::workbook
