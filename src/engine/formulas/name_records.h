// Defined names: the NAME record and the globals' list of them (TNameRecordList), with the
// range accessors the print titles use and the shifting of their formulas when rows, columns
// or sheets change. Adding and finding names is defined_names.h's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/biff/record_lists.h"
#include "engine/formulas/formula_context.h"
#include "engine/formulas/named_range.h"
#include "engine/formulas/token_walker.h"

namespace engine::formulas {

// NAME (0x0018): a defined name.
//   off  size  field
//   0    2     option flags: 0x0020 a built-in name (its name is one character code: 0x07
//              print titles, 0x06 print area, ...)
//   2    1     keyboard shortcut
//   3    1     c, characters of the name
//   4    2     n, bytes of the formula tokens
//   6    2     the sheet the name belongs to as the engine writes it, the same as at 8
//   8    2     the sheet the name belongs to, 1-based; 0 for a global name
//   10   4     lengths of the menu text, description, help topic and status text
//   14   1     option byte of the name: bit 0 two bytes per character
//   15   var   the c characters of the name, then the n token bytes, then the four texts
// A body that cannot hold its name and tokens raises "Error reading Excel records. File
// invalid".
class TNameRecord final : public biff::TConcreteRecord<TNameRecord> {
 public:
  static constexpr std::uint16_t kBuiltIn = 0x0020;

  TNameRecord(std::uint16_t AId, biff::TRecordData AData);

  // The record of ARange: its name, its option flags (the low 16 bits) and its formula encoded
  // with every reference made an absolute 3-D reference (to the sheet of the name, or to the
  // first sheet for a global name, when the formula names none). ASheets gives the sheet
  // names; ACellList encodes. A NameSheetIndex outside -1..sheets - 1 raises "The index ...
  // of the property \"NameSheetIndex\" ..."; an empty formula gives a name without tokens.
  static std::unique_ptr<TNameRecord> CreateFromData(const TXlsNamedRange& ARange,
                                                     const ISheetNames& ASheets,
                                                     IFormulaContext& ACellList);

  const std::u16string& Name() const noexcept { return FName; }
  std::uint16_t OptionFlags() const { return GetWord(0); }
  // The sheet the name belongs to; -1 for a global name.
  int RangeSheet() const { return static_cast<int>(GetWord(8)) - 1; }
  std::span<std::uint8_t> Tokens();
  std::span<const std::uint8_t> Tokens() const;

  // The range a name of one 3-D reference or area stands for (the first token of its
  // formula); -1 for any other formula.
  int RefersToSheet(const ISheetReferences& AReferences) const;
  int GetR1() const;
  int GetR2() const;
  int GetC1() const;
  int GetC2() const;
  // Change a side of that range; a single 3-D reference first becomes an area over the same
  // cell, which makes the record 4 bytes longer: each returns the change of TotalSize, which
  // the list holding the record reports. Other formulas stay as they are. A row outside
  // 0-65535 or a column outside 0-255 raises the index error.
  [[nodiscard]] std::int64_t SetR1(int AValue);
  [[nodiscard]] std::int64_t SetR2(int AValue);
  [[nodiscard]] std::int64_t SetC1(int AValue);
  [[nodiscard]] std::int64_t SetC2(int AValue);

  // The references of the formula follow inserted or deleted rows and columns of
  // ASheets.InsSheet; a token that cannot be shifted raises "Error in Worksheet name:
  // \"%s\". Token Id: 0x%2x".
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const TTokenSheets& ASheets);
  // A sheet-level name of a sheet at or after AFirstSheet moves by ASheetCount sheets.
  void ArrangeInsertSheets(int AFirstSheet, int ASheetCount);
  // The copy of a name for the sheet ASheets.InsSheet copied from ASheets.FormulaSheet: it
  // belongs to the new sheet and its references to the source refer to the copy.
  void ArrangeCopySheet(const TTokenSheets& ASheets);

 private:
  enum class TRangeShape { None, Cell, Area };
  std::size_t TokensAt() const noexcept;
  TRangeShape Shape() const;
  int RangeField(std::size_t AAreaOffset, std::size_t ACellOffset, std::uint16_t AMask) const;
  std::int64_t SetRangeField(std::size_t AAreaOffset, int AValue, bool AColumn);
  std::int64_t MakeArea();
  template <class F>
  void WalkTokens(F&& AWalk);

  std::u16string FName;
};

// The globals' NAME records in file order; the position of a name + 1 is its number in
// formulas (ptgName). The globals load each NAME record with Add as they read it, count the
// list with TotalSize and write it with SaveToStream (the list's own operations).
class TNameRecordList final : public biff::TRecordList<TNameRecord>, public IDefinedNames {
 public:
  int Count() const override { return static_cast<int>(TRecordList::Count()); }
  int RangeSheet(int AIndex) const override;
  std::u16string_view Name(int AIndex) const override;

  // Every name's references follow the inserted (or deleted) rows and columns of
  // ASheets.InsSheet.
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const TTokenSheets& ASheets);
  // ASheetCount sheets were inserted before ABeforeSheet, copies of the sheet ACopyFrom (a
  // position before the insertion; -1 for blank sheets). The sheet references must already
  // count the new sheets (TReferences::InsertSheets). Names of sheets at or after
  // ABeforeSheet move; for each new sheet, every name of the source sheet and every global
  // name whose range lies on it is copied to the new sheet, its references to the source
  // pointing at the copy.
  void InsertSheets(int ACopyFrom, int ABeforeSheet, int ASheetCount,
                    ISheetReferences* AReferences);
  // The names of the sheets ASheetIndex..ASheetIndex + ASheetCount - 1 are deleted and the
  // names of later sheets move back.
  void DeleteSheets(int ASheetIndex, int ASheetCount);
};

}  // namespace engine::formulas
