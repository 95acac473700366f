// The grid model at the size of a large export: 65,535 rows x 20 columns of census-like texts
// filled row by row and read back cell by cell, the same read from a CSV file's bytes, and a
// full 65,536 x 256 grid. Every allocation is counted, so the benchmarks report the bytes the
// grid holds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "counting_allocator.h"
#include "frontend/csv_reader.h"
#include "grid/spread_grid.h"

namespace {

// A census sheet: a name per row, geography codes, many repeated markers and counts.
std::vector<std::string> RowTexts(int ARow, int ACols) {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(ACols));
  for (int col = 0; col < ACols; ++col) {
    if (col == 0)
      texts.push_back("Census Tract " + std::to_string(ARow) + ", Maricopa County, Arizona");
    else if (col == 1)
      texts.push_back("140");
    else if (col == 2)
      texts.push_back("04013" + std::to_string(100000 + ARow));
    else if (col % 5 == 0)
      texts.push_back("(X)");
    else
      texts.push_back(std::to_string(ARow * 31 + col));
  }
  return texts;
}

void FillAndReadBack(benchmark::State& AState, int ARows, int ACols) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(256);
  for (int row = 0; row < 256; ++row) rows.push_back(RowTexts(row, ACols));
  for (auto _ : AState) {
    std::int64_t before = bench::BytesInUse();
    grid::TSpreadGrid grid(ACols, 1);
    for (int row = 0; row < ARows; ++row) {
      const auto& texts = rows[static_cast<std::size_t>(row % 256)];
      for (int col = 0; col < ACols; ++col)
        grid.SetCells(col, row, texts[static_cast<std::size_t>(col)]);
    }
    grid.SetRowCount(ARows);
    std::int64_t held = bench::BytesInUse() - before;
    std::size_t characters = 0;
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col) characters += grid.Cells(col, row).size();
    benchmark::DoNotOptimize(characters);
    AState.counters["MiB_held"] = static_cast<double>(held) / (1024.0 * 1024.0);
    AState.counters["bytes_per_cell"] =
        static_cast<double>(held) / (static_cast<double>(ARows) * ACols);
  }
}

void CensusExport(benchmark::State& AState) {
  FillAndReadBack(AState, 65535, 20);
}
BENCHMARK(CensusExport)->Unit(benchmark::kMillisecond);

void FullSheet(benchmark::State& AState) {
  FillAndReadBack(AState, 65536, 256);
}
BENCHMARK(FullSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

// The CSV text of the census sheet, names quoted for their commas.
std::string CensusCsv() {
  std::string csv;
  for (int row = 0; row < 65535; ++row) {
    std::vector<std::string> texts = RowTexts(row, 20);
    for (std::size_t col = 0; col < texts.size(); ++col) {
      if (col > 0) csv += ',';
      csv += col == 0 ? '"' + texts[col] + '"' : texts[col];
    }
    csv += "\r\n";
  }
  return csv;
}

void CensusCsvRead(benchmark::State& AState) {
  const std::string csv = CensusCsv();
  for (auto _ : AState) {
    std::int64_t before = bench::BytesInUse();
    grid::TSpreadGrid grid = frontend::ReadCsvGrid(csv);
    std::int64_t held = bench::BytesInUse() - before;
    benchmark::DoNotOptimize(grid.RowCount());
    AState.counters["MiB_held"] = static_cast<double>(held) / (1024.0 * 1024.0);
    AState.counters["csv_MiB"] = static_cast<double>(csv.size()) / (1024.0 * 1024.0);
  }
}
BENCHMARK(CensusCsvRead)->Unit(benchmark::kMillisecond);

}  // namespace
