// The record layer, the shared string table and the format lookups at the size of a large
// export: 65,535 rows x 20 columns = 1,310,700 cells.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/utf.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_lists.h"
#include "engine/biff/record_reader.h"
#include "engine/records/cell_records.h"
#include "engine/records/cells.h"
#include "engine/records/format_operations.h"
#include "engine/strings/string_records.h"
#include "engine/template/empty_workbook.h"
#include "engine/workbook/workbook_records.h"

namespace {

using namespace engine;

// 65,535 x 20 = 1,310,700 cells, the count every benchmark below works through.
constexpr int kRows = 65535;
constexpr int kCols = 20;

// Cell texts as a census sheet has them: a name per row, codes, and many repeated markers.
std::vector<std::u16string> CellTexts() {
  std::vector<std::u16string> texts;
  // Reserved for every cell at once, so filling it does not reallocate.
  texts.reserve(static_cast<std::size_t>(kRows) * kCols);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      // The same pattern as the export benchmark: names in column 0, "(X)" in every fourth column,
      // numbers elsewhere.
      if (col == 0)
        texts.push_back(u"Census Tract " + base::Utf8ToUtf16(std::to_string(row)) +
                        u", Maricopa County");
      else if (col % 4 == 0)
        texts.push_back(u"(X)");
      else
        texts.push_back(base::Utf8ToUtf16(std::to_string(row * 31 + col)));
    }
  return texts;
}

// Text cells for every cell of the sheet, one text each, then the table's size and save.
void FillSharedStrings(benchmark::State& AState, const std::vector<std::u16string>& ATexts) {
  for (auto _ : AState) {
    // Each iteration starts from an empty table, so the counters describe one fill.
    strings::TSST table;
    std::vector<std::unique_ptr<strings::TLabelSSTRecord>> cells;
    cells.reserve(ATexts.size());
    for (std::size_t i = 0; i < ATexts.size(); ++i) {
      // The index is split into row and column: i = 45 gives row 2, column 5. The largest row,
      // 65,534, still fits in 16 bits.
      cells.push_back(strings::TLabelSSTRecord::CreateFromData(
          static_cast<std::uint16_t>(i / kCols), static_cast<std::uint16_t>(i % kCols), 15, table));
      cells.back()->SetAsString(ATexts[i]);
    }
    // Called once every cell has its text and before the size and the save, the same order
    // CellListSetAndSave keeps.
    table.FixRefs();
    biff::TMemoryRecordSink sink;
    std::int64_t size = table.TotalSize();
    table.SaveToStream(sink);
    benchmark::DoNotOptimize(size);
    // Reports table.Count(), so the two benchmarks show how the table counts mostly distinct texts
    // against repeated ones.
    AState.counters["strings"] = static_cast<double>(table.Count());
    AState.counters["sst_bytes"] = static_cast<double>(sink.Bytes().size());
  }
}

void SharedStringsMostlyDistinct(benchmark::State& AState) {
  FillSharedStrings(AState, CellTexts());
}
BENCHMARK(SharedStringsMostlyDistinct)->Unit(benchmark::kMillisecond);

void SharedStringsRepeated(benchmark::State& AState) {
  std::vector<std::u16string> texts;
  // 1000 texts, "Item 0" to "Item 999", in turn over 1,310,700 cells, so each one occurs about
  // 1,311 times.
  for (int cell = 0; cell < kRows * kCols; ++cell)
    texts.push_back(u"Item " + base::Utf8ToUtf16(std::to_string(cell % 1000)));
  FillSharedStrings(AState, texts);
}
BENCHMARK(SharedStringsRepeated)->Unit(benchmark::kMillisecond);

void CellRecordsSave(benchmark::State& AState) {
  for (auto _ : AState) {
    biff::TBaseRecordList list;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        auto cell = std::make_unique<records::TNumberRecord>(biff::rid::Number,
                                                             biff::TRecordData::Allocate(14));
        cell->SetRow(static_cast<std::uint16_t>(row));
        cell->SetColumn(static_cast<std::uint16_t>(col));
        list.Add(std::move(cell));
      }
    biff::TMemoryRecordSink sink;
    list.SaveToStream(sink);
    benchmark::DoNotOptimize(sink.Bytes().data());
    // The list's total size is read after the save, from the same list that was written.
    AState.counters["bytes"] = static_cast<double>(list.TotalSize());
  }
}
BENCHMARK(CellRecordsSave)->Unit(benchmark::kMillisecond);

// The export's path through the cells: every cell set through the cell list in row order (a
// tract name in the first column, shared markers, whole numbers and numbers with decimals that
// need a NUMBER record), then the cell block sized and written with the string table before it.
void CellListSetAndSave(benchmark::State& AState) {
  std::vector<records::TXlsCellValue> names;
  // 1000 names used in turn by row, so row 1234 gets the name for 234.
  for (int i = 0; i < 1000; ++i)
    names.push_back(
        {base::TVariant::FromString(u"Census Tract " + base::Utf8ToUtf16(std::to_string(i)) +
                                    u", Maricopa County"),
         -1, false});
  const records::TXlsCellValue marker{base::TVariant::FromString(u"(X)"), -1, false};
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    strings::TSST table;
    records::TColInfoList columns;
    records::TCells cells(table, columns);
    records::TCellList& list = cells.CellList();
    // One value reused for every number cell; only its Value changes from cell to cell.
    records::TXlsCellValue number;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        if (col == 0) {
          list.SetValueX2(row, col, names[static_cast<std::size_t>(row) % names.size()], {}, false);
        } else if (col % 4 == 0) {
          list.SetValueX2(row, col, marker, {}, false);
        } else {
          const double value = row * 31 + col;
          // Odd columns get whole numbers and the even columns that are not markers (2, 6, 10, 14,
          // 18) get values divided by 7; row 0, column 2 gives 2/7, about 0.2857, while column 3
          // gives 3.
          number.Value = base::TVariant::FromDouble(col % 2 ? value : value / 7);
          list.SetValueX2(row, col, number, {}, false);
        }
      }
    }
    // set_ms covers only the SetValueX2 loop; save_ms covers everything from FixRows to the cell
    // save.
    const auto set = std::chrono::steady_clock::now();
    cells.FixRows();
    table.FixRefs();
    // The string table is written before the cell block is sized and saved, as the export writes
    // them.
    biff::TMemoryRecordSink strings;
    table.SaveToStream(strings);
    const std::int64_t size = cells.FixTotalSize(false);
    biff::TMemoryRecordSink sink;
    cells.SaveToStream(sink);
    const auto saved = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sink.Bytes().data());
    AState.counters["set_ms"] = std::chrono::duration<double, std::milli>(set - start).count();
    AState.counters["save_ms"] = std::chrono::duration<double, std::milli>(saved - set).count();
    AState.counters["cell_bytes"] = static_cast<double>(size);
  }
}
BENCHMARK(CellListSetAndSave)->Unit(benchmark::kMillisecond);

void AddFormatPerCell(benchmark::State& AState) {
  const base::TXlsLocaleSettings settings;
  records::TXFRecordList xf;
  records::TFontRecordList fonts;
  records::TFormatRecordList formats(settings);
  // The format lists are filled from the template workbook's records, read one after another until
  // the Eof record.
  auto bytes = tmpl::TemplateWorkbookRecords();
  biff::TMemoryRecordSource source(bytes);
  biff::TRecordReader reader(source, workbook::WorkbookRecordFactory());
  biff::TRecordHeader header = reader.ReadHeader();
  for (;;) {
    auto record = biff::ReadRecord(reader, header);
    if (record->Id() == biff::rid::Eof) break;
    if (auto* r = dynamic_cast<records::TXFRecord*>(record.get())) {
      // Ownership moves from the generic pointer to the typed list; records of every other kind
      // are destroyed when the next iteration replaces record.
      record.release();
      xf.Add(std::unique_ptr<records::TXFRecord>(r));
    } else if (auto* f = dynamic_cast<records::TFontRecord*>(record.get())) {
      record.release();
      fonts.Add(std::unique_ptr<records::TFontRecord>(f));
    } else if (auto* n = dynamic_cast<records::TFormatRecord*>(record.get())) {
      record.release();
      formats.Add(std::unique_ptr<records::TFormatRecord>(n));
    }
  }
  records::TFormatLists lists{xf, fonts, formats};
  // Five kinds with the same Tahoma font: kind 0 has the empty format, kind 1 "0.00%", and kinds 2
  // to 4 "#,##0". Alignment follows i % 3, and only kind 4 is bold.
  std::vector<records::TTabrixFormat> kinds(5);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i].Font = {u"Tahoma", 160, 32760, {}, records::TTabrixUnderline::fu_None, 0, 0};
    kinds[i].Format = i == 0 ? u"" : i == 1 ? u"0.00%" : u"#,##0";
    kinds[i].HAlignment = static_cast<records::THTabrixAlignment>(i % 3);
    if (i == 4) kinds[i].Font.Style.Include(records::TTabrixFontStyle::flsBold);
  }
  for (auto _ : AState) {
    int sum = 0;
    for (int cell = 0; cell < kRows * kCols; ++cell)
      sum += records::AddFormat(lists, kinds[cell % kinds.size()]);
    benchmark::DoNotOptimize(sum);
  }
  // Read after all iterations, so it shows how many XF records the lists hold after every
  // AddFormat call.
  AState.counters["xf"] = static_cast<double>(xf.Count());
}
BENCHMARK(AddFormatPerCell)->Unit(benchmark::kMillisecond);

}  // namespace
