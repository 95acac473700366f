// The export's own cost per cell: a 65,535 x 20 grid of census-like texts transferred through
// XLSExport into a workbook that takes every cell and keeps nothing, so the figure is the
// component's work (format start, font, fill, borders, text, events) without the engine's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "export/fake_workbook.h"
#include "export/grid_excel_io.h"
#include "grid/spread_grid.h"

namespace {

constexpr int kRows = 65535;
constexpr int kCols = 20;

// A workbook for which every format lookup finds nothing (-1) and every format list entry is the
// template's default; cell texts are only counted, and row heights, column widths and outline
// levels are dropped.
class TDiscardingWorkbook final : public export_testing::TRecordingWorkbook {
 public:
  using TRecordingWorkbook::TRecordingWorkbook;

  // Sum of the UTF-16 lengths of all texts passed to SetCellString.
  std::size_t Characters = 0;

  int GetCellFormat(int, int) override { return -1; }
  int GetRowFormat(int) override { return -1; }
  int GetColumnFormat(int) override { return -1; }
  engine::records::TTabrixFormat GetFormatList(int) override { return FDefault; }
  void SetCellString(int, int, const std::u16string& Text, const engine::records::TTabrixFormat&,
                     const std::u16string&, const std::u16string&) override {
    Characters += Text.size();
  }
  void SetRowHeight(int, int) override {}
  void SetColumnWidth(int, int) override {}
  void SetRowOutlineLevel(int, int, int) override {}

 private:
  engine::records::TTabrixFormat FDefault = export_testing::TemplateDefaultFormat();
};

grid::TSpreadGrid CensusGrid() {
  grid::TSpreadGrid grid(kCols, kRows);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      // Column 0 holds a tract name, columns 4, 8, 12 and 16 hold "(X)", and the rest hold row *
      // 31 + col; row 2, column 3 gets "65".
      if (col == 0)
        grid.SetCells(col, row, "Census Tract " + std::to_string(row) + ", Maricopa County");
      else if (col % 4 == 0)
        grid.SetCells(col, row, "(X)");
      else
        grid.SetCells(col, row, std::to_string(row * 31 + col));
    }
  return grid;
}

void ExportCensusGrid(benchmark::State& AState) {
  grid::TSpreadGrid grid = CensusGrid();
  const std::string fileName =
      (std::filesystem::temp_directory_path() / "vexa2_export_bench.xls").string();
  export_testing::TFakeBook book;
  std::size_t characters = 0;
  // The exporter is given a factory for its workbook; every workbook the factory makes records
  // into the same TFakeBook.
  gridexport::TGridExcelIO exporter([&] {
    auto workbook = std::make_unique<TDiscardingWorkbook>(book);
    characters = 0;
    return workbook;
  });
  // Set once, outside the timed loop.
  gridexport::UseWindowSettings(exporter, grid);
  for (auto _ : AState) {
    benchmark::DoNotOptimize(exporter.XLSExport(fileName));
    // Cleared after each export, so the recorded calls do not pile up over the iterations.
    book.Calls.clear();
  }
  std::filesystem::remove(fileName);
  AState.counters["cells"] = static_cast<double>(kRows) * kCols;
  // With both flags the counter is the time per cell: 1,310,700 cells in 0.5 s per iteration come
  // out as about 3.8e-7 s, which is 381 ns.
  AState.counters["ns_per_cell"] = benchmark::Counter(
      static_cast<double>(kRows) * kCols,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(characters);
}

// What the export reads from the grid alone (each cell's text and style), for comparison.
void ReadCensusGrid(benchmark::State& AState) {
  grid::TSpreadGrid grid = CensusGrid();
  for (auto _ : AState) {
    std::size_t characters = 0;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        characters += grid.Cells(col, row).size();
        // Passing the style's address keeps the lookup from being optimised away, although its
        // value is never used.
        benchmark::DoNotOptimize(&grid.CellStyle(col, row));
      }
    benchmark::DoNotOptimize(characters);
  }
  AState.counters["ns_per_cell"] = benchmark::Counter(
      static_cast<double>(kRows) * kCols,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Each benchmark repeats for at least two seconds.
BENCHMARK(ExportCensusGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ReadCensusGrid)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
