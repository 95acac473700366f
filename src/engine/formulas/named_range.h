// TXlsNamedRange: a defined name as the facade describes it.
#pragma once

#include <cstdint>
#include <string>

namespace engine::formulas {

struct TXlsNamedRange {
  std::u16string Name;
  // A formula beginning with "=", for example "=$A$1:$IV$1".
  std::u16string RangeFormula;
  // The NAME record's option flags; 0x0020 marks a built-in name.
  std::uint32_t OptionFlags = 0;
  // The sheet the name belongs to: 1-based at the facade (0 for a global name), 0-based inside
  // the engine (-1 for a global name).
  std::int32_t NameSheetIndex = 0;
};

}  // namespace engine::formulas
