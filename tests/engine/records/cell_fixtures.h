// Shortcuts for the tests of cells, rows and columns: a sheet's cells with their string table,
// values set by cell name ("B3"), the sheet's records read from bytes as its loader hands them
// over, and what a save writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/hex.h"
#include "base/utf.h"
#include "engine/biff/record_ids.h"
#include "engine/records/cells.h"
#include "engine/records/col_info.h"
#include "engine/records/sheet_cells.h"
#include "engine/strings/string_records.h"
#include "range_fixtures.h"
#include "support/record_bytes.h"

namespace cell_tests {

namespace biff = engine::biff;
namespace records = engine::records;
namespace strings = engine::strings;
using base::TVariant;
using range_tests::CellName;
using range_tests::ParseCell;
using testing_support::Hex;
using testing_support::RaisedMessage;

inline TVariant Number(double AValue) {
  return TVariant::FromDouble(AValue);
}
inline TVariant Text(std::u16string AText) {
  return TVariant::FromString(std::move(AText));
}

// A worksheet's cells, rows and columns with a string table of their own.
struct TSheet {
  strings::TSST SST;
  biff::TBaseRecordList Misc1;
  biff::TBaseRecordList Misc2;
  records::TSheetSettings Settings = records::TSheetSettings::ForWorksheet(Misc1, Misc2);
  records::TRangeList Ranges{range_tests::WalkerFormulas()};
  records::TSheetCells Sheet{SST, Settings, Ranges};

  records::TCells& Cells() { return Sheet.Cells(); }
  records::TCellList& List() { return Sheet.CellList(); }

  void Set(std::string_view ACell, const TVariant& AValue, int AXF = -1) {
    int row = 0;
    int col = 0;
    ParseCell(ACell, row, col);
    List().SetValueX2(row, col, {AValue, AXF, false}, {}, false);
  }
  records::TXlsCellValue Get(std::string_view ACell) {
    int row = 0;
    int col = 0;
    ParseCell(ACell, row, col);
    return List().GetValue(row, col);
  }

  // The bytes of the cell block, checked against the size the cells report.
  std::vector<std::uint8_t> Saved() {
    // Text cells write the index their string got in the table written before them.
    biff::TMemoryRecordSink strings;
    SST.FixRefs();
    SST.SaveToStream(strings);
    const std::int64_t size = Cells().FixTotalSize(false);
    biff::TMemoryRecordSink sink;
    Cells().SaveToStream(sink);
    EXPECT_EQ(static_cast<std::int64_t>(sink.Bytes().size()), size);
    return sink.Bytes();
  }

  // Feeds the records of the bytes to the sheet as its loader does.
  void Load(std::string_view AHex);
};

// Feeds the records of the bytes to the cells, rows and columns as the sheet's loader does (text
// cells take their strings from ASST, as written last), then completes the rows.
inline void LoadRecords(records::TSheetCells& ASheet, strings::TSST& ASST,
                        const std::vector<std::uint8_t>& ABytes) {
  for (auto& record : testing_support::ReadAllRecords(ABytes)) {
    if (auto* row = dynamic_cast<records::TRowRecord*>(record.get())) {
      record.release();
      ASheet.Cells().AddRow(std::unique_ptr<records::TRowRecord>(row));
    } else if (auto* run = dynamic_cast<records::TMultipleValueRecord*>(record.get())) {
      ASheet.Cells().AddMultipleCells(*run);
    } else if (auto* cell = dynamic_cast<biff::TCellRecord*>(record.get())) {
      if (auto* label = dynamic_cast<strings::TLabelSSTRecord*>(cell)) label->AttachToSST(ASST);
      record.release();
      ASheet.Cells().AddCell(std::unique_ptr<biff::TCellRecord>(cell));
    } else if (auto* columns = dynamic_cast<records::TColInfoRecord*>(record.get())) {
      ASheet.LoadColInfo(*columns);
    } else if (auto* width = dynamic_cast<records::TDefColWidthRecord*>(record.get())) {
      ASheet.LoadDefColWidth(*width);
    } else if (auto* standard = dynamic_cast<records::TStandardWidthRecord*>(record.get())) {
      ASheet.LoadStandardWidth(*standard);
    } else if (auto* height = dynamic_cast<records::TDefRowHeightRecord*>(record.get())) {
      ASheet.LoadDefRowHeight(*height);
    } else if (auto* dimensions = dynamic_cast<records::TDimensionsRecord*>(record.get())) {
      ASheet.LoadDimensions(*dimensions);
    }
  }
  ASheet.Cells().FixRows();
}

inline void TSheet::Load(std::string_view AHex) {
  LoadRecords(Sheet, SST, Hex(AHex));
}

// A cell that stands for a formula record: it writes a STRING record of its cached text after
// itself, and remembers how it was counted and arranged.
class TFakeFormula final : public biff::TConcreteRecord<TFakeFormula, biff::TCellRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static std::unique_ptr<TFakeFormula> Create() {
    return std::make_unique<TFakeFormula>(biff::rid::Formula, biff::TRecordData::Allocate(22));
  }
  static constexpr std::string_view kStringRecord = "07 02 04 00 01 00 00 41";

  bool IsFormula() const noexcept override { return true; }
  TVariant GetValue() const override { return Text(u"A"); }
  std::int64_t FixTotalSize(bool ANeedsRecalc) override {
    RecalcAsked = ANeedsRecalc;
    return TotalSize();
  }
  std::int64_t TotalSize() const override { return TConcreteRecord::TotalSize() + 8; }
  void SaveToStream(biff::TRecordSink& AStream) override {
    TConcreteRecord::SaveToStream(AStream);
    const auto bytes = Hex(kStringRecord);
    AStream.WriteMem(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo) override {
    Arranged.push_back({ARowPos, ARowCount, AColPos, AColCount, ASheetInfo.InsSheet});
    TConcreteRecord::ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount, ASheetInfo);
  }
  void ArrangeCopyRowsAndCols(int ARowOffset, int AColOffset) override {
    CopyOffsets.push_back({ARowOffset, AColOffset});
    TConcreteRecord::ArrangeCopyRowsAndCols(ARowOffset, AColOffset);
  }

  bool RecalcAsked = false;
  std::vector<std::vector<int>> Arranged;
  std::vector<std::vector<int>> CopyOffsets;
};

// "A1=1 B1=x C2=(blank) D2=TRUE": every cell of the sheet in row order, with its XF after a
// slash when it is not 15.
inline std::string Dump(records::TCellList& AList) {
  std::string text;
  for (std::size_t row = 0; row < AList.Count(); ++row) {
    records::TCellRecordList& cells = AList.GetItems(row);
    if (!cells.Sorted()) cells.Sort();
    for (std::size_t i = 0; i < cells.Count(); ++i) {
      const biff::TCellRecord& cell = *cells[i];
      const TVariant value = cell.GetValue();
      std::string shown = value.IsEmpty()     ? "(blank)"
                          : value.IsBoolean() ? (value.AsBoolean() ? "TRUE" : "FALSE")
                                              : base::Utf16ToUtf8(value.ToText());
      text += (text.empty() ? "" : " ") + CellName(cell.Row(), cell.Column()) + "=" + shown;
      if (cell.XF() != 15) text += "/" + std::to_string(cell.XF());
    }
  }
  return text;
}

// The ids of the records in the bytes, in order.
inline std::vector<std::uint16_t> RecordIds(const std::vector<std::uint8_t>& ABytes) {
  std::vector<std::uint16_t> ids;
  for (const auto& record : testing_support::ReadAllRecords(ABytes)) ids.push_back(record->Id());
  return ids;
}

}  // namespace cell_tests
