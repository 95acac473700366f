// A worksheet's row and column settings, default sizes and outline levels, and the insertion,
// copying and deletion of rows and columns with their cells, settings and merged ranges.
#include <gtest/gtest.h>

#include "cell_fixtures.h"

namespace {

using namespace cell_tests;
namespace rid = engine::biff::rid;
using range_tests::Merge;
using range_tests::Merged;

// Passed as the sheet to every insert, copy and delete call below; the test of formulas shows that
// another sheet's info ({1, 0}) tells formulas of a change without moving any cells.
const biff::TSheetInfo kThisSheet{0, 0};

// Writes only the column settings to a memory sink and checks that TotalSize() matches the bytes
// written, so every call here also tests the size count.
std::vector<std::uint8_t> SavedColumns(TSheet& ASheet) {
  biff::TMemoryRecordSink sink;
  ASheet.Sheet.Columns().SaveToStream(sink);
  EXPECT_EQ(static_cast<std::int64_t>(sink.Bytes().size()), ASheet.Sheet.Columns().TotalSize());
  return sink.Bytes();
}

// The COLINFO record spans columns 2 to 5 with width 0x0900 = 2304, XF 15 and options 0; it loads
// as four entries and saves joined back into the same bytes.
TEST(ColumnSettings, AColInfoRunLoadsAsOneEntryPerColumnAndSavesJoined) {
  TSheet sheet;
  sheet.Load("7D 00 0C 00  02 00  05 00  00 09  0F 00  00 00  00 00");
  ASSERT_EQ(sheet.Sheet.Columns().Count(), 4u);
  EXPECT_EQ(sheet.Sheet.GetColWidth(4), 2304);
  EXPECT_EQ(SavedColumns(sheet), Hex("7D 00 0C 00  02 00  05 00  00 09  0F 00  00 00  00 00"));
  // Giving column 3 a width of 3000 (0x0BB8) breaks the run into 2..2, 3..3 and 4..5, since only
  // neighbours with equal settings are joined.
  sheet.Sheet.SetColWidth(3, 3000);
  EXPECT_EQ(SavedColumns(sheet), Hex("7D 00 0C 00  02 00  02 00  00 09  0F 00  00 00  00 00"
                                     "7D 00 0C 00  03 00  03 00  B8 0B  0F 00  00 00  00 00"
                                     "7D 00 0C 00  04 00  05 00  00 09  0F 00  00 00  00 00"));
  // A run reaching past the last column keeps the columns of the sheet; a later run takes
  // over the columns it shares with an earlier one.
  sheet.Load(
      "7D 00 0C 00  FE 00  FF 7F  00 01  0F 00  01 00  00 00"
      "7D 00 0C 00  05 00  06 00  00 02  10 00  00 00  00 00");
  // The second load adds to the entries already there: column 5 leaves the 2304 run, which shrinks
  // to 4..4, and the run from 0xFE to 0x7FFF is saved as 0xFE..0xFF.
  EXPECT_EQ(SavedColumns(sheet), Hex("7D 00 0C 00  02 00  02 00  00 09  0F 00  00 00  00 00"
                                     "7D 00 0C 00  03 00  03 00  B8 0B  0F 00  00 00  00 00"
                                     "7D 00 0C 00  04 00  04 00  00 09  0F 00  00 00  00 00"
                                     "7D 00 0C 00  05 00  06 00  00 02  10 00  00 00  00 00"
                                     "7D 00 0C 00  FE 00  FF 00  00 01  0F 00  01 00  00 00"));
}

// Columns are found directly where they run side by side from the first, by search elsewhere.
TEST(ColumnSettings, FindsEveryColumnAcrossGaps) {
  records::TColInfoList columns;
  // Each Find result is checked against std::lower_bound on this list, including columns in the
  // gaps, before the first and at 256, past the last column.
  const std::vector<int> set = {1, 2, 3, 7, 8, 200};
  for (int column : set) columns.Add({static_cast<std::uint16_t>(column), 1000, 15, 0});
  for (int column = 0; column <= 256; ++column) {
    // 99 is never a right answer, so the check below also proves that Find writes the index on a
    // miss, where it must equal the insertion place.
    std::size_t index = 99;
    const auto place = std::lower_bound(set.begin(), set.end(), column);
    EXPECT_EQ(columns.Find(column, index), place != set.end() && *place == column) << column;
    EXPECT_EQ(index, static_cast<std::size_t>(place - set.begin())) << column;
  }
}

// Hiding a column with no entry creates one with the default width 2930, XF 15 and options 1;
// unhiding keeps the entry and clears the options to 0.
TEST(ColumnSettings, HidingAColumnWithoutSettingsMakesItsEntry) {
  TSheet sheet;
  EXPECT_FALSE(sheet.Sheet.GetColHidden(4));
  sheet.Sheet.SetColHidden(4, true);
  const records::TColInfo* item = sheet.Sheet.Columns().ItemOf(4);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Width, 2930);
  EXPECT_EQ(item->XF, 15);
  EXPECT_EQ(item->Options, 1);
  EXPECT_TRUE(sheet.Sheet.GetColHidden(4));
  // With the second argument true a hidden column reports width 0, while the stored width stays
  // 2930.
  EXPECT_EQ(sheet.Sheet.GetColWidth(4, true), 0);
  EXPECT_EQ(sheet.Sheet.GetColWidth(4), 2930);
  sheet.Sheet.SetColHidden(4, false);
  EXPECT_EQ(sheet.Sheet.Columns().ItemOf(4)->Options, 0);
  // Showing a column without entry makes none; one hidden by a width of 0 gets a width back.
  sheet.Sheet.SetColHidden(6, false);
  EXPECT_EQ(sheet.Sheet.Columns().ItemOf(6), nullptr);
  sheet.Sheet.SetColWidth(7, 0);
  sheet.Sheet.SetColHidden(7, false);
  // Column 8 has no entry and reports the default width as well.
  EXPECT_EQ(sheet.Sheet.GetColWidth(7), 2930);
  EXPECT_EQ(sheet.Sheet.GetColWidth(8), 2930);
  EXPECT_EQ(RaisedMessage([&] { sheet.Sheet.SetColWidth(256, 100); }), "Invalid Column (256)");
  EXPECT_EQ(RaisedMessage([&] { sheet.Sheet.SetColHidden(-1, true); }), "Invalid Column (-1)");
  // Reading an out-of-range column returns false instead of raising, unlike the two setters above.
  EXPECT_FALSE(sheet.Sheet.GetColHidden(300));
}

// DEFCOLWIDTH gives 293 per unit (8 gives 2344, 12 gives 3516); in these cases the larger of it
// and STANDARDWIDTH is taken, whatever order the records come in.
TEST(DefaultSizes, ComeFromTheDefaultWidthAndHeightRecords) {
  constexpr std::string_view kDefColWidth8 = "55 00 02 00  08 00";
  constexpr std::string_view kDefColWidth12 = "55 00 02 00  0C 00";
  constexpr std::string_view kStandardWidth = "99 00 02 00  C4 09";  // 2500
  struct TWidthCase {
    std::vector<std::string_view> Records;
    int Width;
  };
  const TWidthCase cases[] = {
      {{}, 2930},
      {{kDefColWidth8}, 2344},
      {{kDefColWidth12}, 3516},
      {{kStandardWidth}, 2500},
      {{kDefColWidth8, kStandardWidth}, 2500},
      {{kStandardWidth, kDefColWidth8}, 2500},
      {{kDefColWidth12, kStandardWidth}, 3516},
      {{kStandardWidth, kDefColWidth12}, 3516},
  };
  for (const TWidthCase& c : cases) {
    TSheet sheet;
    std::string records;
    for (std::string_view record : c.Records) records += std::string(record) + " ";
    sheet.Load(records);
    EXPECT_EQ(sheet.Sheet.DefColWidth(), c.Width) << records;
    EXPECT_EQ(sheet.Sheet.GetColWidth(0), c.Width) << records;
  }
  TSheet sheet;
  EXPECT_EQ(sheet.Sheet.GetRowHeight(3), 255);
  // DEFAULTROWHEIGHT with height 0x012C = 300, then DIMENSIONS for rows 1 to 9 and columns 2 to 5,
  // which are kept as read.
  sheet.Load(
      "25 02 04 00  00 00  2C 01   00 02 0E 00  01 00 00 00  09 00 00 00  02 00  05 00"
      "00 00");
  EXPECT_EQ(sheet.Sheet.DefRowHeight(), 300);
  EXPECT_EQ(sheet.Sheet.GetRowHeight(3), 300);
  EXPECT_EQ(sheet.Sheet.OriginalDimensions(), (records::TDimensionsRec{1, 9, 2, 5, 0}));
  // Clear() restores the defaults of 255 twips and 2930 even after records set others.
  sheet.Sheet.Clear();
  EXPECT_EQ(sheet.Sheet.DefRowHeight(), 255);
  EXPECT_EQ(sheet.Sheet.DefColWidth(), 2930);
}

TEST(RowSettings, HeightHiddenAndAutomaticHeight) {
  TSheet sheet;
  EXPECT_TRUE(sheet.Sheet.IsAutoRowHeight(2));
  // A row with no ROW record keeps automatic height and AutoRowHeight(false) does not create a
  // record for it.
  sheet.Sheet.AutoRowHeight(2, false);  // no ROW record: nothing
  EXPECT_FALSE(sheet.Cells().RowList().HasRow(2));
  // Worked: 0x10190 & 0xFFFF = 0x0190 = 400, which is also the height written below as 90 01.
  sheet.Sheet.SetRowHeight(2, 0x10190);  // the low 16 bits: 400
  EXPECT_EQ(sheet.Sheet.GetRowHeight(2), 400);
  EXPECT_FALSE(sheet.Sheet.IsAutoRowHeight(2));
  sheet.Sheet.SetRowHidden(2, true);
  EXPECT_TRUE(sheet.Sheet.GetRowHidden(2));
  EXPECT_EQ(sheet.Sheet.GetRowHeight(2, true), 0);
  EXPECT_EQ(sheet.Sheet.GetRowHeight(2, false), 400);
  sheet.Sheet.AutoRowHeight(2, true);
  EXPECT_TRUE(sheet.Sheet.IsAutoRowHeight(2));
  // Byte 12: hidden (bit 5); byte 13 as made.
  EXPECT_EQ(testing_support::Written(sheet.Cells().RowList().Row(2)),
            Hex("08 02 10 00  02 00  00 00  00 00  90 01  00 00 00 00  20 01  0F 00"));
  // Rows run from 0 to 65535, so 65536 is refused.
  EXPECT_EQ(RaisedMessage([&] { sheet.Sheet.SetRowHeight(65536, 1); }), "Invalid Row (65536)");
  // Row() raises for a row with no ROW record instead of creating one; callers test HasRow first.
  EXPECT_EQ(RaisedMessage([&] { sheet.Cells().RowList().Row(7); }), "Missing ROW Record for row 7");
}

// Levels keep their low three bits (10 & 7 = 2, 9 & 7 = 1); setting a column level creates its
// entry with the default width.
TEST(OutlineLevels, KeepThreeBitsAndMarkTheGutterForRecomputation) {
  TSheet sheet;
  sheet.Sheet.SetRowOulineLevel(4, 2);
  sheet.Sheet.SetRowOulineLevel(5, 10);  // 10 keeps 2
  sheet.Sheet.SetColOulineLevel(1, 9);   // 9 keeps 1
  EXPECT_EQ(sheet.Sheet.GetRowOutlineLevel(5), 2);
  EXPECT_EQ(sheet.Sheet.GetRowOutlineLevel(6), 0);
  EXPECT_EQ(sheet.Sheet.GetColOutlineLevel(1), 1);
  EXPECT_EQ(sheet.Sheet.Columns().ItemOf(1)->Width, 2930);
  records::TGutsRecord* guts = sheet.Settings.Guts();
  ASSERT_NE(guts, nullptr);
  EXPECT_TRUE(guts->RecalcNeeded);
  sheet.Settings.RecalcGuts(sheet.Sheet);
  // Row gutter 12 x 2 + 29 and 3 levels; column gutter 12 + 29 and 2 levels.
  EXPECT_EQ(testing_support::Written(*guts), Hex("80 00 08 00  35 00  29 00  03 00  02 00"));
}

// Rows A1..A4 = a, b, c, d; row 2 is 400 twips high; A2:B2 is merged.
void FillRows(TSheet& ASheet) {
  for (const char* cell : {"A1", "A2", "A3", "A4"})
    ASheet.Set(cell, Text(std::u16string(1, static_cast<char16_t>('a' + cell[1] - '1'))));
  ASheet.Sheet.SetRowHeight(1, 400);
  Merge(ASheet.Ranges, "A2:B2");
}

// Lists 1-based numbers of rows 400 twips high, over as many rows as the row list holds, each
// followed by a space.
std::string TallRows(TSheet& ASheet) {
  std::string rows;
  for (int row = 0; row < static_cast<int>(ASheet.Cells().RowList().Count()); ++row)
    if (ASheet.Sheet.GetRowHeight(row) == 400) rows += std::to_string(row + 1) + " ";
  return rows;
}

// First..Last are the source rows or columns, Count copies go in at Dest; TallRows also holds the
// wide columns in the column cases.
struct TCopyCase {
  int First;
  int Last;
  int Dest;
  int Count;
  const char* Cells;
  const char* Merged;
  const char* TallRows;
};

TEST(InsertAndCopyRows, OpensTheGapAndFillsItWithCopies) {
  const TCopyCase cases[] = {
      // Row 2 twice before row 1: the copies come from row 2 where it lies after the move.
      {1, 1, 0, 2, "A1=b A2=b A3=a A4=b A5=c A6=d", "A4:B4 A1:B1 A2:B2", "1 2 4 "},
      // Rows 1..2 before row 4.
      {0, 1, 3, 1, "A1=a A2=b A3=c A4=a A5=b A6=d", "A2:B2 A5:B5", "2 5 "},
      // The sheet's last row, empty, three times before row 2: an empty gap.
      {65535, 65535, 1, 3, "A1=a A5=b A6=c A7=d", "A5:B5", "5 "},
  };
  for (const TCopyCase& c : cases) {
    TSheet sheet;
    FillRows(sheet);
    // Only the row arguments are set; the four column arguments are 0.
    sheet.Sheet.InsertAndCopyRowsAndCols(c.First, c.Last, c.Dest, c.Count, 0, 0, 0, 0, kThisSheet);
    EXPECT_EQ(Dump(sheet.List()), c.Cells) << c.Cells;
    EXPECT_EQ(Merged(sheet.Ranges), c.Merged) << c.Cells;
    EXPECT_EQ(TallRows(sheet), c.TallRows) << c.Cells;
    // Every record lies where its list says, and the sheet still writes what it counts.
    sheet.Saved();
    // Every cell record must report the row of the list that holds it, and every ROW record its
    // own index, after the moves and copies.
    for (std::size_t row = 0; row < sheet.List().Count(); ++row)
      for (std::size_t i = 0; i < sheet.List().GetItems(row).Count(); ++i)
        EXPECT_EQ(sheet.List().GetItems(row)[i]->Row(), row);
    for (std::size_t row = 0; row < sheet.Cells().RowList().Count(); ++row) {
      if (sheet.Cells().RowList().HasRow(row)) {
        EXPECT_EQ(sheet.Cells().RowList().Row(row).Row(), row);
      }
    }
  }
}

TEST(InsertAndCopyRows, CopiedTextCellsShareTheirString) {
  TSheet sheet;
  FillRows(sheet);
  sheet.Sheet.InsertAndCopyRowsAndCols(1, 1, 0, 2, 0, 0, 0, 0, kThisSheet);
  auto* copy = dynamic_cast<strings::TLabelSSTRecord*>(sheet.List().FindCell(0, 0));
  ASSERT_NE(copy, nullptr);
  // The moved original and its two copies all point at one SST entry, counted three times.
  EXPECT_EQ(sheet.SST.RefCount(copy->SSTEntry()), 3u);
}

TEST(InsertAndCopyRows, RefusesToPushCellsOffTheSheetAndChangesNothing) {
  TSheet sheet;
  FillRows(sheet);
  sheet.Set("A65536", Text(u"z"));
  const std::string before = Dump(sheet.List());
  // Row 65535 holds a cell, so one more row would need index 65536; the exception leaves the cells
  // and the merge as they were.
  EXPECT_EQ(RaisedMessage(
                [&] { sheet.Sheet.InsertAndCopyRowsAndCols(0, 0, 0, 1, 0, 0, 0, 0, kThisSheet); }),
            "Too many entries for this kind of record (65536 out of a maximum of 65535)");
  EXPECT_EQ(Dump(sheet.List()), before);
  EXPECT_EQ(Merged(sheet.Ranges), "A2:B2");
  // Copies that would not fit before the sheet's end.
  EXPECT_EQ(RaisedMessage([&] {
              // Worked: two rows copied 300 times at 65000 would reach 65000 + 600 − 1 = 65599.
              sheet.Sheet.InsertAndCopyRowsAndCols(0, 1, 65000, 300, 0, 0, 0, 0, kThisSheet);
            }),
            "Too many entries for this kind of record (65599 out of a maximum of 65535)");
  EXPECT_EQ(Dump(sheet.List()), before);
  // An empty row at the end is dropped instead.
  sheet.Set("A65536", TVariant());
  sheet.Sheet.SetRowHidden(65535, false);
  sheet.Sheet.InsertAndCopyRowsAndCols(0, 0, 0, 1, 0, 0, 0, 0, kThisSheet);
  EXPECT_EQ(Dump(sheet.List()), "A1=a A2=a A3=b A4=c A5=d");
  // The row list keeps 65536 places, but the last row, pushed off the sheet, has no record any
  // more.
  EXPECT_EQ(sheet.Cells().RowList().Count(), 65536u);
  EXPECT_FALSE(sheet.Cells().RowList().HasRow(65535));
  // The sheet's size names the rows it writes, so the saved cells load back into the same bytes.
  const std::vector<std::uint8_t> saved = sheet.Saved();
  // DIMENSIONS bytes 4 to 11: first row 0 and last row + 1 = 5, only the rows with cells, not
  // 65536.
  EXPECT_EQ(base::ToHex(std::span(saved).subspan(4, 8)), "00 00 00 00 05 00 00 00");
  TSheet again;
  LoadRecords(again.Sheet, sheet.SST, saved);
  EXPECT_EQ(again.Saved(), saved);
}

// Columns A1..D1 = a, b, c, d; column B is 3000 wide; B2:B3 is merged.
void FillColumns(TSheet& ASheet) {
  for (const char* cell : {"A1", "B1", "C1", "D1"})
    ASheet.Set(cell, Text(std::u16string(1, static_cast<char16_t>('a' + cell[0] - 'A'))));
  ASheet.Sheet.SetColWidth(1, 3000);
  Merge(ASheet.Ranges, "B2:B3");
}

std::string WideColumns(TSheet& ASheet) {
  std::string columns;
  for (int col = 0; col <= 255; ++col)
    if (ASheet.Sheet.GetColWidth(col) == 3000) columns += CellName(0, col).substr(0, 1) + " ";
  return columns;
}

TEST(InsertAndCopyCols, OpensTheGapAndFillsItWithCopies) {
  const TCopyCase cases[] = {
      {1, 1, 0, 2, "A1=b B1=b C1=a D1=b E1=c F1=d", "D2:D3 A2:A3 B2:B3", "A B D "},
      {0, 1, 3, 1, "A1=a B1=b C1=c D1=a E1=b F1=d", "B2:B3 E2:E3", "B E "},
      {255, 255, 1, 2, "A1=a D1=b E1=c F1=d", "D2:D3", "D "},
  };
  for (const TCopyCase& c : cases) {
    TSheet sheet;
    FillColumns(sheet);
    // Only the four column arguments are set; the row arguments are 0.
    sheet.Sheet.InsertAndCopyRowsAndCols(0, 0, 0, 0, c.First, c.Last, c.Dest, c.Count, kThisSheet);
    EXPECT_EQ(Dump(sheet.List()), c.Cells) << c.Cells;
    EXPECT_EQ(Merged(sheet.Ranges), c.Merged) << c.Cells;
    EXPECT_EQ(WideColumns(sheet), c.TallRows) << c.Cells;
    const records::TRowRecord& row = sheet.Cells().RowList().Row(0);
    // Every case ends with six columns of cells or a gap up to F, so the row's span ends at 6, one
    // past column F.
    EXPECT_EQ(row.MaxCol(), 6) << c.Cells;
    sheet.Saved();
  }
  TSheet full;
  full.Set("IV1", Number(1));
  // IV1 is column 255, so inserting one column would need column 256; the sheet is left unchanged.
  EXPECT_EQ(RaisedMessage(
                [&] { full.Sheet.InsertAndCopyRowsAndCols(0, 0, 0, 0, 0, 0, 0, 1, kThisSheet); }),
            "Too many entries for this kind of record (256 out of a maximum of 255)");
  EXPECT_EQ(Dump(full.List()), "IV1=1");
}

TEST(DeleteRowsAndCols, RemovesThemAndMovesTheRestUpOrLeft) {
  TSheet rows;
  for (const char* cell : {"A1", "A2", "A3", "A4", "A5"})
    rows.Set(cell, Text(std::u16string(1, static_cast<char16_t>('a' + cell[1] - '1'))));
  rows.Sheet.SetRowHeight(2, 500);
  rows.Sheet.SetRowHeight(4, 600);
  Merge(rows.Ranges, "A2:B3");
  Merge(rows.Ranges, "A5:B5");
  // Deletes rows 1 and 2 (first row, then count): the 500 height and the merge A2:B3 go with them,
  // A5:B5 moves up to A3:B3 and row 5's height of 600 to row 3.
  rows.Sheet.DeleteRowsAndCols(1, 2, 0, 0, kThisSheet);
  EXPECT_EQ(Dump(rows.List()), "A1=a A2=d A3=e");
  EXPECT_EQ(rows.Cells().RowList().Count(), 3u);
  EXPECT_EQ(rows.Sheet.GetRowHeight(2), 600);
  EXPECT_EQ(rows.Sheet.GetRowHeight(1), 255);
  EXPECT_EQ(Merged(rows.Ranges), "A3:B3");
  // The deleted text cells gave their strings back.
  rows.SST.FixRefs();
  // Of the five strings, "b" and "c" lost their only cells, so FixRefs leaves three.
  EXPECT_EQ(rows.SST.Count(), 3u);
  rows.Saved();

  TSheet cols;
  for (const char* cell : {"A1", "B1", "C1", "D1", "E1"})
    cols.Set(cell, Text(std::u16string(1, static_cast<char16_t>('a' + cell[0] - 'A'))));
  cols.Set("B2", Number(2));
  cols.Sheet.SetColWidth(2, 4000);
  cols.Sheet.SetColWidth(4, 5000);
  // Deletes columns B and C, with B2 and column C's 4000 width; column E's 5000 moves to C and the
  // new column B has no entry, so it reports the default.
  cols.Sheet.DeleteRowsAndCols(0, 0, 1, 2, kThisSheet);
  EXPECT_EQ(Dump(cols.List()), "A1=a B1=d C1=e");
  EXPECT_EQ(cols.Sheet.GetColWidth(2), 5000);
  EXPECT_EQ(cols.Sheet.GetColWidth(1), 2930);
  // Row 2 lost its only cell and keeps an empty span.
  EXPECT_EQ(cols.Cells().RowList().Row(0).MaxCol(), 3);
  EXPECT_EQ(cols.Cells().RowList().Row(1).MaxCol(), 0);
  cols.Saved();
}

TEST(RowAndColumnOperations, FormulasAreToldOfEveryChange) {
  TSheet sheet;
  sheet.Set("A1", Number(1));
  auto formula = TFakeFormula::Create();
  TFakeFormula* original = formula.get();
  // The formula sits in A3, row index 2.
  sheet.List().SetCellRecord(2, 0, std::move(formula));
  sheet.Sheet.InsertAndCopyRowsAndCols(2, 2, 0, 1, 0, 0, 0, 0, kThisSheet);
  // The insert of one row at 0 is passed on as its four numbers plus the first field of the sheet
  // info, and the formula moves from row 2 to row 3.
  EXPECT_EQ(original->Arranged, (std::vector<std::vector<int>>{{0, 1, 0, 0, 0}}));
  EXPECT_EQ(original->Row(), 3);
  auto* copy = dynamic_cast<TFakeFormula*>(sheet.List().FindCell(0, 0));
  ASSERT_NE(copy, nullptr);
  // The copy at row 0 is told its offset from the source, now at row 3: 0 − 3 = −3.
  EXPECT_EQ(copy->CopyOffsets, (std::vector<std::vector<int>>{{-3, 0}}));

  // Rows inserted on another sheet: told, not moved.
  sheet.Sheet.ArrangeInsertRowsAndCols(0, 5, 0, 0, {1, 0});
  EXPECT_EQ(original->Arranged.back(), (std::vector<int>{0, 5, 0, 0, 1}));
  EXPECT_EQ(original->Row(), 3);

  // Deleting row 0, the copy, is passed on with a count of −1; A1 = 1 and the formula each move up
  // one row.
  sheet.Sheet.DeleteRowsAndCols(0, 1, 0, 0, kThisSheet);
  EXPECT_EQ(original->Arranged.back(), (std::vector<int>{0, -1, 0, 0, 0}));
  EXPECT_EQ(original->Row(), 2);
  EXPECT_EQ(Dump(sheet.List()), "A1=1 A3=A/0");
}

TEST(SheetCellsCopy, GivesAnIndependentCopyOfCellsRowsAndColumns) {
  TSheet source;
  FillRows(source);
  source.Sheet.SetColWidth(3, 3000);
  // DEFCOLWIDTH of 12, so the copy must carry the default width 3516 as well.
  source.Load("55 00 02 00  0C 00");
  TSheet copy;
  // The copy's text cells use the source's strings, as a copied sheet of one workbook does.
  copy.Sheet.CopyFrom(source.Sheet);
  EXPECT_EQ(Dump(copy.List()), Dump(source.List()));
  EXPECT_EQ(copy.Sheet.GetRowHeight(1), 400);
  EXPECT_EQ(copy.Sheet.GetColWidth(3), 3000);
  EXPECT_EQ(copy.Sheet.DefColWidth(), 3516);
  auto* label = dynamic_cast<strings::TLabelSSTRecord*>(source.List().FindCell(0, 0));
  ASSERT_NE(label, nullptr);
  // The source's and the copy's A1 share one entry, counted twice, which drops to one once the
  // copy's A1 is overwritten.
  EXPECT_EQ(source.SST.RefCount(label->SSTEntry()), 2u);
  copy.Set("A1", Number(9));
  copy.Sheet.SetRowHeight(1, 500);
  // Changing the copy's cells and row heights leaves the source untouched.
  EXPECT_EQ(Dump(source.List()), "A1=a A2=b A3=c A4=d");
  EXPECT_EQ(source.Sheet.GetRowHeight(1), 400);
  EXPECT_EQ(source.SST.RefCount(label->SSTEntry()), 1u);
}

}  // namespace
