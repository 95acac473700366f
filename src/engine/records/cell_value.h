// TXlsCellValue: a cell's value with its format, as cells are set and read.
#pragma once

#include <cstdint>

#include "base/variant.h"

namespace engine::records {

struct TXlsCellValue {
  base::TVariant Value;
  // The XF of the cell; -1 means "no format given" when writing and "no cell" when reading.
  std::int32_t XF = -1;
  bool IsFormula = false;
};

}  // namespace engine::records
