/*
 * Stores formula text in a sheet's cells as FORMULA records built by the encoder, and turns those
 * records back into text with the decoder. Both directions work against the sheet's formula
 * context.
 */
#include "engine/formulas/cell_formulas.h"

#include "engine/formulas/formula_decoder.h"
#include "engine/formulas/formula_records.h"

namespace engine::formulas {

namespace {

// The tokens of a FORMULA body begin after its 16-bit token count at offset 20.
constexpr std::size_t kFormulaTokensAt = 22;

}  // namespace

void TCellFormulas::AssignFormulaX(int ARow, int ACol, const std::u16string& AFormula,
                                   const base::TVariant& AValue, bool AOptions1904) {
  records::CheckRow(ARow);
  records::CheckColumn(ACol);
  if (AFormula.empty()) {
    FCells.SetCellRecord(ARow, ACol, nullptr);
    return;
  }
  // The format is taken before the record is built, so the new FORMULA keeps the cell's format.
  // The encoder runs before SetCellRecord, so a refused formula leaves the cell untouched.
  const auto xf = static_cast<std::uint16_t>(FCells.FormatToKeep(ARow, ACol));
  auto record = TFormulaRecord::CreateFromFormula(
      AFormula, FContext, FReferences, static_cast<std::uint16_t>(ARow),
      static_cast<std::uint8_t>(ACol), xf, AValue, AOptions1904);
  FCells.SetCellRecord(ARow, ACol, std::move(record));
}

std::u16string TCellFormulas::GetFormula(int ARow, int ACol) const {
  const auto* formula = dynamic_cast<const TFormulaRecord*>(FCells.FindCell(ARow, ACol));
  if (!formula) return {};
  // Decoding starts at offset 22, past the 16-bit token count at offset 20. A cell holding any
  // other record type fails the dynamic_cast and gives empty text.
  return DecodeFormula(formula->Data(), kFormulaTokensAt, FContext);
}

}  // namespace engine::formulas
