// Fuzz target: arbitrary bytes read as a workbook stream. A stream the engine refuses raises
// one of its errors; one it loads is saved (unless the save refuses it with an engine error),
// and then, whatever the bytes held:
// - every directory record of the saved stream points at a BOF record, and the sections were
//   written with exactly the sizes computed before (the save checks that itself);
// - the saved stream loads again and saves to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_stream.h"
#include "engine/workbook/workbook.h"

namespace {

using namespace engine;

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

// A save that writes other than it computed is a fault, not a refusal of the input.
bool IsConsistencyError(const base::Exception& AError) {
  return std::string(AError.what()).find("instead of") != std::string::npos;
}

bool Save(workbook::TWorkbook& AWorkbook, std::vector<std::uint8_t>& ABytes) {
  biff::TMemoryRecordSink sink;
  try {
    AWorkbook.SaveToStream(sink, true);
  } catch (const base::Exception& e) {
    Check(!IsConsistencyError(e));
    return false;
  }
  ABytes = sink.Bytes();
  return true;
}

void CheckDirectory(const std::vector<std::uint8_t>& ABytes) {
  std::size_t pos = 0;
  while (pos + 4 <= ABytes.size()) {
    const std::uint16_t id = base::LoadLE16(ABytes.data() + pos);
    const std::uint16_t size = base::LoadLE16(ABytes.data() + pos + 2);
    if (id == biff::rid::BoundSheet) {
      Check(size >= 4);
      const std::uint32_t offset = base::LoadLE32(ABytes.data() + pos + 4);
      Check(offset + 4 <= ABytes.size());
      Check(base::LoadLE16(ABytes.data() + offset) == biff::rid::Bof);
    }
    pos += 4 + size;
  }
  Check(pos == ABytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  workbook::TWorkbook first;
  try {
    biff::TMemoryRecordSource source(std::span<const std::uint8_t>(AData, ASize));
    first.LoadFromStream(source);
  } catch (const base::Exception&) {
    return 0;
  }
  std::vector<std::uint8_t> saved;
  if (!Save(first, saved)) return 0;
  CheckDirectory(saved);

  workbook::TWorkbook second;
  biff::TMemoryRecordSource source(saved);
  second.LoadFromStream(source);
  std::vector<std::uint8_t> again;
  Check(Save(second, again));
  Check(again == saved);
  return 0;
}
