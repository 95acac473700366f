/*
 * Runs one export: the overwrite mode decides whether an existing file is asked about, replaced by
 * a new workbook or opened to take the grid; the grid is then transferred onto the active sheet
 * and the workbook saved. Two scope guards tie the workbook's closing and the old file's set-aside
 * to the end of XLSExport, so on any exception the old file is moved back before the workbook is
 * closed. Zoom and the reading settings are only stored.
 */
#include "export/grid_excel_io.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/exception.h"
#include "export/export_axes.h"
#include "export/file_set_aside.h"
#include "export/sheet_name_match.h"
#include "export/sheet_transfer.h"

namespace gridexport {

namespace {

constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 400;
constexpr int kLastSheetRow = 65536;
constexpr int kLastSheetCol = 256;

bool FileExists(const std::string& AFileName) {
  std::error_code error;
  return std::filesystem::exists(AFileName, error);
}

// Closes and frees the workbook however the export ends; errors of the closing are ignored so
// that they never hide the export's own.
class TWorkbookCloser {
 public:
  explicit TWorkbookCloser(engine::facade::TExcelFile& AWorkbook) : FWorkbook(AWorkbook) {}
  ~TWorkbookCloser() {
    try {
      FWorkbook.CloseFile();
    } catch (...) {
    }
    try {
      FWorkbook.Disconnect();
    } catch (...) {
    }
  }
  TWorkbookCloser(const TWorkbookCloser&) = delete;
  TWorkbookCloser& operator=(const TWorkbookCloser&) = delete;

 private:
  engine::facade::TExcelFile& FWorkbook;
};

}  // namespace

TGridExcelIO::TGridExcelIO(TWorkbookMaker AWorkbookMaker, TExportDesktop* ADesktop)
    : FWorkbookMaker(std::move(AWorkbookMaker)), FDesktop(ADesktop) {}

void TGridExcelIO::SetZoom(int AValue) noexcept {
  // Out-of-range values are pinned, so 5 becomes 10 and 500 becomes 400.
  FZoom = std::clamp(AValue, kMinZoom, kMaxZoom);
}

bool TGridExcelIO::XLSExport(const std::string& AFileName, const std::u16string& ASheetName,
                             int ASheetPos, int ASelectSheet, TInsertInSheet AInsertInSheet) {
  if (FGrid == nullptr) base::Raise(base::TMessage::NoGridAssigned);
  if (!FWorkbookMaker) base::Raise(base::TMessage::NoWorkbookMaker);

  // An existing file to be replaced is not opened; it stays in place until the new one is
  // saved, so that an export that fails keeps it.
  bool replace = false;
  // omNever leaves replace false, so an existing file is opened and written into. omAlways
  // replaces an existing file without asking. omWarn returns false, before any workbook is made,
  // when the answer is No or there is no desktop to ask.
  switch (FOptions.ExportOverwrite) {
    case TOverwriteMode::omAlways:
      replace = FileExists(AFileName);
      break;
    case TOverwriteMode::omWarn:
      if (FileExists(AFileName)) {
        const std::string question = base::FormatText(FOptions.ExportOverwriteMessage, {AFileName});
        if (FDesktop == nullptr || !FDesktop->Confirm(question)) return false;
        replace = true;
      }
      break;
    case TOverwriteMode::omNever:
      break;
  }

  // A maker that hands back null is raised with the same message as a missing maker.
  std::unique_ptr<engine::facade::TExcelFile> workbook = FWorkbookMaker();
  if (!workbook) base::Raise(base::TMessage::NoWorkbookMaker);
  // Declared before the set-aside below, so it is destroyed after it: on failure the old file is
  // put back first and the workbook closed afterwards.
  TWorkbookCloser closer(*workbook);
  workbook->Connect();
  // Existence is tested again here; with replace set, or with no file present, a fresh one-sheet
  // workbook is started instead of opening the file.
  if (!replace && FileExists(AFileName))
    ChooseSheetInFile(*workbook, AFileName, ASheetName, ASheetPos, AInsertInSheet);
  else
    workbook->NewFile(1);

  const TExportAxes axes =
      TExportAxes::Of(*FGrid, FGridStartRow, FGridStartCol, FXlsStartRow, FXlsStartCol,
                      FOptions.ExportHiddenRows, FOptions.ExportHiddenColumns);
  TransferSheet({*this, *workbook, *FGrid, axes, 1, 1});

  // Renaming comes after the transfer, and an empty name keeps the name of the new or chosen
  // sheet.
  if (!ASheetName.empty()) workbook->SetActiveSheetName(ASheetName);
  workbook->SelectSheet(ASelectSheet);
  // The old file makes room for the save and comes back when the save fails; one that may not
  // be moved stays, and the save refuses to overwrite it.
  TFileSetAside old(AFileName);
  workbook->Save(true, AFileName, {}, {}, nullptr);
  old.Discard();
  if (FOptions.ExportShowInExcel && FDesktop != nullptr) FDesktop->OpenDocument(AFileName);
  return true;
}

void TGridExcelIO::ChooseSheetInFile(engine::facade::TExcelFile& AWorkbook,
                                     const std::string& AFileName, const std::u16string& ASheetName,
                                     int ASheetPos, TInsertInSheet AInsertInSheet) {
  AWorkbook.OpenFile(AFileName);
  // Sheets are 1-based; the first whose name matches becomes the target and gets room made in it
  // as AInsertInSheet asks.
  const int sheetCount = AWorkbook.SheetCount();
  for (int sheet = 1; sheet <= sheetCount; ++sheet) {
    AWorkbook.SetActiveSheet(sheet);
    if (SameSheetName(AWorkbook.ActiveSheetName(), ASheetName)) {
      InsertSpace(AWorkbook, AInsertInSheet);
      return;
    }
  }
  // A position outside 1..sheetCount appends: with 3 sheets, ASheetPos -1, 0 or 5 gives 4, while 2
  // gives 2.
  const int position = ASheetPos > 0 && ASheetPos <= sheetCount ? ASheetPos : sheetCount + 1;
  AWorkbook.InsertAndCopySheets(-1, position, 1);
  AWorkbook.SetActiveSheet(position);
}

// Makes room for the grid in a sheet that already has content, as AInsertInSheet asks.
void TGridExcelIO::InsertSpace(engine::facade::TExcelFile& AWorkbook,
                               TInsertInSheet AInsertInSheet) {
  const TExportAxes axes =
      TExportAxes::Of(*FGrid, FGridStartRow, FGridStartCol, FXlsStartRow, FXlsStartCol,
                      FOptions.ExportHiddenRows, FOptions.ExportHiddenColumns);
  const int rows = static_cast<int>(axes.Rows.size());
  const int cols = static_cast<int>(axes.Cols.size());
  // Clear empties the sheet, OverwriteCells writes over what is there, and the Insert cases insert
  // at the start row or column as many rows or columns as are exported.
  switch (AInsertInSheet) {
    case TInsertInSheet::InsertInSheet_Clear:
      AWorkbook.ClearSheet();
      break;
    case TInsertInSheet::InsertInSheet_OverwriteCells:
      break;
    case TInsertInSheet::InsertInSheet_InsertRows:
      if (rows > 0)
        AWorkbook.InsertAndCopyRows(kLastSheetRow, kLastSheetRow, FXlsStartRow, rows, true);
      break;
    case TInsertInSheet::InsertInSheet_InsertRowsExceptFirstAndSecond:
      // The count is rows - 2, placed one below the start row: 10 exported rows from sheet row 1
      // insert 8 at row 2, and 2 or fewer rows insert nothing.
      if (rows - 2 > 0)
        AWorkbook.InsertAndCopyRows(kLastSheetRow, kLastSheetRow, FXlsStartRow + 1, rows - 2, true);
      break;
    case TInsertInSheet::InsertInSheet_InsertCols:
      if (cols > 0)
        AWorkbook.InsertAndCopyCols(kLastSheetCol, kLastSheetCol, FXlsStartCol, cols, true);
      break;
    case TInsertInSheet::InsertInSheet_InsertColsExceptFirstAndSecond:
      if (cols - 2 > 0)
        AWorkbook.InsertAndCopyCols(kLastSheetCol, kLastSheetCol, FXlsStartCol + 1, cols - 2, true);
      break;
  }
}

// Every option is reset to its default before omAlways is set, so options set earlier are lost;
// grid starts of 0 stay 0, since only negative values become 1.
void UseWindowSettings(TGridExcelIO& AExporter, grid::TSpreadGrid& AGrid) {
  AExporter.SetGrid(&AGrid);
  AExporter.Options() = TGridIOOptions{};
  AExporter.Options().ExportOverwrite = TOverwriteMode::omAlways;
  AExporter.SetUseUnicode(false);
  AExporter.SetGridStartRow(0);
  AExporter.SetGridStartCol(0);
  AExporter.SetXlsStartRow(1);
  AExporter.SetXlsStartCol(1);
  AExporter.SetDateFormat({});
  AExporter.SetTimeFormat({});
}

}  // namespace gridexport
