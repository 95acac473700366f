// Fuzz target: any bytes read as a CSV file into the grid. Invariant: reading either raises the
// system's own exception or fills the grid so that no text lies outside its counts, and the
// grid written back as CSV (every field quoted) reads back to the same cells and counts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/exception.h"
#include "frontend/csv_reader.h"

namespace {

std::string QuotedCsv(const grid::TSpreadGrid& AGrid) {
  std::string csv;
  for (int row = 0; row < AGrid.RowCount(); ++row) {
    for (int col = 0; col < AGrid.ColCount(); ++col) {
      if (col > 0) csv += ',';
      csv += '"';
      for (char c : AGrid.Cells(col, row))
        csv += c == '"' ? std::string("\"\"") : std::string(1, c);
      csv += '"';
    }
    csv += "\r\n";
  }
  return csv;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  std::string_view bytes(reinterpret_cast<const char*>(AData), ASize);
  grid::TSpreadGrid grid;
  try {
    grid = frontend::ReadCsvGrid(bytes);
  } catch (const base::Exception&) {
    return 0;
  }
  for (int row = 0; row <= grid.RowCount(); ++row)
    if (!grid.Cells(grid.ColCount(), row).empty()) std::abort();
  for (int col = 0; col <= grid.ColCount(); ++col)
    if (!grid.Cells(col, grid.RowCount()).empty()) std::abort();

  grid::TSpreadGrid again = frontend::ReadCsvGrid(QuotedCsv(grid));
  if (again.RowCount() != grid.RowCount() || again.ColCount() != grid.ColCount()) std::abort();
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col)
      if (again.Cells(col, row) != grid.Cells(col, row)) std::abort();
  return 0;
}
