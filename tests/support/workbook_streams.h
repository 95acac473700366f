// Helpers for tests of whole workbooks: workbook streams as lists of records that a test can
// edit, workbooks loaded from such streams or from the built-in empty workbook, and workbooks
// saved back into a stream or into a complete .xls document.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/hex.h"
#include "base/little_endian.h"
#include "container/ole2_file.h"
#include "engine/biff/record_stream.h"
#include "engine/template/empty_workbook.h"
#include "engine/workbook/workbook.h"

namespace testing_support {

struct TStreamRecord {
  std::uint16_t Id = 0;
  std::vector<std::uint8_t> Body;
};
using TRecordStream = std::vector<TStreamRecord>;

inline TStreamRecord Rec(std::uint16_t AId, std::string_view AHexBody = "") {
  return {AId, base::ParseHex(AHexBody)};
}

// The records of a workbook stream, up to its end or to zero padding.
inline TRecordStream ParseRecords(std::span<const std::uint8_t> ABytes) {
  TRecordStream records;
  std::size_t pos = 0;
  while (pos + 4 <= ABytes.size()) {
    const std::uint16_t id = base::LoadLE16(ABytes.data() + pos);
    const std::uint16_t size = base::LoadLE16(ABytes.data() + pos + 2);
    if (id == 0 && size == 0) break;
    records.push_back({id,
                       {ABytes.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                        ABytes.begin() + static_cast<std::ptrdiff_t>(pos + 4 + size)}});
    pos += 4 + size;
  }
  return records;
}

inline std::vector<std::uint8_t> JoinRecords(const TRecordStream& ARecords) {
  std::vector<std::uint8_t> bytes;
  for (const TStreamRecord& record : ARecords) {
    std::uint8_t header[4];
    base::StoreLE16(header, record.Id);
    base::StoreLE16(header + 2, static_cast<std::uint16_t>(record.Body.size()));
    bytes.insert(bytes.end(), header, header + 4);
    bytes.insert(bytes.end(), record.Body.begin(), record.Body.end());
  }
  return bytes;
}

// The ids of the records, in order.
inline std::vector<std::uint16_t> RecordIds(const TRecordStream& ARecords) {
  std::vector<std::uint16_t> ids;
  for (const TStreamRecord& record : ARecords) ids.push_back(record.Id);
  return ids;
}

// The built-in empty workbook's records.
inline TRecordStream TemplateRecords() {
  return ParseRecords(engine::tmpl::TemplateWorkbookRecords());
}

inline std::unique_ptr<engine::workbook::TWorkbook> LoadWorkbook(
    std::span<const std::uint8_t> AStream) {
  auto workbook = std::make_unique<engine::workbook::TWorkbook>();
  engine::biff::TMemoryRecordSource source(AStream);
  workbook->LoadFromStream(source);
  return workbook;
}

// A new workbook as the facade opens it: the empty workbook's "Workbook" stream, loaded.
inline std::unique_ptr<engine::workbook::TWorkbook> LoadTemplateWorkbook() {
  auto workbook = std::make_unique<engine::workbook::TWorkbook>();
  base::TSpanStream bytes(engine::tmpl::EmptyWorkbookBytes());
  container::TOle2File document(bytes);
  document.SelectStream(engine::tmpl::kWorkbookStreamName);
  workbook->LoadFromStream(document);
  return workbook;
}

inline std::vector<std::uint8_t> SaveWorkbook(engine::workbook::TWorkbook& AWorkbook,
                                              bool ANeedsRecalc = false) {
  engine::biff::TMemoryRecordSink sink;
  AWorkbook.SaveToStream(sink, ANeedsRecalc);
  return sink.Bytes();
}

// A complete .xls document: the empty workbook's other streams around AWorkbook's stream.
inline std::vector<std::uint8_t> SaveDocument(engine::workbook::TWorkbook& AWorkbook,
                                              bool ANeedsRecalc = true) {
  base::TSpanStream source(engine::tmpl::EmptyWorkbookBytes());
  base::TMemoryStream image;
  {
    container::TOle2File document(source);
    document.SelectStream(engine::tmpl::kWorkbookStreamName);
    document.PrepareForWrite(image, engine::tmpl::kWorkbookStreamName);
    document.Close();
  }
  base::TMemoryStream output;
  {
    base::TSpanStream imageStream(image.Data());
    container::TOle2File document(imageStream);
    document.PrepareForWrite(output, engine::tmpl::kWorkbookStreamName);
    AWorkbook.SaveToStream(document, ANeedsRecalc);
    document.Close();
  }
  return output.TakeData();
}

}  // namespace testing_support
