// TGridExcelIO: the component that writes a grid as a worksheet of an Excel 97-2003 workbook.
// XLSExport decides what happens to an existing file, gets a workbook from the maker it was
// given, chooses or creates the target sheet, transfers the grid's layout and cells onto it and
// saves the file; the workbook is always closed and freed, also after an error.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/facade/excel_file.h"
#include "engine/records/tabrix_format.h"
#include "export/export_desktop.h"
#include "export/grid_io_options.h"
#include "grid/spread_grid.h"

namespace gridexport {

class TGridExcelIO;

// Events, each called only when assigned. Grid column and row are 0-based, sheet column and
// row 1-based.
using TOnCellFormatEvent =
    std::function<void(TGridExcelIO& Sender, int GridCol, int GridRow, int XlsCol, int XlsRow,
                       engine::records::TTabrixFormat& Format)>;
// Plain: write the cell's text as it is, without typing it into a number or a date.
using TOnExportColumnFormatEvent = std::function<void(
    TGridExcelIO& Sender, int GridCol, int GridRow, int XlsCol, int XlsRow, bool& Plain)>;
using TOnGetCellFormulaEvent =
    std::function<void(TGridExcelIO& Sender, int GridCol, int GridRow, std::u16string& Formula)>;
// After every cell: the sheet's number and the number of sheets, the current row and the last
// row, both counted from the first exported row.
using TOnProgressEvent =
    std::function<void(TGridExcelIO& Sender, int SheetNum, int SheetTotal, int Row, int LastRow)>;

class TGridExcelIO {
 public:
  // Makes the workbook object of one export (the engine's workbook; tests give their own).
  using TWorkbookMaker = std::function<std::unique_ptr<engine::facade::TExcelFile>()>;

  // ADesktop is not owned and may be null: omWarn then takes an existing file as declined,
  // and ExportShowInExcel opens nothing.
  explicit TGridExcelIO(TWorkbookMaker AWorkbookMaker, TExportDesktop* ADesktop = nullptr);

  // The grid to export; not owned.
  grid::TSpreadGrid* Grid() const noexcept { return FGrid; }
  void SetGrid(grid::TSpreadGrid* AGrid) noexcept { FGrid = AGrid; }

  TGridIOOptions& Options() noexcept { return FOptions; }
  const TGridIOOptions& Options() const noexcept { return FOptions; }

  // The grid holds its texts in Unicode, so both ways of reading a cell give the same text.
  bool UseUnicode() const noexcept { return FUseUnicode; }
  void SetUseUnicode(bool AValue) noexcept { FUseUnicode = AValue; }

  // First grid row and column exported (0-based): a negative value becomes 1, zero stays.
  int GridStartRow() const noexcept { return FGridStartRow; }
  int GridStartCol() const noexcept { return FGridStartCol; }
  void SetGridStartRow(int AValue) noexcept { FGridStartRow = AValue < 0 ? 1 : AValue; }
  void SetGridStartCol(int AValue) noexcept { FGridStartCol = AValue < 0 ? 1 : AValue; }
  // Sheet row and column (1-based) that receive them: zero or less becomes 1.
  int XlsStartRow() const noexcept { return FXlsStartRow; }
  int XlsStartCol() const noexcept { return FXlsStartCol; }
  void SetXlsStartRow(int AValue) noexcept { FXlsStartRow = AValue <= 0 ? 1 : AValue; }
  void SetXlsStartCol(int AValue) noexcept { FXlsStartCol = AValue <= 0 ? 1 : AValue; }

  // Passed to the workbook when cell texts are typed.
  const std::u16string& DateFormat() const noexcept { return FDateFormat; }
  const std::u16string& TimeFormat() const noexcept { return FTimeFormat; }
  void SetDateFormat(std::u16string AValue) { FDateFormat = std::move(AValue); }
  void SetTimeFormat(std::u16string AValue) { FTimeFormat = std::move(AValue); }

  // Settings for reading workbooks into a grid; the export does not use them.
  bool AutoResizeGrid() const noexcept { return FAutoResizeGrid; }
  void SetAutoResizeGrid(bool AValue) noexcept { FAutoResizeGrid = AValue; }
  bool ZoomSaved() const noexcept { return FZoomSaved; }
  void SetZoomSaved(bool AValue) noexcept { FZoomSaved = AValue; }
  int Zoom() const noexcept { return FZoom; }
  void SetZoom(int AValue) noexcept;  // clamped to 10..400

  static constexpr const char* Version() noexcept { return "1.0"; }

  TOnCellFormatEvent OnCellFormat;
  TOnExportColumnFormatEvent OnExportColumnFormat;
  TOnGetCellFormulaEvent OnGetCellFormula;
  TOnProgressEvent OnProgress;

  // Writes the grid into AFileName: True when the file was written, False when the user
  // declined to replace it. ASheetName names the target sheet (empty: the new or template
  // sheet keeps its name), ASheetPos places a new sheet in an existing file, ASelectSheet is
  // the sheet selected in the saved file. Other failures are raised; an existing file stays
  // as it was until the new one is complete, also when the export fails (a file the system
  // does not let us replace gives the workbook's "Can't write to file" refusal).
  bool XLSExport(const std::string& AFileName, const std::u16string& ASheetName = {},
                 int ASheetPos = -1, int ASelectSheet = 1,
                 TInsertInSheet AInsertInSheet = TInsertInSheet::InsertInSheet_Clear);

 private:
  // Opens the existing file and makes the sheet named ASheetName (or a new one) active.
  void ChooseSheetInFile(engine::facade::TExcelFile& AWorkbook, const std::string& AFileName,
                         const std::u16string& ASheetName, int ASheetPos,
                         TInsertInSheet AInsertInSheet);
  void InsertSpace(engine::facade::TExcelFile& AWorkbook, TInsertInSheet AInsertInSheet);

  TWorkbookMaker FWorkbookMaker;
  TExportDesktop* FDesktop;            // not owned
  grid::TSpreadGrid* FGrid = nullptr;  // not owned
  TGridIOOptions FOptions;
  bool FUseUnicode = false;
  int FGridStartRow = 1;
  int FGridStartCol = 1;
  int FXlsStartRow = 1;
  int FXlsStartCol = 1;
  std::u16string FDateFormat;
  std::u16string FTimeFormat;
  bool FAutoResizeGrid = true;
  bool FZoomSaved = true;
  int FZoom = 100;
};

// The settings the main window gives its export component: its results grid from row and
// column 0 into cell A1 onwards, an existing file replaced without a question, texts typed
// with the locale's own date and time formats.
void UseWindowSettings(TGridExcelIO& AExporter, grid::TSpreadGrid& AGrid);

}  // namespace gridexport
