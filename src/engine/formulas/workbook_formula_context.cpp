/*
 * Answers the formula engine's questions about sheets, sheet references and names by forwarding
 * them to the sheet directory, the reference table and the name list it was given.
 */
#include "engine/formulas/workbook_formula_context.h"

#include "base/exception.h"
#include "engine/formulas/identifier_chars.h"

namespace engine::formulas {

// This is a linear scan that returns the first sheet whose upper-cased name matches, or -1.
int TWorkbookFormulaContext::FindSheet(std::u16string_view AName) const {
  const std::u16string wanted = UpperCaseName(AName);
  for (int i = 0; i < FSheets.SheetCount(); ++i)
    if (UpperCaseName(FSheets.SheetName(i)) == wanted) return i;
  return -1;
}

int TWorkbookFormulaContext::AddExternSheet(int AFirstSheet, int ALastSheet) {
  // The current sheet count is passed so that a newly created self-reference SUPBOOK records it.
  return FReferences.AddSheet(FSheets.SheetCount(), AFirstSheet, ALastSheet);
}

std::u16string TWorkbookFormulaContext::GetSheetName(int ASheetRef) const {
  return FReferences.GetSheetName(ASheetRef, FSheets);
}

// ANameIndex is 1-based, while the name list is 0-based.
std::u16string TWorkbookFormulaContext::GetName(int ANameIndex) const {
  if (ANameIndex < 1 || ANameIndex > FNames.Count())
    base::Raise(base::TMessage::IndexOutOfRange, {ANameIndex, "Name", 1, FNames.Count()});
  return std::u16string(FNames.Name(ANameIndex - 1));
}

std::u16string TWorkbookFormulaContext::GetExternName(int ASheetRef, int ANameIndex) const {
  return FReferences.GetExternName(ASheetRef, ANameIndex, FNames);
}

std::span<const std::uint8_t> TWorkbookFormulaContext::GetArrayRecord(int, int) const {
  return {};
}

std::span<const std::uint8_t> TWorkbookFormulaContext::GetTableRecord(int, int) const {
  return {};
}

}  // namespace engine::formulas
