/*
 * Loads a workbook stream one section at a time and writes it back in a single forward pass. On
 * load, each BOF's type picks the globals or a sheet class, and that section reads records up to
 * its own EOF. On save, the directory count is checked, code names and row records are completed,
 * every section's size is computed, and the sheet directory is stamped with each sheet's absolute
 * position before the globals are written. Each sheet's start is then checked against the position
 * the directory promised.
 */
#include "engine/workbook/workbook.h"

#include <set>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_reader.h"
#include "engine/workbook/other_sheets.h"
#include "engine/workbook/workbook_records.h"

namespace engine::workbook {

namespace {

// Digits at the end of a sheet name that start the numbering of its code name.
constexpr std::size_t kMaxCodeNameDigits = 9;

}  // namespace

TWorkbook::TWorkbook(const base::TXlsLocaleSettings& ASettings)
    : FGlobals(std::make_unique<TWorkbookGlobals>(ASettings)) {}

TWorkbook::~TWorkbook() {
  FSheets.clear();
}

bool TWorkbook::IsWorksheet(std::size_t AIndex) const {
  return Sheets(AIndex).Kind() == records::TSheetKind::Worksheet;
}

TWorkSheet& TWorkbook::WorkSheets(std::size_t AIndex) const {
  auto* sheet = dynamic_cast<TWorkSheet*>(&Sheets(AIndex));
  if (!sheet) base::Raise(base::TMessage::SheetIsNotWorksheet, {AIndex});
  return *sheet;
}

void TWorkbook::SetActiveSheet(int AValue) {
  CheckSheetNumber(AValue);
  // Selection is cleared on every sheet first, so exactly one sheet ends up selected;
  // CheckVisibleSheets later refuses the save if that sheet is hidden.
  for (const auto& sheet : FSheets) sheet->SetSelected(false);
  FGlobals->Settings().SetActiveSheet(static_cast<std::uint16_t>(AValue));
  FSheets[static_cast<std::size_t>(AValue)]->SetSelected(true);
}

void TWorkbook::LoadFromStream(container::TOle2File& ADataStream) {
  biff::TOle2RecordStream stream(ADataStream);
  LoadFromStream(static_cast<biff::TRecordSource&>(stream));
}

void TWorkbook::LoadFromStream(biff::TRecordSource& ADataStream) {
  FSheets.clear();
  FGlobals->Clear();
  biff::TRecordReader reader(ADataStream, WorkbookRecordFactory());
  biff::TRecordHeader header;
  // The loop never reads a header itself: ReadRecord and each section's LoadFromStream leave the
  // next record's header in header for the following pass. An empty stream leaves header unread
  // and ends the loop at once.
  if (!reader.NextEof(3)) header = reader.ReadHeader();
  while (!reader.NextEof(3) && header.Id != 0) {
    const std::uint16_t id = header.Id;
    std::unique_ptr<biff::TBaseRecord> record = biff::ReadRecord(reader, header);
    // The stray EOF is dropped here, freed when record goes out of scope.
    if (id == biff::rid::Eof) continue;  // a stray EOF between sections
    if (id != biff::rid::Bof) base::Raise(base::TMessage::ErrorReadingRecords);
    std::unique_ptr<TBOFRecord> bof = RecordAs<TBOFRecord>(std::move(record));
    strings::TSST& sst = FGlobals->SST();
    switch (bof->BOFType()) {
      case kBofWorkbookGlobals:
        // A stream has one globals section: a second would empty the strings, formats and
        // directory that the sheets read so far point into.
        if (FGlobals->IsLoaded()) base::Raise(base::TMessage::ErrorReadingRecords);
        FGlobals->LoadFromStream(reader, header, std::move(bof), sst);
        break;
      case kBofWorksheet:
        FSheets.push_back(std::make_unique<TWorkSheet>(*FGlobals));
        FSheets.back()->LoadFromStream(reader, header, std::move(bof), sst);
        break;
      case kBofChart:
        FSheets.push_back(std::make_unique<TTabrixChart>(*FGlobals));
        FSheets.back()->LoadFromStream(reader, header, std::move(bof), sst);
        break;
      default:
        FSheets.push_back(std::make_unique<TTabrixUnsupportedSheet>(*FGlobals));
        FSheets.back()->LoadFromStream(reader, header, std::move(bof), sst);
        break;
    }
    // Stops once there are as many sheets as the directory lists, so bytes after the last sheet's
    // EOF are never parsed. A directory of 0 entries never stops early.
    if (FGlobals->SheetCount() > 0 && FSheets.size() >= FGlobals->SheetCount()) break;
  }
  // Without its globals a stream holds no workbook, whatever else it holds.
  if (!FGlobals->IsLoaded()) base::Raise(base::TMessage::ErrorReadingRecords);
  FGlobals->SST().Sort();
}

namespace {

std::u16string UpperCase(std::u16string AName) {
  for (char16_t& c : AName) c = base::AsciiUpper(c);
  return AName;
}

std::u16string NumberText(std::int64_t ANumber) {
  return base::Utf8ToUtf16(std::to_string(ANumber));
}

}  // namespace

void TWorkbook::EnsureCodeNames() {
  // The macros of a workbook reach every sheet by its code name.
  if (!FGlobals->HasMacro()) return;
  std::set<std::u16string> used;
  // Names are compared in ASCII upper case, so "Sheet1" and "SHEET1" count as the same code name;
  // the workbook's own code name is reserved too.
  if (!FGlobals->CodeName().empty()) used.insert(UpperCase(FGlobals->CodeName()));
  for (const auto& sheet : FSheets)
    if (!sheet->CodeName().empty()) used.insert(UpperCase(sheet->CodeName()));
  for (std::size_t i = 0; i < FSheets.size(); ++i) {
    if (FSheets[i]->HasCodeName()) continue;
    // "Sheet12" is tried as Sheet12, Sheet13, ...; "Data" as Data, Data1, Data2, ...
    const std::u16string& sheetName = FGlobals->SheetName(i);
    std::size_t stemEnd = sheetName.size();
    // At most kMaxCodeNameDigits trailing digits are taken, which keeps number within nine digits
    // and far from overflowing. "A1234567890" gives stem "A1" and number 234567890.
    while (stemEnd > 0 && sheetName.size() - stemEnd < kMaxCodeNameDigits &&
           sheetName[stemEnd - 1] >= u'0' && sheetName[stemEnd - 1] <= u'9')
      --stemEnd;
    const std::u16string stem = sheetName.substr(0, stemEnd);
    bool numbered = stemEnd < sheetName.size();
    std::int64_t number = 0;
    for (std::size_t k = stemEnd; k < sheetName.size(); ++k)
      number = number * 10 + (sheetName[k] - u'0');
    // A name made only of digits, such as "123", gives an empty stem and the candidate "123".
    std::u16string candidate = numbered ? stem + NumberText(number) : stem;
    while (used.count(UpperCase(candidate))) {
      // The first clash on an unnumbered name starts counting at 1; later clashes increment.
      // "Data" then tries "Data1", "Data2", and so on until a name is unused.
      number = numbered ? number + 1 : 1;
      numbered = true;
      candidate = stem + NumberText(number);
    }
    FSheets[i]->SetCodeName(candidate);
    // Each chosen name is reserved at once, so two sheets that share a stem get different code
    // names.
    used.insert(UpperCase(candidate));
  }
}

void TWorkbook::CompleteRowRecords() {
  for (const auto& sheet : FSheets) sheet->FixRows();
}

void TWorkbook::CheckSheetsMatchDirectory() const {
  if (FGlobals->SheetCount() != FSheets.size()) base::Raise(base::TMessage::ErrorReadingRecords);
}

std::vector<std::int64_t> TWorkbook::ComputeSheetOffsets(bool ANeedsRecalc) {
  // The string table is fixed before sizing, because the globals' TotalSize includes the table's
  // size.
  FGlobals->SST().FixRefs();
  std::vector<std::int64_t> offsets;
  // Offsets are relative to where the globals start: sheet 0 begins right after the globals, and
  // each following sheet after the sizes of all the sheets before it.
  std::int64_t offset = FGlobals->TotalSize();
  for (std::size_t i = 0; i < FSheets.size(); ++i) {
    offsets.push_back(offset);
    offset += FSheets[i]->FixTotalSize(ANeedsRecalc);
  }
  return offsets;
}

void TWorkbook::CheckVisibleSheets() {
  std::size_t firstVisible = FSheets.size();
  // Walking backwards leaves firstVisible at the lowest visible index. A hidden sheet that is
  // selected raises on the spot.
  for (std::size_t i = FSheets.size(); i-- > 0;) {
    if (FGlobals->SheetVisible(i) == TXlsSheetVisible::sv_Visible)
      firstVisible = i;
    else if (FSheets[i]->Selected())
      base::Raise(base::TMessage::SelectVisibleSheet);
  }
  if (firstVisible == FSheets.size()) base::Raise(base::TMessage::NoVisibleSheets);
  FGlobals->SetFirstSheetVisible(firstVisible);
}

void TWorkbook::SaveToStream(container::TOle2File& ADataStream, bool ANeedsRecalc) {
  biff::TOle2RecordStream stream(ADataStream);
  SaveToStream(static_cast<biff::TRecordSink&>(stream), ANeedsRecalc);
}

void TWorkbook::SaveToStream(biff::TRecordSink& ADataStream, bool ANeedsRecalc) {
  // The order matters. The directory check keeps offsets[i] aligned with directory entry i. Code
  // names and completed rows change sheet sizes, so both must exist before ComputeSheetOffsets
  // measures anything.
  CheckSheetsMatchDirectory();
  EnsureCodeNames();
  CompleteRowRecords();
  const std::int64_t start = ADataStream.Position();
  std::vector<std::int64_t> offsets = ComputeSheetOffsets(ANeedsRecalc);
  for (std::size_t i = 0; i < offsets.size(); ++i)
    FGlobals->SheetSetOffset(i, static_cast<std::uint32_t>(start + offsets[i]));
  // Runs after the offsets are set but before anything is written, so a refused save writes
  // nothing.
  CheckVisibleSheets();
  FGlobals->SaveToStream(ADataStream);
  for (std::size_t i = 0; i < FSheets.size(); ++i) {
    // The directory was written with these positions: a section that wrote other than it said
    // would leave every later sheet unreachable.
    if (ADataStream.Position() != start + offsets[i])
      base::Raise(base::TMessage::SheetOffsetMismatch,
                  {i, ADataStream.Position() - start, offsets[i]});
    FSheets[i]->SaveToStream(ADataStream);
  }
}

std::int64_t TWorkbook::ComputeRangeSheetOffset(int ASheetIndex,
                                                const biff::TXlsCellRange& ACellRange,
                                                bool ANeedsRecalc) {
  FGlobals->SST().FixRefs();
  const std::int64_t offset = FGlobals->TotalRangeSize(ASheetIndex, ACellRange);
  // Only the chosen sheet's size is fixed; its offset depends on the globals alone, since only one
  // directory entry is written.
  FSheets[static_cast<std::size_t>(ASheetIndex)]->FixTotalSize(ANeedsRecalc);
  return offset;
}

void TWorkbook::SaveRangeToStream(container::TOle2File& ADataStream, int ASheetIndex,
                                  const biff::TXlsCellRange& ACellRange, bool ANeedsRecalc) {
  biff::TOle2RecordStream stream(ADataStream);
  SaveRangeToStream(static_cast<biff::TRecordSink&>(stream), ASheetIndex, ACellRange, ANeedsRecalc);
}

void TWorkbook::SaveRangeToStream(biff::TRecordSink& ADataStream, int ASheetIndex,
                                  const biff::TXlsCellRange& ACellRange, bool ANeedsRecalc) {
  CheckSheetNumber(ASheetIndex);
  CheckSheetsMatchDirectory();
  EnsureCodeNames();
  CompleteRowRecords();
  const std::int64_t start = ADataStream.Position();
  const std::int64_t offset = ComputeRangeSheetOffset(ASheetIndex, ACellRange, ANeedsRecalc);
  FGlobals->SheetSetOffset(static_cast<std::size_t>(ASheetIndex),
                           static_cast<std::uint32_t>(start + offset));
  FGlobals->SaveRangeToStream(ADataStream, ASheetIndex, ACellRange);
  // Same check as in SaveToStream: the single sheet must begin exactly where its directory entry
  // says.
  if (ADataStream.Position() != start + offset)
    base::Raise(base::TMessage::SheetOffsetMismatch,
                {ASheetIndex, ADataStream.Position() - start, offset});
  FSheets[static_cast<std::size_t>(ASheetIndex)]->SaveRangeToStream(ADataStream, ASheetIndex,
                                                                    ACellRange);
}

}  // namespace engine::workbook
