// A workbook as the formula records see it: a sheet directory, the real sheet reference table
// and name list, and the context that encodes and decodes formulas over them.
#pragma once

#include <string>
#include <vector>

#include "base/utf.h"
#include "engine/formulas/formula_decoder.h"
#include "engine/formulas/name_records.h"
#include "engine/formulas/references.h"
#include "engine/formulas/workbook_formula_context.h"

namespace formula_tests {

class TSheetDirectory final : public engine::formulas::ISheetNames {
 public:
  std::vector<std::u16string> Names;

  int SheetCount() const override { return static_cast<int>(Names.size()); }
  std::u16string SheetName(int ASheet) const override {
    return ASheet >= 0 && ASheet < SheetCount() ? Names[static_cast<std::size_t>(ASheet)]
                                                : std::u16string();
  }
};

struct TWorkbookFixture {
  explicit TWorkbookFixture(std::vector<std::u16string> ASheets = {u"Sheet1", u"Sheet2",
                                                                   u"Sheet3"}) {
    Sheets.Names = std::move(ASheets);
  }

  // The text of tokens as the decoder gives it.
  std::string Text(std::span<const std::uint8_t> ATokens) const {
    std::vector<std::uint8_t> counted = {static_cast<std::uint8_t>(ATokens.size()),
                                         static_cast<std::uint8_t>(ATokens.size() >> 8)};
    counted.insert(counted.end(), ATokens.begin(), ATokens.end());
    return base::Utf16ToUtf8(engine::formulas::DecodeFormula(counted, 2, Context));
  }

  TSheetDirectory Sheets;
  engine::formulas::TReferences References;
  engine::formulas::TNameRecordList Names;
  engine::formulas::TWorkbookFormulaContext Context{Sheets, References, Names};
};

}  // namespace formula_tests
