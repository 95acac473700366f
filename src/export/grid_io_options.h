// The switches of the grid export component, with their defaults after construction.
#pragma once

#include <cstdint>
#include <string>

#include "base/messages.h"

namespace gridexport {

// What XLSExport does with a file that exists already.
enum class TOverwriteMode : std::uint8_t { omNever, omAlways, omWarn };

// How the grid goes into a sheet of an existing file that has a sheet of the asked name.
enum class TInsertInSheet : std::uint8_t {
  InsertInSheet_Clear,
  InsertInSheet_OverwriteCells,
  InsertInSheet_InsertRows,
  InsertInSheet_InsertCols,
  InsertInSheet_InsertRowsExceptFirstAndSecond,
  InsertInSheet_InsertColsExceptFirstAndSecond,
};

struct TGridIOOptions {
  TOverwriteMode ExportOverwrite = TOverwriteMode::omNever;
  // The Yes/No question of omWarn; %s stands for the file name.
  std::string ExportOverwriteMessage{base::MessageFormat(base::TMessage::ExportOverwriteQuestion)};
  bool ExportShowInExcel = false;
  bool ExportFormulas = true;
  bool ExportCellFormats = true;
  bool ExportCellProperties = true;
  bool ExportHTMLTags = true;
  bool ExportRawRTF = false;
  bool ExportWordWrapped = false;
  bool ExportReadonlyCellsAsLocked = false;
  bool ExportHardBorders = false;
  bool ExportImages = true;  // the grid model holds no pictures: nothing to export
  bool UseExcelStandardColorPalette = true;
  bool ExportCellSizes = true;
  bool ExportCellMargins = false;
  bool ExportHiddenColumns = false;
  bool ExportHiddenRows = false;
  bool ExportShowGridLines = true;
  bool ExportPrintOptions = true;
  bool ExportSummaryRowsBelowDetail = false;
};

}  // namespace gridexport
