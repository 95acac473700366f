/*
 * Hands out workbooks: each GetWorkbook call builds a new TXLSFile bound to this adapter.
 */
#include "engine/facade/excel_adapter.h"

#include "engine/facade/xls_file.h"

namespace engine::facade {

std::unique_ptr<TExcelFile> TXLSAdapter::GetWorkbook() {
  return std::make_unique<TXLSFile>(this, FAllowOverwritingFiles);
}

}  // namespace engine::facade
