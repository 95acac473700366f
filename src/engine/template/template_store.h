// TXlsBaseTemplateStore: a source of stored workbook files by name, which an adapter may give
// its workbook objects so that opening a file takes the stored bytes instead of reading the
// file. New workbooks never come from a store: they come from the built-in empty workbook.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::tmpl {

class TXlsBaseTemplateStore {
 public:
  virtual ~TXlsBaseTemplateStore() = default;

  virtual std::vector<std::uint8_t> GetStoredFile(std::u16string_view AName) = 0;
  std::vector<std::uint8_t> StoredFile(std::u16string_view AName) { return GetStoredFile(AName); }
  virtual bool IsUpToDate() = 0;
  virtual void Refresh() = 0;
};

}  // namespace engine::tmpl
