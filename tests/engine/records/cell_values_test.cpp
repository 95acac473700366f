// Setting, reading and formatting cells: which record a value becomes, what it reads back as,
// the limits of the sheet, and how the rows' ROW records follow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cell_fixtures.h"
#include "engine/records/cell_records.h"
#include "engine/records/rk_values.h"

namespace {

using namespace cell_tests;
using base::TVarType;
namespace rid = engine::biff::rid;

struct TRKCase {
  double Number;
  bool Encodable;
  std::uint32_t RK;
};

TEST(RKValues, EncodeTheNumbersThatHaveAnExactForm) {
  const TRKCase cases[] = {
      {1, true, 0x3FF00000},           // a double with its lower 34 bits zero
      {2.5, true, 0x40040000},         //
      {-5, true, 0xC0140000},          //
      {1234567, true, 0x004B5A1E},     // 1234567 x 4 + 2: the integer form
      {0.01, true, 0x3FF00001},        // 1.0, times 100
      {12345.67, true, 0x004B5A1F},    // the integer 1234567, times 100
      {0.1, true, 0x40240001},         // 10.0, times 100
      {-536870911, true, 0x80000006},  // the integer form, negative
      {536870911, true, 0x7FFFFFFE},   // the largest integer
      {1.0 / 3, false, 0},             //
      {536870913, false, 0},           // an odd integer past 30 bits
      {-536870913, false, 0},          //
      {0.001, false, 0},               //
      // Times 100 this is a whole number, but its hundredth is a different double.
      {std::nextafter(2042097.39, 3e6), false, 0},
  };
  for (const TRKCase& c : cases) {
    std::uint32_t rk = 0;
    ASSERT_EQ(engine::records::EncodeRK(c.Number, rk), c.Encodable) << c.Number;
    if (!c.Encodable) continue;
    EXPECT_EQ(rk, c.RK) << c.Number;
    EXPECT_EQ(engine::records::DecodeRK(rk), c.Number) << c.Number;
  }
  // Reading 0.1 back divides 10 by 100.
  EXPECT_EQ(engine::records::DecodeRK(0x40240001), 10.0 / 100);
}

struct TKindCase {
  const char* Name;
  TVariant Value;
  std::uint16_t Id;  // 0: no cell
};

TEST(SetValueX2, ChoosesTheRecordByTheKindOfValue) {
  const TKindCase cases[] = {
      {"double with an RK form", Number(2.5), rid::Rk},
      {"double without", Number(1.0 / 3), rid::Number},
      {"16-bit", TVariant::FromInteger(-7, TVarType::SmallInt), rid::Rk},
      {"32-bit", TVariant::FromInteger(1 << 30, TVarType::Integer), rid::Rk},
      {"64-bit of 50 bits", TVariant::FromInteger(1000000000000001, TVarType::Int64), rid::Number},
      {"8-bit unsigned", TVariant::FromInteger(200, TVarType::Byte), rid::Rk},
      {"32-bit unsigned", TVariant::FromInteger(4000000000, TVarType::LongWord), rid::Number},
      {"single", TVariant::FromDouble(0.5, TVarType::Single), rid::Rk},
      {"currency", TVariant::FromCurrency(12300), rid::Rk},
      {"currency without RK form", TVariant::FromCurrency(12345), rid::Number},
      {"date", TVariant::FromDate(45000.25), rid::Rk},
      {"custom kind", TVariant::FromCustom(300, 3.5), rid::Rk},
      {"text", Text(u"census"), rid::LabelSst},
      {"Boolean", TVariant::FromBoolean(false), rid::BoolErr},
      {"empty", TVariant(), 0},
      {"null", TVariant::Null(), 0},
      {"empty text", Text(u""), 0},
      {"error value", TVariant::FromError(7), 0},
      {"unsigned 64-bit", TVariant::FromUInt64(5), 0},
  };
  for (const TKindCase& c : cases) {
    TSheet sheet;
    sheet.Set("B2", c.Value);
    const biff::TCellRecord* cell = sheet.List().FindCell(1, 1);
    EXPECT_EQ(cell ? cell->Id() : 0, c.Id) << c.Name;
    if (!cell || c.Value.IsString()) continue;
    const records::TXlsCellValue read = sheet.Get("B2");
    if (c.Value.IsBoolean())
      EXPECT_EQ(read.Value, c.Value) << c.Name;
    else
      EXPECT_EQ(read.Value.AsDouble(), c.Value.AsDouble()) << c.Name;
  }
}

TEST(GetValueX2, ReadsEveryKindOfCellWithItsFormat) {
  TSheet sheet;
  sheet.Set("A1", Number(1234567), 21);
  sheet.Set("B1", Number(1.0 / 3));
  sheet.Set("C1", TVariant::FromBoolean(true));
  sheet.Set("D1", TVariant(), 30);
  const strings::TRTFRun runs[] = {{0, 5}, {3, 6}};
  sheet.List().SetValueX2(0, 4, {Text(u"rich text"), -1, false}, runs, false);

  records::TXlsCellValue value;
  strings::TRTFRunList readRuns;
  sheet.List().GetValueX2(0, 0, value, readRuns);
  EXPECT_EQ(value.Value, Number(1234567));
  EXPECT_EQ(value.XF, 21);
  EXPECT_FALSE(value.IsFormula);
  EXPECT_EQ(sheet.Get("B1").Value, Number(1.0 / 3));
  EXPECT_EQ(sheet.Get("C1").Value, TVariant::FromBoolean(true));
  EXPECT_TRUE(sheet.Get("D1").Value.IsEmpty());
  EXPECT_EQ(sheet.Get("D1").XF, 30);
  sheet.List().GetValueX2(0, 4, value, readRuns);
  EXPECT_EQ(value.Value, Text(u"rich text"));
  EXPECT_EQ(readRuns, (strings::TRTFRunList{{0, 5}, {3, 6}}));
  // No cell: empty, XF -1, and the runs of an earlier read are gone.
  sheet.List().GetValueX2(0, 5, value, readRuns);
  EXPECT_TRUE(value.Value.IsEmpty());
  EXPECT_EQ(value.XF, -1);
  EXPECT_TRUE(readRuns.empty());
  EXPECT_EQ(sheet.Get("Z900").XF, -1);
}

TEST(CellLimits, RowsAndColumnsOutsideTheSheetAreRefused) {
  TSheet sheet;
  sheet.List().SetValueX2(65535, 255, {Number(1), -1, false}, {}, false);
  EXPECT_EQ(sheet.List().GetValue(65535, 255).Value, Number(1));

  records::TCellList& list = sheet.List();
  records::TXlsCellValue value{Number(2), -1, false};
  struct TLimitCase {
    int Row;
    int Col;
    const char* Message;
  };
  const TLimitCase cases[] = {{65536, 0, "Invalid Row (65536)"},
                              {-1, 0, "Invalid Row (-1)"},
                              {0, 256, "Invalid Column (256)"},
                              {0, -1, "Invalid Column (-1)"},
                              {70000, 300, "Invalid Row (70000)"}};
  for (const TLimitCase& c : cases) {
    EXPECT_EQ(RaisedMessage([&] { list.SetValueX2(c.Row, c.Col, value, {}, false); }), c.Message);
    EXPECT_EQ(RaisedMessage([&] { list.GetValue(c.Row, c.Col); }), c.Message);
    EXPECT_EQ(RaisedMessage([&] { list.SetFormat(c.Row, c.Col, 20); }), c.Message);
  }
  EXPECT_EQ(Dump(list), "IV65536=1");
}

TEST(CellRecords, BoolErrHoldsBooleansAndTheSevenErrors) {
  auto cell = records::TBoolErrRecord::CreateFromData(0, 0, 15);
  const char16_t* errors[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",
                              u"#NAME?", u"#NUM!",   u"#N/A"};
  const std::uint8_t codes[] = {0, 7, 15, 23, 29, 36, 42};
  for (std::size_t i = 0; i < std::size(errors); ++i) {
    cell->SetValue(Text(errors[i]));
    EXPECT_EQ(cell->GetByte(6), codes[i]);
    EXPECT_TRUE(cell->IsError());
    EXPECT_EQ(cell->GetValue(), Text(errors[i]));
  }
  cell->SetValue(TVariant::FromBoolean(true));
  EXPECT_EQ(testing_support::Written(*cell), Hex("05 02 08 00 00 00 00 00 0F 00 01 00"));
  EXPECT_EQ(RaisedMessage([&] { cell->SetValue(Text(u"#BAD")); }),
            "Invalid cell error code: \"#BAD\"");
  EXPECT_EQ(RaisedMessage([&] { cell->SetValue(TVariant::Null()); }), "Invalid cell value: \"\"");
  EXPECT_EQ(RaisedMessage([&] { cell->SetValue(Number(2.5)); }), "Invalid cell value: \"2.5\"");
  // Refused values leave the cell as it was.
  EXPECT_EQ(cell->GetValue(), TVariant::FromBoolean(true));
  // An unknown code reads as the first error.
  cell->SetByte(6, 99);
  cell->SetByte(7, 1);
  EXPECT_EQ(cell->GetValue(), Text(u"#NULL!"));
}

TEST(CellRecords, RKRefusesANumberWithoutAnRKForm) {
  auto cell = records::TRKRecord::CreateFromData(0, 0, 15);
  cell->SetValue(12345.67);
  EXPECT_EQ(cell->RK(), 0x004B5A1Fu);
  EXPECT_EQ(RaisedMessage([&] { cell->SetValue(0.125e-10); }), "Invalid cell value: \"1.25e-11\"");
  EXPECT_EQ(cell->Value(), 12345.67);
}

TEST(SetValueX2, DatesLose1462DaysIn1904Workbooks) {
  TSheet sheet;
  sheet.List().SetValueX2(0, 0, {TVariant::FromDate(40000), -1, false}, {}, true);
  sheet.List().SetValueX2(0, 1, {Number(40000), -1, false}, {}, true);
  sheet.List().SetValueX2(0, 2, {TVariant::FromDate(40000), -1, false}, {}, false);
  EXPECT_EQ(Dump(sheet.List()), "A1=38538 B1=40000 C1=40000");
}

TEST(SetValueX2, EmptyValuesMakeBlanksOnlyWithAFormatOfTheirOwn) {
  TSheet sheet;
  sheet.Set("A3", Number(1));
  // Below the used rows nothing stays behind, not even a ROW record.
  sheet.Set("B6", TVariant());
  sheet.Set("B7", Text(u""));
  EXPECT_EQ(sheet.Cells().RowList().Count(), 3u);
  EXPECT_EQ(sheet.List().Count(), 3u);
  // Above the last used row the ROW record made for the call stays.
  sheet.Set("B1", TVariant());
  EXPECT_TRUE(sheet.Cells().RowList().HasRow(0));
  EXPECT_EQ(Dump(sheet.List()), "A3=1");
  // A format of its own makes a BLANK; the place's default does not.
  sheet.Set("B1", TVariant(), 21);
  sheet.Set("C1", TVariant(), 15);
  EXPECT_EQ(Dump(sheet.List()), "B1=(blank)/21 A3=1");
  // Without a format a value keeps the cell's.
  sheet.Set("B1", Number(5));
  EXPECT_EQ(Dump(sheet.List()), "B1=5/21 A3=1");
  // Emptying a formatted cell without a format keeps it as a BLANK of that format.
  sheet.Set("B1", TVariant());
  EXPECT_EQ(Dump(sheet.List()), "B1=(blank)/21 A3=1");
  sheet.Set("B1", TVariant(), 15);
  EXPECT_EQ(Dump(sheet.List()), "A3=1");
}

TEST(SetValueX2, ClearingTheLastRowDropsTheEmptyRowsAtTheEnd) {
  TSheet sheet;
  sheet.Set("A2", Number(1));
  sheet.Set("A5", Number(2));
  sheet.Set("A9", Number(3));
  sheet.Sheet.SetRowHeight(4, 400);  // row 5 is modified
  sheet.Set("A5", TVariant(), 15);
  sheet.Set("A9", TVariant(), 15);
  // Row 9 and the empty entries before it go; row 5 stays for its height.
  EXPECT_EQ(sheet.Cells().RowList().Count(), 5u);
  EXPECT_TRUE(sheet.Cells().RowList().HasRow(4));
  EXPECT_EQ(sheet.Cells().RowList().Row(4).MaxCol(), 0);
  sheet.Sheet.AutoRowHeight(4, true);
  sheet.Set("A2", TVariant(), 15);
  EXPECT_EQ(sheet.Cells().RowList().Count(), 0u);
  EXPECT_EQ(sheet.List().Count(), 0u);
}

TEST(SetValueX2, RowRecordsSpanTheirCells) {
  TSheet sheet;
  sheet.Set("B1", Number(1));
  sheet.Set("C1", Number(2));
  const records::TRowRecord& row = sheet.Cells().RowList().Row(0);
  EXPECT_EQ(row.MinCol(), 0);
  EXPECT_EQ(row.MaxCol(), 3);
  sheet.Set("E1", Number(3));
  EXPECT_EQ(row.MaxCol(), 5);
  // Clearing a cell fits the span to the cells left.
  sheet.Set("E1", TVariant());
  EXPECT_EQ(row.MinCol(), 1);
  EXPECT_EQ(row.MaxCol(), 3);
  // A cell left of the span widens it.
  sheet.Set("A1", Number(4));
  EXPECT_EQ(row.MinCol(), 0);
}

TEST(SetFormat, ChangesTheFormatAndKeepsTheValue) {
  TSheet sheet;
  sheet.Set("A1", Text(u"kept"));
  sheet.List().SetFormat(0, 0, 22);
  sheet.List().SetFormat(0, 1, 23);
  sheet.List().SetFormat(0, 2, 15);
  EXPECT_EQ(Dump(sheet.List()), "A1=kept/22 B1=(blank)/23");
}

TEST(CellFormats, RowAndColumnFormatsSpreadToCellsAndBecomeDefaults) {
  TSheet sheet;
  sheet.Set("B1", Number(1));
  sheet.Set("B2", Number(2), 30);
  sheet.Set("C2", Number(3));
  sheet.Sheet.SetColFormat(1, 40);
  EXPECT_EQ(Dump(sheet.List()), "B1=1/40 B2=2/40 C2=3");
  sheet.Sheet.SetRowFormat(1, 41);
  EXPECT_EQ(Dump(sheet.List()), "B1=1/40 B2=2/41 C2=3/41");
  EXPECT_EQ(sheet.Sheet.GetRowFormat(1), 41);
  EXPECT_EQ(sheet.Sheet.GetColFormat(1), 40);
  EXPECT_EQ(sheet.Sheet.GetRowFormat(0), -1);
  EXPECT_EQ(sheet.Sheet.GetColFormat(0), -1);
  // New cells without a format: the row's first, then the column's, then 15.
  sheet.Set("D2", Number(4));
  sheet.Set("B3", Number(5));
  sheet.Set("A3", Number(6));
  EXPECT_EQ(Dump(sheet.List()), "B1=1/40 B2=2/41 C2=3/41 D2=4/41 A3=6 B3=5/40");
  // The default format of a place makes no BLANK there.
  sheet.Set("E2", TVariant(), 41);
  sheet.Set("B4", TVariant(), 40);
  EXPECT_EQ(sheet.List().FindCell(1, 4), nullptr);
  EXPECT_EQ(sheet.List().FindCell(3, 1), nullptr);
}

TEST(SetValueX2, ARefusedValueChangesNothing) {
  TSheet sheet;
  sheet.Set("A1", Number(1));
  const std::u16string tooLong(70000, u'x');
  EXPECT_EQ(RaisedMessage([&] { sheet.Set("A1", Text(tooLong)); }), "Invalid String record");
  EXPECT_EQ(RaisedMessage([&] { sheet.Set("C5", Text(tooLong)); }), "Invalid String record");
  EXPECT_EQ(Dump(sheet.List()), "A1=1");
  EXPECT_EQ(sheet.Cells().RowList().Count(), 1u);
}

TEST(SetValueX2, TextCellsShareTheirStringsAndGiveThemBack) {
  TSheet sheet;
  sheet.Set("A1", Text(u"same"));
  sheet.Set("A2", Text(u"same"));
  ASSERT_EQ(sheet.SST.Count(), 1u);
  const strings::TSST::TEntry entry = sheet.SST.EntryAt(0);
  EXPECT_EQ(sheet.SST.RefCount(entry), 2u);
  sheet.Set("A1", Number(1));
  sheet.Set("A2", TVariant());
  EXPECT_EQ(sheet.SST.RefCount(entry), 0u);
}

}  // namespace
