// Exports under load, through the export component and the engine's workbook into a file, as
// the window's Create XLS does:
//   xls_load full-sheet FOLDER        a full 65,536 x 256 grid of numbers and short texts
//   xls_load distinct-strings FOLDER  65,536 x 16 texts, every one different (1,048,576
//                                     shared strings); every string is then read back with
//                                     python3-xlrd
// Prints the export's wall and CPU time, the process's memory before the export and at its
// peak, and the file's size. Exit: 0 passed, 1 failed, 77 the independent reader is missing.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "engine/facade/xls_file.h"
#include "export/grid_excel_io.h"
#include "grid/spread_grid.h"

namespace {

constexpr int kRows = 65536;

// A field of /proc/self/status in MiB (VmRSS: now, VmHWM: the peak so far).
double StatusMiB(const std::string& AField) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(AField + ":", 0) == 0) return std::stod(line.substr(AField.size() + 1)) / 1024.0;
  return -1;
}

double CpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Numbers (whole and with two decimals), a few hundred short texts and a repeated marker.
std::string MixedText(int ARow, int ACol) {
  switch (ACol % 4) {
    case 0:
      return "Tract " + std::to_string((ARow * 7 + ACol) % 500);
    case 1:
      return std::to_string(ARow * 256 + ACol);
    case 2:
      return std::to_string(ARow % 1000) + "." + std::to_string(10 + ACol % 90);
    default:
      return "(X)";
  }
}

// Unique in the grid, and text however it is typed.
std::string DistinctText(int ARow, int ACol) {
  return "s" + std::to_string(ARow) + "_" + std::to_string(ACol);
}

grid::TSpreadGrid Fill(int ACols, const std::function<std::string(int, int)>& AText) {
  grid::TSpreadGrid grid(ACols, kRows);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < ACols; ++col) grid.SetCells(col, row, AText(row, col));
  return grid;
}

void Export(grid::TSpreadGrid& AGrid, const std::string& AFile) {
  gridexport::TGridExcelIO exporter([] {
    return std::make_unique<engine::facade::TXLSFile>(nullptr, false, base::TXlsLocaleSettings{});
  });
  gridexport::UseWindowSettings(exporter, AGrid);
  const double memoryBefore = StatusMiB("VmRSS");
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  exporter.XLSExport(AFile);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("export: %.2f s wall, %.2f s CPU\n", seconds, CpuSeconds() - cpuBefore);
  std::printf("memory: %.0f MiB with the grid filled, %.0f MiB at the peak\n", memoryBefore,
              StatusMiB("VmHWM"));
  std::printf("file: %.1f MiB\n",
              static_cast<double>(std::filesystem::file_size(AFile)) / (1024.0 * 1024.0));
}

// The engine reads the file back: the cells in the grid's corners hold their texts.
bool CornersReadBack(const grid::TSpreadGrid& AGrid, const std::string& AFile) {
  engine::facade::TXLSFile book(nullptr, false, base::TXlsLocaleSettings{});
  book.Connect();
  book.OpenFile(AFile);
  bool same = true;
  for (int row : {0, kRows - 1})
    for (int col : {0, 1, 2, 3, AGrid.ColCount() - 1}) {
      const std::string read = base::Utf16ToUtf8(book.GetCellValue(row + 1, col + 1).ToText());
      if (read != AGrid.Cells(col, row)) {
        std::printf("cell (%d, %d) reads back \"%s\" instead of \"%s\"\n", row + 1, col + 1,
                    read.c_str(), AGrid.Cells(col, row).c_str());
        same = false;
      }
    }
  return same;
}

int FullSheet(const std::filesystem::path& AFolder) {
  grid::TSpreadGrid grid = Fill(256, MixedText);
  const std::string file = (AFolder / "full_sheet.xls").string();
  Export(grid, file);
  return CornersReadBack(grid, file) ? 0 : 1;
}

int DistinctStrings(const std::filesystem::path& AFolder) {
  constexpr int kCols = 16;
  const std::string file = (AFolder / "distinct_strings.xls").string();
  {
    grid::TSpreadGrid grid = Fill(kCols, DistinctText);
    Export(grid, file);
  }
  const std::string command = "/usr/bin/python3 " VEXA2_READ_STRINGS_SCRIPT " " + file + " " +
                              std::to_string(kRows) + " " + std::to_string(kCols);
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  std::printf("python3-xlrd: %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xls_load full-sheet|distinct-strings FOLDER\n");
    return 2;
  }
  const std::string what = argv[1];
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  try {
    if (what == "full-sheet") return FullSheet(folder);
    if (what == "distinct-strings") return DistinctStrings(folder);
  } catch (const base::Exception& error) {
    std::printf("failed: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "unknown load \"%s\"\n", what.c_str());
  return 2;
}
