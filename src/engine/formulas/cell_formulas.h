// Formula cells of a worksheet: storing a formula text in a cell of its cell list as a FORMULA
// record, and reading a formula cell back as text. A small layer over TCellList, which knows
// nothing of formulas; the sheet hands over its cell list, the context its formulas are encoded
// and decoded against, and the workbook's sheet references.
#pragma once

#include <string>

#include "base/variant.h"
#include "engine/formulas/formula_context.h"
#include "engine/records/cell_list.h"

namespace engine::formulas {

class TCellFormulas {
 public:
  // None of the three is owned. AReferences moves the 3-D references of the stored formulas
  // when rows, columns or sheets change.
  TCellFormulas(records::TCellList& ACells, IFormulaContext& AContext,
                ISheetReferences* AReferences) noexcept
      : FCells(ACells), FContext(AContext), FReferences(AReferences) {}

  // AssignFormulaX with no cached value in a workbook of the 1900 date system.
  void SetFormula(int ARow, int ACol, const std::u16string& AFormula) {
    AssignFormulaX(ARow, ACol, AFormula, {}, false);
  }
  // Puts the formula AFormula with the cached result AValue into the cell (0-based). The cell
  // keeps its format, or takes the default of its place (the row's, the column's, or 15). An
  // empty text removes the cell. Raises "Invalid Row (%d)" or "Invalid Column (%d)" first, then
  // the encoder's message for a formula it refuses; a failing call changes nothing.
  void AssignFormulaX(int ARow, int ACol, const std::u16string& AFormula,
                      const base::TVariant& AValue, bool AOptions1904);
  // The text of the formula in the cell, beginning with "="; empty when the cell holds no
  // formula. A token the decoder does not know raises its message.
  std::u16string GetFormula(int ARow, int ACol) const;

 private:
  records::TCellList& FCells;
  IFormulaContext& FContext;
  ISheetReferences* FReferences;
};

}  // namespace engine::formulas
