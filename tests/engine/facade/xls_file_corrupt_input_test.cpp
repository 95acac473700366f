// Workbook files spoiled in every place that frames them, opened through the facade: cut short
// at every sector boundary, and with each field of the compound document's header, directory
// and allocation table, and of the BOF, BOUNDSHEET and SST records, overwritten in turn. Each
// must be refused with one of the engine's messages, or load and save into a file that opens
// again; a crash, a hang or a sanitizer report fails the run.
#include <algorithm>
#include <cctype>
#include <regex>

#include "base/little_endian.h"
#include "base/utf.h"
#include "container/ole2_constants.h"
#include "engine/template/empty_workbook.h"
#include "facade_fixture.h"

namespace {

using namespace facade_tests;
namespace rid = engine::biff::rid;
using base::TMessage;

constexpr std::size_t kSector = 512;

// The engine's messages, as patterns; the checks that valid use cannot reach are left out, as a
// file must never reach them either.
const std::vector<std::regex>& RefusalPatterns() {
  static const std::vector<std::regex> patterns = [] {
    const TMessage internal[] = {TMessage::RecordClassNotRegistered,
                                 TMessage::RecordSizeMismatch,
                                 TMessage::RecordTooLong,
                                 TMessage::RecordTakesNoAttachment,
                                 TMessage::TextCellWithoutString,
                                 TMessage::SheetOffsetMismatch,
                                 TMessage::WorkbookNotConnected,
                                 TMessage::ActiveSheetOutOfRange};
    const TMessage all[] = {
#define MSG(name, text) TMessage::name,
#include "base/messages.def"
#undef MSG
    };
    std::vector<std::regex> result;
    for (TMessage message : all) {
      if (std::find(std::begin(internal), std::end(internal), message) != std::end(internal))
        continue;
      const std::string format(base::MessageFormat(message));
      std::string pattern;
      for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
          std::size_t end = i + 1;
          while (end < format.size() && std::isdigit(static_cast<unsigned char>(format[end])))
            ++end;
          if (end < format.size() &&
              (format[end] == 's' || format[end] == 'd' || format[end] == 'x')) {
            pattern += format[end] == 's'   ? "[\\s\\S]*"
                       : format[end] == 'd' ? " *-?[0-9]+"
                                            : "[0-9A-F]+";
            i = end;
            continue;
          }
        }
        if (std::string_view("\\^$.|?*+()[]{}").find(format[i]) != std::string_view::npos)
          pattern += '\\';
        pattern += format[i];
      }
      result.emplace_back(pattern);
    }
    return result;
  }();
  return patterns;
}

bool IsRefusal(const std::string& AMessage) {
  for (const std::regex& pattern : RefusalPatterns())
    if (std::regex_match(AMessage, pattern)) return true;
  return false;
}

enum class TOutcome { Refused, Saved };

// How the facade handles ADocument; raises std::runtime_error with what went wrong when it is
// not handled soundly.
TOutcome Handle(std::span<const std::uint8_t> ADocument) {
  auto fail = [](const std::string& AWhat) -> TOutcome { throw std::runtime_error(AWhat); };
  auto file = Connected();
  try {
    base::TSpanStream input(ADocument);
    file->LoadFromStream(input);
  } catch (const base::Exception& error) {
    return IsRefusal(error.what()) ? TOutcome::Refused : fail(std::string("load: ") + error.what());
  } catch (const std::exception& error) {
    return fail(std::string("load raised a foreign error: ") + error.what());
  }
  std::vector<std::uint8_t> saved;
  try {
    saved = Saved(*file);
  } catch (const base::Exception& error) {
    return IsRefusal(error.what()) ? TOutcome::Refused : fail(std::string("save: ") + error.what());
  } catch (const std::exception& error) {
    return fail(std::string("save raised a foreign error: ") + error.what());
  }
  try {
    auto again = Connected();
    base::TSpanStream input(saved);
    again->LoadFromStream(input);
    Saved(*again);
  } catch (const std::exception& error) {
    return fail(std::string("the saved file does not open and save again: ") + error.what());
  }
  return TOutcome::Saved;
}

// The workbook's document with AStream as its "Workbook" stream, the other streams kept.
std::vector<std::uint8_t> WithWorkbookStream(std::span<const std::uint8_t> ADocument,
                                             std::span<const std::uint8_t> AStream) {
  base::TSpanStream source(ADocument);
  base::TMemoryStream output;
  container::TOle2File document(source);
  document.SelectStream(engine::tmpl::kWorkbookStreamName);
  document.PrepareForWrite(output, engine::tmpl::kWorkbookStreamName);
  document.WriteMem(AStream.data(), static_cast<std::uint32_t>(AStream.size()));
  document.Close();
  return output.TakeData();
}

struct TField {
  std::string Name;
  std::size_t Offset;  // in the document or in the workbook stream
  std::size_t Width;   // 1, 2 or 4 bytes
};

// The fields that frame the document: the header's geometry, counts and starts, the first
// allocation-table entries of the header's index, the links, starts and sizes of the first
// directory sector's entries, and the allocation table's entries of every sector in use.
std::vector<TField> DocumentFields(std::span<const std::uint8_t> ADocument) {
  namespace c = container;
  std::vector<TField> fields = {
      {"sector shift", c::kHdrSectorShift, 2},
      {"mini sector shift", c::kHdrMiniSectorShift, 2},
      {"table sectors", c::kHdrFatCount, 4},
      {"directory start", c::kHdrDirStart, 4},
      {"mini cutoff", c::kHdrMiniCutoff, 4},
      {"mini table start", c::kHdrMiniFatStart, 4},
      {"mini table sectors", c::kHdrMiniFatCount, 4},
      {"index extension start", c::kHdrDifStart, 4},
      {"index extension sectors", c::kHdrDifCount, 4},
      {"table index 0", c::kHdrIndex, 4},
      {"table index 1", c::kHdrIndex + 4, 4},
  };
  const std::size_t directory =
      kSector + kSector * base::LoadLE32(ADocument.data() + c::kHdrDirStart);
  for (std::size_t entry = 0; entry < kSector / c::kDirEntrySize; ++entry) {
    const std::size_t at = directory + entry * c::kDirEntrySize;
    const std::string name = "directory entry " + std::to_string(entry) + " ";
    for (const TField& field :
         {TField{"name size", c::kDirNameSize, 2}, TField{"type", c::kDirType, 1},
          TField{"left", c::kDirLeft, 4}, TField{"right", c::kDirRight, 4},
          TField{"child", c::kDirChild, 4}, TField{"start", 116, 4}, TField{"size", 120, 4}})
      fields.push_back({name + field.Name, at + field.Offset, field.Width});
  }
  const std::size_t table = kSector + kSector * base::LoadLE32(ADocument.data() + c::kHdrIndex);
  const std::size_t sectors = (ADocument.size() - kSector) / kSector;
  for (std::size_t sector = 0; sector < sectors && sector < kSector / 4; ++sector)
    fields.push_back({"table entry " + std::to_string(sector), table + 4 * sector, 4});
  return fields;
}

// The fields of the BOF, BOUNDSHEET and SST records of a workbook stream, their headers
// included: for the SST its counts and each string's length and option flags.
std::vector<TField> RecordFields(std::span<const std::uint8_t> AStream) {
  std::vector<TField> fields;
  std::size_t pos = 0;
  int index = 0;
  while (pos + 4 <= AStream.size()) {
    const std::uint16_t id = base::LoadLE16(AStream.data() + pos);
    const std::uint16_t size = base::LoadLE16(AStream.data() + pos + 2);
    if (id == 0 && size == 0) break;
    const std::size_t body = pos + 4;
    const std::string name = "record " + std::to_string(index++) + " ";
    auto add = [&](const char* AName, std::size_t AOffset, std::size_t AWidth) {
      if (AOffset + AWidth <= size) fields.push_back({name + AName, body + AOffset, AWidth});
    };
    if (id == rid::Bof || id == rid::BoundSheet || id == rid::Sst) {
      fields.push_back({name + "id", pos, 2});
      fields.push_back({name + "size", pos + 2, 2});
    }
    if (id == rid::Bof) {
      add("BOF version", 0, 2);
      add("BOF type", 2, 2);
      add("BOF build", 4, 2);
      add("BOF year", 6, 2);
      add("BOF history", 8, 4);
      add("BOF lowest version", 12, 4);
    } else if (id == rid::BoundSheet) {
      add("BOUNDSHEET offset", 0, 4);
      add("BOUNDSHEET visibility", 4, 1);
      add("BOUNDSHEET type", 5, 1);
      add("BOUNDSHEET name length", 6, 1);
      add("BOUNDSHEET name flags", 7, 1);
      add("BOUNDSHEET name", 8, 1);
    } else if (id == rid::Sst) {
      add("SST total", 0, 4);
      add("SST unique", 4, 4);
      std::size_t at = 8;
      for (int string = 0; at + 3 <= size; ++string) {
        const std::string prefix = "SST string " + std::to_string(string) + " ";
        fields.push_back({name + prefix + "length", body + at, 2});
        fields.push_back({name + prefix + "flags", body + at + 2, 1});
        const std::size_t chars = base::LoadLE16(AStream.data() + body + at);
        const std::uint8_t flags = AStream[body + at + 2];
        std::size_t next = at + 3;
        std::size_t runs = 0, extra = 0;
        if (flags & 0x08) runs = base::LoadLE16(AStream.data() + body + next), next += 2;
        if (flags & 0x04) extra = base::LoadLE32(AStream.data() + body + next), next += 4;
        at = next + chars * ((flags & 0x01) ? 2 : 1) + 4 * runs + extra;
      }
    }
    pos = body + size;
  }
  return fields;
}

// Zero, all bits set, and the top bit flipped.
std::vector<std::vector<std::uint8_t>> Spoilt(std::span<const std::uint8_t> ABytes,
                                              const TField& AField) {
  std::vector<std::vector<std::uint8_t>> variants;
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<std::uint8_t> bytes(ABytes.begin(), ABytes.end());
    std::uint8_t* field = bytes.data() + AField.Offset;
    for (std::size_t i = 0; i < AField.Width; ++i)
      field[i] = kind == 0 ? 0x00 : kind == 1 ? 0xFF : field[i];
    if (kind == 2) field[AField.Width - 1] ^= 0x80;
    variants.push_back(std::move(bytes));
  }
  return variants;
}

std::vector<std::uint8_t> TemplateWorkbook() {
  return Saved(*NewWorkbook(1));
}

// Three sheets with shared strings (one beyond Latin-1), numbers, formulas (with a text result
// and a reference to another sheet) and merged cells.
std::vector<std::uint8_t> MixedWorkbook() {
  auto file = NewWorkbook(3);
  const std::u16string names[] = {u"Data", u"Lookup", u"Notes"};
  for (int sheet = 1; sheet <= 3; ++sheet) {
    file->SetActiveSheet(sheet);
    file->SetActiveSheetName(names[sheet - 1]);
  }
  file->SetActiveSheet(1);
  file->SetCellValue(1, 1, base::TVariant::FromString(u"Tract"));
  file->SetCellValue(1, 2, base::TVariant::FromString(u"Population"));
  file->SetCellValue(1, 3, base::TVariant::FromString(u"Zone \u0411"));
  for (int row = 2; row <= 41; ++row) {
    file->SetCellValue(
        row, 1, base::TVariant::FromString(base::Utf8ToUtf16("Tract " + std::to_string(row))));
    file->SetCellValue(row, 2, base::TVariant::FromDouble(1234.5 * row));
    file->SetCellValue(row, 3, base::TVariant::FromInteger(row));
  }
  file->SetCellFormula(42, 2, u"=SUM(B2:B41)");
  file->SetCellFormula(42, 3, u"=IF(C2>3,\"many\",\"few\")");
  file->SetCellFormula(43, 2, u"=Lookup!A1*2");
  file->SetCellValue(44, 1, base::TVariant::FromString(u"Totals for the whole county"));
  file->MergeCells(44, 1, 44, 3);
  file->SetActiveSheet(2);
  file->SetCellValue(1, 1, base::TVariant::FromDouble(21));
  file->SetCellValue(2, 1, base::TVariant::FromString(u"Population"));
  file->MergeCells(3, 1, 4, 2);
  file->SetActiveSheet(3);
  file->SetCellValue(1, 1, base::TVariant::FromString(u"Estimates, not counts"));
  return Saved(*file);
}

// Every spoiled variant of ADocument handled; the faults found, and how many were refused and
// how many saved.
struct TWalk {
  std::vector<std::string> Faults;
  int Refused = 0;
  int Saved = 0;

  void Try(const std::string& AWhat, std::span<const std::uint8_t> ADocument) {
    try {
      (Handle(ADocument) == TOutcome::Refused ? Refused : Saved)++;
    } catch (const std::runtime_error& error) {
      Faults.push_back(AWhat + ": " + error.what());
    }
  }
};

class CorruptWorkbookFile : public ::testing::TestWithParam<const char*> {
 protected:
  std::vector<std::uint8_t> Document() const {
    return std::string_view(GetParam()) == "template" ? TemplateWorkbook() : MixedWorkbook();
  }
  static void Report(const TWalk& AWalk) {
    std::string faults;
    for (std::size_t i = 0; i < AWalk.Faults.size() && i < 20; ++i)
      faults += AWalk.Faults[i] + "\n";
    EXPECT_TRUE(AWalk.Faults.empty()) << AWalk.Faults.size() << " faults:\n" << faults;
    std::cout << "  " << AWalk.Refused << " refused, " << AWalk.Saved << " loaded and saved\n";
  }
};

TEST_P(CorruptWorkbookFile, CutShortAtEverySectorIsRefusedOrSavedSoundly) {
  const std::vector<std::uint8_t> document = Document();
  ASSERT_EQ(Handle(document), TOutcome::Saved);
  TWalk walk;
  for (std::size_t size = 0; size < document.size(); size += kSector)
    walk.Try("cut at " + std::to_string(size), std::span<const std::uint8_t>(document).first(size));
  Report(walk);
  EXPECT_GT(walk.Refused, 0);
}

TEST_P(CorruptWorkbookFile, EveryFramingFieldSpoiltIsRefusedOrSavedSoundly) {
  const std::vector<std::uint8_t> document = Document();
  TWalk walk;
  for (const TField& field : DocumentFields(document))
    for (const std::vector<std::uint8_t>& spoilt : Spoilt(document, field))
      walk.Try("document " + field.Name, spoilt);

  const std::vector<std::uint8_t> stream = StreamOf(document, engine::tmpl::kWorkbookStreamName);
  const std::vector<TField> fields = RecordFields(stream);
  ASSERT_GT(fields.size(), 20u);
  for (const TField& field : fields)
    for (const std::vector<std::uint8_t>& spoilt : Spoilt(stream, field))
      walk.Try("stream " + field.Name, WithWorkbookStream(document, spoilt));
  Report(walk);
  EXPECT_GT(walk.Refused, 0);
  EXPECT_GT(walk.Saved, 0);
}

INSTANTIATE_TEST_SUITE_P(Workbooks, CorruptWorkbookFile, ::testing::Values("template", "mixed"));

}  // namespace
