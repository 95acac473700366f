// TWorkbookFormulaContext: what formulas need from the workbook (formula_context.h), answered
// from the workbook's sheet directory, sheet references and defined names. A sheet's cell list
// builds on it and adds its ARRAY and TABLE records; the globals use it as it is to encode
// the formulas of names.
#pragma once

#include "engine/formulas/formula_context.h"
#include "engine/formulas/name_records.h"
#include "engine/formulas/references.h"

namespace engine::formulas {

class TWorkbookFormulaContext : public IFormulaContext {
 public:
  // None of the three is owned; they outlive the context.
  TWorkbookFormulaContext(const ISheetNames& ASheets, TReferences& AReferences,
                          const TNameRecordList& ANames) noexcept
      : FSheets(ASheets), FReferences(AReferences), FNames(ANames) {}

  // Sheet names compare after upper-casing both (UpperCaseName).
  int FindSheet(std::u16string_view AName) const override;
  int AddExternSheet(int AFirstSheet, int ALastSheet) override;
  std::u16string GetSheetName(int ASheetRef) const override;
  // An index outside the names raises "The index \"%d\" of the property \"Name\" ...".
  std::u16string GetName(int ANameIndex) const override;
  std::u16string GetExternName(int ASheetRef, int ANameIndex) const override;
  // No array formulas or tables outside a sheet: empty.
  std::span<const std::uint8_t> GetArrayRecord(int ARow, int ACol) const override;
  std::span<const std::uint8_t> GetTableRecord(int ARow, int ACol) const override;

  TReferences& References() const noexcept { return FReferences; }

 private:
  const ISheetNames& FSheets;
  TReferences& FReferences;
  const TNameRecordList& FNames;
};

}  // namespace engine::formulas
