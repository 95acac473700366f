// The window's workbook export: the name of the workbook saved beside the output path, and the
// export component set up as the window sets it up, making its workbooks with the engine and
// asking its questions through the window's user interface.
#pragma once

#include <memory>
#include <string>

#include "base/locale_settings.h"
#include "export/export_desktop.h"
#include "export/grid_excel_io.h"
#include "frontend/user_interface.h"
#include "grid/spread_grid.h"

namespace frontend {

// The output path with the extension of its file name replaced by ".xls" (the part after the
// last dot of the name; a name without a dot gets ".xls" appended).
std::string WorkbookPathFor(const std::string& AOutputPath);

// The export's Yes/No question and its opening of the saved file, on the user interface.
class TInterfaceExportDesktop : public gridexport::TExportDesktop {
 public:
  explicit TInterfaceExportDesktop(TUserInterface& AUserInterface)
      : FUserInterface(AUserInterface) {}
  bool Confirm(const std::string& AText) override { return FUserInterface.Confirm(AText); }
  void OpenDocument(const std::string& AFileName) override {
    FUserInterface.OpenDocument(AFileName);
  }

 private:
  TUserInterface& FUserInterface;
};

// An export component bound to AGrid with the window's settings, whose workbooks are the
// engine's, typing texts with ALocale. AGrid and ADesktop are not owned and must outlive it.
std::unique_ptr<gridexport::TGridExcelIO> MakeWindowExporter(
    grid::TSpreadGrid& AGrid, gridexport::TExportDesktop& ADesktop,
    const base::TXlsLocaleSettings& ALocale);

}  // namespace frontend
