/*
 * Derives where the workbook is saved from the output path, and builds the window's export
 * component. The component makes engine workbooks through a factory lambda that holds its own copy
 * of the locale settings.
 */
#include "frontend/workbook_export.h"

#include "engine/facade/xls_file.h"

namespace frontend {

std::string WorkbookPathFor(const std::string& AOutputPath) {
  const std::size_t nameStart = AOutputPath.rfind('/') + 1;  // npos + 1 is 0
  const std::size_t dot = AOutputPath.rfind('.');
  // For "/out/a.b/items" the last dot (at 6) lies before the name start (9), so the result is
  // "/out/a.b/items.xls"; "/out/items.dbf" becomes "/out/items.xls".
  const std::size_t end = dot != std::string::npos && dot >= nameStart ? dot : AOutputPath.size();
  return AOutputPath.substr(0, end) + ".xls";
}

std::unique_ptr<gridexport::TGridExcelIO> MakeWindowExporter(
    grid::TSpreadGrid& AGrid, gridexport::TExportDesktop& ADesktop,
    const base::TXlsLocaleSettings& ALocale) {
  auto exporter = std::make_unique<gridexport::TGridExcelIO>(
      [ALocale]() -> std::unique_ptr<engine::facade::TExcelFile> {
        return std::make_unique<engine::facade::TXLSFile>(nullptr, false, ALocale);
      },
      &ADesktop);
  gridexport::UseWindowSettings(*exporter, AGrid);
  return exporter;
}

}  // namespace frontend
