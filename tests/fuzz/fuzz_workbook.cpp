// Fuzz target: arbitrary bytes opened as a workbook file through the workbook facade. Bytes that
// begin like a compound document are the file itself; any other bytes are a "Workbook" stream,
// put into a copy of the empty workbook's document. A file the engine refuses raises one of its
// errors. One it opens has every cell read (formulas decoded, or refused with an engine error)
// and is saved (unless the save refuses it with an engine error), and then, whatever the bytes
// held:
// - every directory record of the saved stream points at a BOF record, and the sections were
//   written with exactly the sizes computed before (the save checks that itself);
// - the saved file opens again and saves to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/exception.h"
#include "base/little_endian.h"
#include "container/ole2_file.h"
#include "engine/biff/record_ids.h"
#include "engine/facade/xls_file.h"
#include "engine/template/empty_workbook.h"

namespace {

using namespace engine;

constexpr std::uint8_t kSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

// A save that writes other than it computed is a fault, not a refusal of the input.
bool IsConsistencyError(const base::Exception& AError) {
  return std::string(AError.what()).find("instead of") != std::string::npos;
}

// The empty workbook's document with AStream as its "Workbook" stream.
std::vector<std::uint8_t> DocumentOf(std::span<const std::uint8_t> AStream) {
  base::TSpanStream source(tmpl::EmptyWorkbookBytes());
  base::TMemoryStream output;
  container::TOle2File document(source);
  document.SelectStream(tmpl::kWorkbookStreamName);
  document.PrepareForWrite(output, tmpl::kWorkbookStreamName);
  if (!AStream.empty())
    document.WriteMem(AStream.data(), static_cast<std::uint32_t>(AStream.size()));
  document.Close();
  return output.TakeData();
}

bool Open(facade::TXLSFile& AFile, std::span<const std::uint8_t> ADocument) {
  base::TSpanStream input(ADocument);
  try {
    AFile.LoadFromStream(input);
  } catch (const base::Exception&) {
    return false;
  }
  return true;
}

// Every cell of every worksheet read as the facade reads it. A file may list more sheets in its
// directory than it holds (a save refuses it later): only the sheets held are read.
void ReadCells(facade::TXLSFile& AFile) {
  const int sheets =
      std::min(AFile.SheetCount(), static_cast<int>(AFile.GetTWorkbook()->SheetCount()));
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    AFile.SetActiveSheet(sheet);
    if (!AFile.IsWorksheet()) continue;
    for (int row = 1; row <= AFile.MaxRow(); ++row)
      for (int index = 1; index <= AFile.ColIndexCount(row); ++index) {
        const int col = AFile.ColByIndex(row, index);
        Check(col >= 1 && col <= 256);
        // A cell record too short for its fields, or a formula token the decoder does not
        // know, is refused when read.
        try {
          const records::TXlsCellValue value = AFile.GetCellValueX(row, col);
          Check(value.XF >= 0);
          if (value.IsFormula) Check(AFile.GetCellFormula(row, col).starts_with(u"="));
        } catch (const base::Exception&) {
        }
      }
  }
}

bool Save(facade::TXLSFile& AFile, std::vector<std::uint8_t>& ABytes) {
  base::TMemoryStream output;
  try {
    AFile.Save(true, "", {}, {}, &output);
  } catch (const base::Exception& e) {
    Check(!IsConsistencyError(e));
    return false;
  }
  ABytes = output.TakeData();
  return true;
}

void CheckDirectory(std::span<const std::uint8_t> ADocument) {
  base::TSpanStream source(ADocument);
  container::TOle2File document(source);
  document.SelectStream(tmpl::kWorkbookStreamName);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(document.Length()));
  document.ReadMem(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  std::size_t pos = 0;
  while (pos + 4 <= bytes.size()) {
    const std::uint16_t id = base::LoadLE16(bytes.data() + pos);
    const std::uint16_t size = base::LoadLE16(bytes.data() + pos + 2);
    if (id == 0 && size == 0) break;  // the padding of a short stream
    // The directory is the globals'; a sheet may carry any record, BOUNDSHEET too.
    if (id == biff::rid::Eof) break;
    if (id == biff::rid::BoundSheet) {
      Check(size >= 4);
      const std::uint32_t offset = base::LoadLE32(bytes.data() + pos + 4);
      Check(offset + 4 <= bytes.size());
      Check(base::LoadLE16(bytes.data() + offset) == biff::rid::Bof);
    }
    pos += 4 + size;
  }
  Check(pos + 4 <= bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::span<const std::uint8_t> input(AData, ASize);
  const bool isDocument =
      ASize >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), AData);
  const std::vector<std::uint8_t> document =
      isDocument ? std::vector<std::uint8_t>(input.begin(), input.end()) : DocumentOf(input);

  facade::TXLSFile first(nullptr, false, base::TXlsLocaleSettings{});
  first.Connect();
  if (!Open(first, document)) return 0;
  ReadCells(first);
  std::vector<std::uint8_t> saved;
  if (!Save(first, saved)) return 0;
  CheckDirectory(saved);

  facade::TXLSFile second(nullptr, false, base::TXlsLocaleSettings{});
  second.Connect();
  Check(Open(second, saved));
  std::vector<std::uint8_t> again;
  Check(Save(second, again));
  Check(again == saved);
  return 0;
}
