// Fuzz target: arbitrary bytes read as the cell block of a worksheet (ROW, cell, MULRK,
// MULBLANK, COLINFO and default size records) and loaded as the sheet loader hands them over;
// then one cell, row or column operation picked by the input. Invariants, for whatever was
// accepted (a malformed record is refused with an engine error and left out):
// - the cells write exactly the bytes they count, before and after the operation;
// - every cell and ROW record lies in the list of its own row;
// - what they write loads back into cells that write the same bytes again;
// - the column settings write what they count.
// Input: bytes 0..5 the operation; the rest the records.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/exception.h"
#include "engine/biff/record_lists.h"
#include "engine/biff/record_reader.h"
#include "engine/records/sheet_cells.h"
#include "engine/strings/string_records.h"
#include "engine/workbook/workbook_records.h"

namespace {

using namespace engine;

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

// No conditional formats are loaded here, so their formulas never move.
class TNoFormulas final : public records::ICFFormulaArranger {
 public:
  void ArrangeInsertRowsAndCols(std::span<std::uint8_t>, int, int, int, int,
                                const biff::TSheetInfo&) const override {}
};

const TNoFormulas kNoFormulas;
const biff::TSheetInfo kSheet{0, 0};

struct TSheet {
  explicit TSheet(strings::TSST& ASST) : Cells(ASST, Settings, Ranges) {}
  biff::TBaseRecordList Misc1;
  biff::TBaseRecordList Misc2;
  records::TSheetSettings Settings = records::TSheetSettings::ForWorksheet(Misc1, Misc2);
  records::TRangeList Ranges{kNoFormulas};
  records::TSheetCells Cells;
};

// Hands every record of the bytes to the sheet; a record it refuses is left out.
void Load(TSheet& ASheet, strings::TSST& ASST, std::span<const std::uint8_t> ABytes) {
  biff::TMemoryRecordSource source(ABytes);
  biff::TRecordReader reader(source, workbook::WorkbookRecordFactory());
  try {
    if (source.NextEof(3)) return;
    biff::TRecordHeader header = reader.ReadHeader();
    std::int64_t position = source.Position();
    while (header.Id != 0) {
      std::unique_ptr<biff::TBaseRecord> record = biff::ReadRecord(reader, header);
      const bool atEnd = source.Position() == position;
      position = source.Position();
      try {
        if (auto* row = dynamic_cast<records::TRowRecord*>(record.get())) {
          record.release();
          ASheet.Cells.Cells().AddRow(std::unique_ptr<records::TRowRecord>(row));
        } else if (auto* run = dynamic_cast<records::TMultipleValueRecord*>(record.get())) {
          ASheet.Cells.Cells().AddMultipleCells(*run);
        } else if (auto* cell = dynamic_cast<biff::TCellRecord*>(record.get())) {
          if (auto* label = dynamic_cast<strings::TLabelSSTRecord*>(cell)) label->AttachToSST(ASST);
          record.release();
          ASheet.Cells.Cells().AddCell(std::unique_ptr<biff::TCellRecord>(cell));
        } else if (auto* columns = dynamic_cast<records::TColInfoRecord*>(record.get())) {
          ASheet.Cells.LoadColInfo(*columns);
        } else if (auto* width = dynamic_cast<records::TDefColWidthRecord*>(record.get())) {
          ASheet.Cells.LoadDefColWidth(*width);
        } else if (auto* standard = dynamic_cast<records::TStandardWidthRecord*>(record.get())) {
          ASheet.Cells.LoadStandardWidth(*standard);
        } else if (auto* height = dynamic_cast<records::TDefRowHeightRecord*>(record.get())) {
          ASheet.Cells.LoadDefRowHeight(*height);
        }
      } catch (const base::Exception&) {
      }
      if (atEnd) break;
    }
  } catch (const base::Exception&) {
  }
  ASheet.Cells.Cells().FixRows();
}

std::vector<std::uint8_t> Saved(TSheet& ASheet) {
  records::TCells& cells = ASheet.Cells.Cells();
  const std::int64_t size = cells.FixTotalSize(false);
  biff::TMemoryRecordSink sink;
  cells.SaveToStream(sink);
  Check(static_cast<std::int64_t>(sink.Bytes().size()) == size);
  biff::TMemoryRecordSink columns;
  ASheet.Cells.Columns().SaveToStream(columns);
  Check(static_cast<std::int64_t>(columns.Bytes().size()) == ASheet.Cells.Columns().TotalSize());
  return sink.Bytes();
}

void CheckConsistent(TSheet& ASheet, strings::TSST& ASST) {
  records::TCells& cells = ASheet.Cells.Cells();
  records::TCellList& list = cells.CellList();
  for (std::size_t row = 0; row < list.Count(); ++row)
    for (std::size_t i = 0; i < list.GetItems(row).Count(); ++i)
      Check(list.GetItems(row)[i]->Row() == row);
  for (std::size_t row = 0; row < cells.RowList().Count(); ++row)
    Check(!cells.RowList().HasRow(row) || cells.RowList().Row(row).Row() == row);

  std::vector<std::uint8_t> bytes = Saved(ASheet);
  bytes.insert(bytes.end(), 4, 0);
  TSheet again(ASST);
  Load(again, ASST, bytes);
  bytes.resize(bytes.size() - 4);
  Check(Saved(again) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 6) return 0;
  const int op = AData[0] % 8;
  const int a = AData[1] | (AData[2] << 8);
  const int b = AData[3];
  const int count = AData[4] % 8;
  const int kind = AData[5];
  std::vector<std::uint8_t> input(AData + 6, AData + ASize);
  input.insert(input.end(), 4, 0);

  // Text cells of the input find their strings here, as if an SST record had been read.
  strings::TSST table;
  for (const char16_t* text : {u"a", u"census", u"\u00e9t\u00e9", u"(X)"}) table.AddString(text);
  TSheet sheet(table);
  Load(sheet, table, input);
  // Text cells write the index their string got in the table written last.
  biff::TMemoryRecordSink strings;
  table.SaveToStream(strings);
  CheckConsistent(sheet, table);

  try {
    records::TCellList& list = sheet.Cells.CellList();
    const int row = a % 70000 - 1000;
    const int col = b;
    switch (op) {
      case 0: {
        records::TXlsCellValue value;
        value.Value = kind % 3 == 0   ? base::TVariant::FromDouble(a / (kind + 1.0))
                      : kind % 3 == 1 ? base::TVariant::FromBoolean(kind & 4)
                                      : base::TVariant();
        value.XF = kind & 8 ? -1 : kind;
        list.SetValueX2(row, col, value, {}, kind & 16);
        break;
      }
      case 1:
        list.SetFormat(row, col, kind);
        break;
      case 2:
        sheet.Cells.InsertAndCopyRowsAndCols(a % 65536, a % 65536 + b % 4, kind * 256, count, 0, 0,
                                             0, 0, kSheet);
        break;
      case 3:
        sheet.Cells.InsertAndCopyRowsAndCols(0, 0, 0, 0, col, std::min(col + count, 255), kind,
                                             count, kSheet);
        break;
      case 4:
        sheet.Cells.DeleteRowsAndCols(a % 65536, kind, 0, 0, kSheet);
        break;
      case 5:
        sheet.Cells.DeleteRowsAndCols(0, 0, col, kind % 32, kSheet);
        break;
      case 6:
        sheet.Cells.SetRowHeight(row, kind * 40);
        sheet.Cells.SetColHidden(col, kind & 1);
        break;
      default:
        sheet.Cells.SetRowFormat(row, kind);
        sheet.Cells.SetColFormat(col, kind);
        break;
    }
  } catch (const base::Exception&) {
  }
  table.FixRefs();
  biff::TMemoryRecordSink after;
  table.SaveToStream(after);
  CheckConsistent(sheet, table);
  return 0;
}
