// An export component set up as the main window sets it up (grid from row and column 0,
// existing files replaced), bound to a small grid and writing into a temporary folder through
// a recording workbook.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "export/grid_excel_io.h"
#include "fake_workbook.h"
#include "grid/spread_grid.h"
#include "support/temp_dir.h"

namespace export_testing {

class TRecordingDesktop : public gridexport::TExportDesktop {
 public:
  std::vector<std::string> Questions;
  std::vector<std::string> Opened;
  bool Answer = false;

  bool Confirm(const std::string& AText) override {
    Questions.push_back(AText);
    return Answer;
  }
  void OpenDocument(const std::string& AFileName) override { Opened.push_back(AFileName); }
};

class ExportFixture : public ::testing::Test {
 protected:
  ExportFixture()
      : Grid(3, 2),
        Exporter([this] { return std::make_unique<TRecordingWorkbook>(Book); }, &Desktop),
        FileName(Folder.File("items_acs_base.xls")) {
    gridexport::UseWindowSettings(Exporter, Grid);
  }

  bool Export() { return Exporter.XLSExport(FileName); }
  TFakeSheet& Sheet() { return Book.ActiveSheet(); }
  // The cell a transfer wrote at sheet row and column (1-based); fails the test when missing.
  const TFakeCell& CellAt(int ARow, int ACol) {
    const TFakeCell* cell = Sheet().Cell(ARow, ACol);
    if (cell == nullptr) throw std::runtime_error("no cell written there");
    return *cell;
  }

  testing_support::TTempDir Folder;
  TFakeBook Book;
  TRecordingDesktop Desktop;
  grid::TSpreadGrid Grid;
  gridexport::TGridExcelIO Exporter;
  std::string FileName;
};

}  // namespace export_testing
