// Adapters: the component side of the workbook interface. An adapter hands out workbook objects
// and carries what such objects share: where files are looked for, the template store opened
// files come from, the formats a save writes and whether it may replace a file.
#pragma once

#include <memory>
#include <string>

#include "engine/facade/excel_file.h"
#include "engine/template/template_store.h"

namespace engine::facade {

class TExcelAdapter {
 public:
  virtual ~TExcelAdapter() = default;

  // The folder OpenFileAndSearch looks in first.
  const std::string& BasePathToOpen() const noexcept { return FBasePathToOpen; }
  void SetBasePathToOpen(std::string AValue) { FBasePathToOpen = std::move(AValue); }

  virtual std::unique_ptr<TExcelFile> GetWorkbook() = 0;

 private:
  std::string FBasePathToOpen;
};

class TXLSAdapter final : public TExcelAdapter {
 public:
  // Not owned; whoever frees the store clears it here first.
  tmpl::TXlsBaseTemplateStore* TemplateStore() const noexcept { return FTemplateStore; }
  void SetTemplateStore(tmpl::TXlsBaseTemplateStore* AValue) noexcept { FTemplateStore = AValue; }
  TSetOfExcelSaveFormatNative SaveFormat() const noexcept { return FSaveFormat; }
  void SetSaveFormat(TSetOfExcelSaveFormatNative AValue) noexcept { FSaveFormat = AValue; }
  bool AllowOverwritingFiles() const noexcept { return FAllowOverwritingFiles; }
  void SetAllowOverwritingFiles(bool AValue) noexcept { FAllowOverwritingFiles = AValue; }

  // A new TXLSFile of this adapter, with its AllowOverwritingFiles.
  std::unique_ptr<TExcelFile> GetWorkbook() override;

 private:
  tmpl::TXlsBaseTemplateStore* FTemplateStore = nullptr;
  TSetOfExcelSaveFormatNative FSaveFormat{TExcelSaveFormatNative::snXLS};
  bool FAllowOverwritingFiles = false;
};

}  // namespace engine::facade
