// Shortcuts for the tests of the workbook facade: a workbook object with explicit regional
// settings, files in a temporary folder, the streams and records of saved documents, and a
// workbook with a chart sheet.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "container/ole2_file.h"
#include "engine/biff/record_ids.h"
#include "engine/facade/xls_file.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"
#include "support/workbook_streams.h"

namespace facade_tests {

using engine::facade::TXLSFile;
using testing_support::RaisedMessage;
using testing_support::TRecordStream;

// Month first, "." decimals, "," thousands, "$" before the amount.
inline base::TXlsLocaleSettings EnUs() {
  return base::TXlsLocaleSettings{};
}

inline std::unique_ptr<TXLSFile> Connected(bool AAllowOverwritingFiles = false,
                                           engine::facade::TXLSAdapter* AAdapter = nullptr) {
  auto file = std::make_unique<TXLSFile>(AAdapter, AAllowOverwritingFiles, EnUs());
  file->Connect();
  return file;
}

inline std::unique_ptr<TXLSFile> NewWorkbook(int ASheetCount = 1) {
  auto file = Connected();
  file->NewFile(ASheetCount);
  return file;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& AName) {
  std::ifstream in(AName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& AName, std::span<const std::uint8_t> ABytes) {
  std::ofstream out(AName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(ABytes.data()),
            static_cast<std::streamsize>(ABytes.size()));
}

// The bytes of stream AName of a compound document.
inline std::vector<std::uint8_t> StreamOf(std::span<const std::uint8_t> ADocument,
                                          std::u16string_view AName) {
  base::TSpanStream source(ADocument);
  container::TOle2File document(source);
  document.SelectStream(AName);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(document.Length()));
  document.ReadMem(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

inline TRecordStream WorkbookRecords(std::span<const std::uint8_t> ADocument) {
  return testing_support::ParseRecords(StreamOf(ADocument, u"Workbook"));
}

// The workbook saved into memory.
inline std::vector<std::uint8_t> Saved(TXLSFile& AFile) {
  base::TMemoryStream output;
  AFile.Save(true, "", {}, {}, &output);
  return output.TakeData();
}

// A document of the empty workbook's globals with a chart sheet "Chart1" after "Sheet1".
inline std::vector<std::uint8_t> WorkbookWithChart() {
  namespace rid = engine::biff::rid;
  TRecordStream records = testing_support::TemplateRecords();
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].Id == rid::BoundSheet) {
      records.insert(
          records.begin() + static_cast<std::ptrdiff_t>(i) + 1,
          testing_support::Rec(rid::BoundSheet, "00 00 00 00 00 02 06 00 43 68 61 72 74 31"));
      break;
    }
  records.push_back(
      testing_support::Rec(rid::Bof, "00 06 20 00 38 13 CD 07 C1 C0 00 00 06 03 00 00"));
  records.push_back(testing_support::Rec(rid::Window2, "A0 04 00 00 00 00 40 00 00 00"));
  records.push_back(testing_support::Rec(rid::Eof));
  auto workbook = testing_support::LoadWorkbook(testing_support::JoinRecords(records));
  return testing_support::SaveDocument(*workbook, false);
}

// The positions of the records with id AId.
inline std::vector<std::size_t> Positions(const TRecordStream& ARecords, std::uint16_t AId) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < ARecords.size(); ++i)
    if (ARecords[i].Id == AId) found.push_back(i);
  return found;
}

}  // namespace facade_tests
