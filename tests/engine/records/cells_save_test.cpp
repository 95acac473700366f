// Writing a sheet's rows and cells (DIMENSIONS, ROW records and cells in blocks of 32 rows,
// runs joined into MULRK and MULBLANK), their size, and loading them from the records of a file.
#include <gtest/gtest.h>

#include <random>

#include "cell_fixtures.h"

namespace {

using namespace cell_tests;
namespace rid = engine::biff::rid;

TEST(CellsSave, WritesASmallSheetByteForByte) {
  TSheet sheet;
  sheet.Set("A1", Number(1));
  sheet.Set("B1", Number(2.5));
  sheet.Set("C1", Number(1.0 / 3));
  sheet.Set("A2", Text(u"x"));
  sheet.Set("B3", TVariant(), 21);
  sheet.Set("C3", TVariant(), 21);
  sheet.Set("A4", TVariant::FromBoolean(true));
  // ROW records: row, first column, last column + 1, height 255, reserved, options 0 and 1,
  // XF 15. MULRK: row, first column, (XF, RK value) per cell, last column.
  const auto expected =
      Hex("00 02 0E 00  00 00 00 00  04 00 00 00  00 00  03 00  00 00"  // DIMENSIONS A1:C4
          "08 02 10 00  00 00  00 00  03 00  FF 00  00 00 00 00  00 01  0F 00"
          "08 02 10 00  01 00  00 00  01 00  FF 00  00 00 00 00  00 01  0F 00"
          "08 02 10 00  02 00  00 00  03 00  FF 00  00 00 00 00  00 01  0F 00"
          "08 02 10 00  03 00  00 00  01 00  FF 00  00 00 00 00  00 01  0F 00"
          "BD 00 12 00  00 00  00 00  0F 00 00 00 F0 3F  0F 00 00 00 04 40  01 00"  // 1, 2.5
          "03 02 0E 00  00 00  02 00  0F 00  55 55 55 55 55 55 D5 3F"  // NUMBER C1 = 1/3
          "FD 00 0A 00  01 00  00 00  0F 00  00 00 00 00"              // LABELSST A2, string 0
          "BE 00 0A 00  02 00  01 00  15 00  15 00  02 00"             // MULBLANK B3:C3, XF 21
          "05 02 08 00  03 00  00 00  0F 00  01 00");                  // BOOLERR A4 = TRUE
  EXPECT_EQ(sheet.Saved(), expected);
}

struct TRunCase {
  std::vector<std::pair<std::string_view, TVariant>> Cells;  // all in row 1
  std::vector<std::uint16_t> Ids;                            // after DIMENSIONS and ROW
  std::vector<std::size_t> Sizes;                            // of each, header included
};

TEST(CellsSave, JoinsNeighbouringRKAndBlankCells) {
  const TVariant blank;  // with XF 21 below
  const TRunCase cases[] = {
      {{{"A1", Number(1)}, {"B1", Number(2)}, {"C1", Number(3)}}, {rid::MulRk}, {28}},
      {{{"A1", Number(1)}, {"B1", Number(1.0 / 3)}}, {rid::Rk, rid::Number}, {14, 18}},
      {{{"A1", blank}, {"B1", blank}}, {rid::MulBlank}, {14}},
      {{{"A1", Number(1)}, {"B1", Number(2)}, {"C1", Number(0.3 / 7)}, {"D1", Number(4)}},
       {rid::MulRk, rid::Number, rid::Rk},
       {22, 18, 14}},
      {{{"A1", Number(1)}, {"C1", Number(2)}}, {rid::Rk, rid::Rk}, {14, 14}},
      {{{"A1", blank}, {"B1", Number(2)}, {"C1", blank}},
       {rid::Blank, rid::Rk, rid::Blank},
       {10, 14, 10}},
      {{{"IU1", Number(1)}, {"IV1", Number(2)}}, {rid::MulRk}, {22}},
  };
  for (const TRunCase& c : cases) {
    TSheet sheet;
    for (const auto& [name, value] : c.Cells) sheet.Set(name, value, value.IsEmpty() ? 21 : -1);
    auto records = testing_support::ReadAllRecords(sheet.Saved());
    ASSERT_EQ(records.size(), 2 + c.Ids.size()) << c.Cells[0].first;
    for (std::size_t i = 0; i < c.Ids.size(); ++i) {
      EXPECT_EQ(records[2 + i]->Id(), c.Ids[i]) << i;
      EXPECT_EQ(static_cast<std::size_t>(records[2 + i]->TotalSize()), c.Sizes[i]) << i;
    }
  }
}

TEST(CellsSave, BlocksOf32RowsStartAtTheFirstRowWithARowRecord) {
  TSheet sheet;
  sheet.Set("D41", Number(1));
  sheet.Set("A72", Number(2));
  sheet.Set("A73", Number(3));
  const auto bytes = sheet.Saved();
  // Rows 40..71 make the first block, row 72 the second.
  EXPECT_EQ(RecordIds(bytes), (std::vector<std::uint16_t>{rid::Dimensions, rid::Row, rid::Row,
                                                          rid::Rk, rid::Rk, rid::Row, rid::Rk}));
  // DIMENSIONS: rows 40 to 72 + 1, columns 0 to 3 + 1.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 18),
            Hex("00 02 0E 00  28 00 00 00  49 00 00 00  00 00  04 00  00 00"));

  // One cell at row 40: DIMENSIONS (40, 41, 0, 4), its ROW record, the cell.
  TSheet single;
  single.Set("D41", Number(1));
  const auto one = single.Saved();
  EXPECT_EQ(RecordIds(one), (std::vector<std::uint16_t>{rid::Dimensions, rid::Row, rid::Rk}));
  EXPECT_EQ(std::vector<std::uint8_t>(one.begin(), one.begin() + 18),
            Hex("00 02 0E 00  28 00 00 00  29 00 00 00  00 00  04 00  00 00"));
}

TEST(CellsSave, AnEmptySheetWritesOnlyItsDimensions) {
  TSheet sheet;
  EXPECT_EQ(sheet.Saved(), Hex("00 02 0E 00  00 00 00 00  00 00 00 00  00 00  01 00  00 00"));
}

// A sheet as a file gives it: ROW records with their reserved word set, a MULRK of three cells,
// a MULBLANK, INDEX and DBCELL records, cells of one row out of column order.
constexpr std::string_view kLoadedSheet =
    "0B 02 10 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"     // INDEX
    "08 02 10 00  00 00  00 00  06 00  2C 01  AA BB 00 00  40 01  0F 00"  // ROW 0, 300 twips
    "08 02 10 00  02 00  01 00  04 00  FF 00  CC DD 00 00  00 01  0F 00"  // ROW 2
    "BD 00 18 00  00 00  01 00  10 00 00 00 F0 3F  11 00 00 00 00 40"     // MULRK B1:D1 =
    "             12 00 00 00 E0 3F  03 00"                               // 1, 2, 0.5
    "03 02 0E 00  00 00  00 00  0F 00  00 00 00 00 00 00 F8 3F"           // NUMBER A1 = 1.5
    "BE 00 0A 00  02 00  02 00  14 00  14 00  03 00"                      // MULBLANK C3:D3
    "7E 02 0A 00  02 00  01 00  0F 00  0A 00 00 00"                       // RK B3 = 2
    "7E 02 0A 00  05 00  00 00  0F 00  00 00 F0 3F"                       // RK A6, no ROW
    "D7 00 04 00  00 00 00 00";                                           // DBCELL

TEST(CellsLoad, ExpandsRunsTakesRowsAndWritesThemBack) {
  TSheet sheet;
  sheet.Load(kLoadedSheet);
  EXPECT_EQ(Dump(sheet.List()),
            "A1=1.5 B1=1/16 C1=2/17 D1=0.5/18 B3=2 C3=(blank)/20 "
            "D3=(blank)/20 A6=1");
  EXPECT_EQ(sheet.Sheet.GetRowHeight(0), 300);
  // Row 5 had cells but no ROW record: it gets one spanning them.
  ASSERT_TRUE(sheet.Cells().RowList().HasRow(5));
  EXPECT_EQ(sheet.Cells().RowList().Row(5).MaxCol(), 1);

  const auto bytes = sheet.Saved();
  EXPECT_EQ(RecordIds(bytes),
            (std::vector<std::uint16_t>{rid::Dimensions, rid::Row, rid::Row, rid::Row, rid::Number,
                                        rid::MulRk, rid::Rk, rid::MulBlank, rid::Rk}));
  // The reserved word of a ROW record read is cleared; the options are carried.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.begin() + 38),
            Hex("08 02 10 00  00 00 00 00 06 00  2C 01  00 00 00 00  40 01  0F 00"));
}

TEST(CellsLoad, RefusesMalformedRowsAndRuns) {
  struct TBadCase {
    std::string_view Records;
    const char* Message;
  };
  const TBadCase cases[] = {
      {"08 02 10 00  01 00 00 00 00 00 FF 00 00 00 00 00 00 01 0F 00"
       "08 02 10 00  01 00 00 00 00 00 FF 00 00 00 00 00 00 01 0F 00",
       "Duplicated ROW record"},
      {"08 02 06 00  01 00 00 00 00 00", "Record with ID 0x208 is invalid"},
      // Not a whole number of cells; no cells; cells past the last column.
      {"BD 00 0B 00  00 00 00 00  0F 00 00 00 F0 3F  00", "Record with ID 0xBD is invalid"},
      {"BE 00 06 00  00 00 00 00  00 00", "Record with ID 0xBE is invalid"},
      {"BE 00 0A 00  00 00 FF 00  0F 00 0F 00  00 01", "Record with ID 0xBE is invalid"},
      {"7E 02 0A 00  00 00 00 01  0F 00  00 00 F0 3F", "Invalid Column (256)"},
  };
  for (const TBadCase& c : cases) {
    TSheet sheet;
    EXPECT_EQ(RaisedMessage([&] { sheet.Load(c.Records); }), c.Message) << c.Records;
  }
}

TEST(CellsSave, AFormulaRecordWritesItselfAndCountsItsOwnSize) {
  TSheet sheet;
  sheet.Set("B2", Number(7));
  auto formula = TFakeFormula::Create();
  TFakeFormula* placed = formula.get();
  sheet.List().SetCellRecord(1, 0, std::move(formula));
  EXPECT_EQ(sheet.Cells().RowList().Row(1).MinCol(), 0);

  records::TXlsCellValue value = sheet.Get("A2");
  EXPECT_TRUE(value.IsFormula);
  EXPECT_EQ(value.Value, Text(u"A"));
  EXPECT_EQ(value.XF, 0);
  EXPECT_EQ(sheet.Cells().FixTotalSize(true), 18 + 20 + 26 + 8 + 14);
  EXPECT_TRUE(placed->RecalcAsked);
  const auto bytes = sheet.Saved();
  EXPECT_FALSE(placed->RecalcAsked);
  EXPECT_EQ(RecordIds(bytes), (std::vector<std::uint16_t>{rid::Dimensions, rid::Row, rid::Formula,
                                                          rid::String, rid::Rk}));

  // A value set over it replaces it; no record clears the place.
  sheet.List().SetCellRecord(1, 1, nullptr);
  EXPECT_EQ(sheet.Get("B2").XF, -1);
  sheet.Set("A2", Number(3));
  EXPECT_EQ(Dump(sheet.List()), "A2=3/0");
}

// Random sheets: the size reported is the size written, and the bytes load back as the same
// cells.
TEST(CellsSave, TotalSizeIsWhatIsWrittenForRandomSheets) {
  std::mt19937 random(20240611);
  auto pick = [&random](int AMax) { return static_cast<int>(random() % (AMax + 1)); };
  const std::u16string texts[] = {u"a", u"Census Tract 1", u"(X)", u"\u00e9t\u00e9", u"\u4e2d"};
  for (int round = 0; round < 2000; ++round) {
    TSheet sheet;
    const int lastRow = pick(3) == 0 ? 300 : 12;
    const int lastCol = pick(3) == 0 ? 255 : 10;
    for (int op = pick(80); op >= 0; --op) {
      const int row = pick(lastRow);
      const int col = pick(lastCol);
      records::TXlsCellValue value;
      switch (pick(8)) {
        case 0:
          value.Value = Number(pick(2000) - 1000);
          break;
        case 1:
          value.Value = Number(pick(100) / 7.0);
          break;
        case 2:
          value.Value = Text(texts[pick(4)]);
          break;
        case 3:
          value.Value = TVariant::FromBoolean(pick(1));
          break;
        case 4:
          value.XF = 20 + pick(2);
          break;
        case 5:
          value.XF = 15;
          break;
        case 6:
          sheet.Sheet.SetRowHeight(row, 300 + pick(100));
          continue;
        case 7:
          value.Value = Number(pick(50) + 0.25);
          value.XF = pick(1) ? -1 : 22;
          break;
        default:
          sheet.Sheet.SetRowHidden(row, pick(1));
          continue;
      }
      sheet.List().SetValueX2(row, col, value, {}, false);
    }
    const std::vector<std::uint8_t> bytes = sheet.Saved();
    TSheet reloaded;
    LoadRecords(reloaded.Sheet, sheet.SST, bytes);
    ASSERT_EQ(Dump(reloaded.List()), Dump(sheet.List())) << "round " << round;
    ASSERT_EQ(reloaded.Saved(), bytes) << "round " << round;
  }
}

}  // namespace
