/*
 * Tests how grid pixel sizes become sheet row heights and column widths, along with column letters
 * and print-title formulas. It also checks how ExportFixture's export carries the grid's page
 * setup, sizes, hidden rows and columns and repeated fixed rows into the sheet. Grid rows and
 * columns count from 0 and sheet ones from 1, so grid row 1 lands in sheet row 2.
 */
#include "export/sheet_layout.h"

#include <gtest/gtest.h>

#include "export_fixture.h"

namespace {

using export_testing::ExportFixture;

TEST(SheetLayout, PixelsBecomeSheetUnits) {
  struct TCase {
    int Pixels;
    int Margin;
    int Height;  // twips
    int Width;   // 1/256 of a character
  };
  // Height is (Pixels - Margin) x 15 twips, and width is (Pixels - Margin) x 256/7 rounded to the
  // nearest unit. For 24 px with margin 2 that gives 22 x 15 = 330 and 804.57, rounded to 805.
  // When Pixels does not exceed Margin, both are 0.
  const TCase cases[] = {
      {24, 2, 330, 805},   // 22 x 256/7 = 804.57
      {64, 2, 930, 2267},  // 62 x 256/7 = 2267.43
      {64, 0, 960, 2341},  // 2340.57
      {3, 2, 15, 37},      // 36.57
      {2, 2, 0, 0},       {1, 2, 0, 0}, {0, 0, 0, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(gridexport::RowHeightOfPixels(c.Pixels, c.Margin), c.Height) << c.Pixels;
    EXPECT_EQ(gridexport::ColumnWidthOfPixels(c.Pixels, c.Margin), c.Width) << c.Pixels;
  }
}

TEST(SheetLayout, ColumnLettersAndPrintTitles) {
  // Letters count in base 26 with no zero digit: 27 is AA, 53 is BA, and 256 = 9 x 26 + 22 is IV.
  const std::pair<int, std::u16string> letters[] = {{1, u"A"},   {26, u"Z"},  {27, u"AA"},
                                                    {52, u"AZ"}, {53, u"BA"}, {256, u"IV"}};
  for (const auto& [col, text] : letters) EXPECT_EQ(gridexport::ColumnLetters(col), text) << col;

  // Title rows span columns A to IV and title columns span rows 1 to 65536. With both, the row
  // range comes first and a comma and a space join them.
  EXPECT_EQ(gridexport::PrintTitlesFormula(1, 0), u"=$A$1:$IV$1");
  EXPECT_EQ(gridexport::PrintTitlesFormula(1, 2), u"=$A$1:$IV$1, $A$1:$B$65536");
  EXPECT_EQ(gridexport::PrintTitlesFormula(0, 3), u"=$A$1:$C$65536");
  EXPECT_EQ(gridexport::PrintTitlesFormula(12, 0), u"=$A$1:$IV$12");
}

TEST_F(ExportFixture, TheWindowsGridGetsPageSetupAndSizes) {
  Grid.SetRowHeight(1, 40);
  Grid.SetColWidth(2, 100);
  ASSERT_TRUE(Export());
  EXPECT_EQ(Sheet().PrintScale, 100);
  EXPECT_EQ(Sheet().PrintOptions, 2);  // portrait; the "settings not valid" bit cleared
  EXPECT_TRUE(Book.Names.empty());
  EXPECT_TRUE(Sheet().ShowGridLines);
  EXPECT_FALSE(Sheet().SummaryRowsBelow);
  EXPECT_FALSE(Sheet().SummaryColsRight);
  EXPECT_EQ(Sheet().RowHeights, (std::map<int, int>{{1, 330}, {2, 570}}));
  // Grid row 1 at 40 px gives (40 - 2) x 15 = 570 in sheet row 2, and grid column 2 at 100 px
  // gives 98 x 256/7 = 3584 in sheet column 3. The others keep the 24 px and 64 px results.
  EXPECT_EQ(Sheet().ColumnWidths, (std::map<int, int>{{1, 2267}, {2, 2267}, {3, 3584}}));
}

TEST_F(ExportFixture, LandscapeAndSwitchedOffOptions) {
  Grid.SetPrintOrientation(grid::TPrintOrientation::Landscape);
  Exporter.Options().ExportShowGridLines = false;
  Exporter.Options().ExportSummaryRowsBelowDetail = true;
  Exporter.Options().ExportCellMargins = true;
  ASSERT_TRUE(Export());
  EXPECT_EQ(Sheet().PrintOptions, 0);
  EXPECT_FALSE(Sheet().ShowGridLines);
  EXPECT_TRUE(Sheet().SummaryRowsBelow);
  EXPECT_TRUE(Sheet().SummaryColsRight);
  EXPECT_EQ(Sheet().RowHeights.at(1), 360);  // margins kept: 24 x 15

  Exporter.Options().ExportPrintOptions = false;
  Exporter.Options().ExportCellSizes = false;
  ASSERT_TRUE(Export());
  EXPECT_EQ(Sheet().PrintOptions, 4);  // untouched
  EXPECT_TRUE(Sheet().RowHeights.empty());
  EXPECT_TRUE(Sheet().ColumnWidths.empty());
}

TEST_F(ExportFixture, RepeatedFixedRowsAndColumnsBecomePrintTitles) {
  Grid.SetColCount(4);
  Grid.SetRowCount(4);
  struct TCase {
    int FixedRows, FixedCols;
    bool RepeatRows, RepeatCols;
    std::u16string Formula;  // empty: no print titles
  };
  const TCase cases[] = {
      {1, 0, true, false, u"=$A$1:$IV$1"},
      {1, 2, true, true, u"=$A$1:$IV$1, $A$1:$B$65536"},
      {1, 2, false, true, u"=$A$1:$B$65536"},
      {1, 2, false, false, u""},
      {0, 0, true, true, u""},
  };
  for (const TCase& c : cases) {
    Grid.SetFixedRows(c.FixedRows);
    Grid.SetFixedCols(c.FixedCols);
    Grid.SetPrintRepeatFixedRows(c.RepeatRows);
    Grid.SetPrintRepeatFixedCols(c.RepeatCols);
    // Names is cleared before each export so the size check sees only what this export added.
    Book.Names.clear();
    ASSERT_TRUE(Export());
    if (c.Formula.empty()) {
      EXPECT_TRUE(Book.Names.empty());
      continue;
    }
    ASSERT_EQ(Book.Names.size(), 1u);
    EXPECT_EQ(Book.Names[0].Name, std::u16string(1, u'\x07'));
    EXPECT_EQ(Book.Names[0].RangeFormula, c.Formula);
    EXPECT_EQ(Book.Names[0].OptionFlags, 0u);
    EXPECT_EQ(Book.Names[0].NameSheetIndex, 1);
  }
}

TEST_F(ExportFixture, HiddenRowsAndColumns) {
  Grid.SetRowCount(4);
  Grid.SetColCount(3);
  Grid.SetRowHidden(1, true);
  Grid.SetColHidden(0, true);
  Grid.SetColWidth(0, 30);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      Grid.SetCells(col, row, std::to_string(row) + std::to_string(col));

  // Left out: the rows and columns after them move up and left, sizes and cells alike.
  ASSERT_TRUE(Export());
  // With grid row 1 and column 0 left out, 3 rows x 2 columns give 6 cells, and sheet cell (2,2)
  // holds grid row 2, column 2.
  EXPECT_EQ(Sheet().RowHeights, (std::map<int, int>{{1, 330}, {2, 330}, {3, 330}}));
  EXPECT_EQ(Sheet().ColumnWidths, (std::map<int, int>{{1, 2267}, {2, 2267}}));
  EXPECT_TRUE(Sheet().HiddenRows.empty() && Sheet().HiddenColumns.empty());
  EXPECT_EQ(CellAt(1, 1).Text, u"01");
  EXPECT_EQ(CellAt(2, 2).Text, u"22");
  EXPECT_EQ(Sheet().Cells.size(), 6u);

  // Exported: marked hidden in place; the column keeps its width, the row the default height.
  Exporter.Options().ExportHiddenRows = true;
  Exporter.Options().ExportHiddenColumns = true;
  ASSERT_TRUE(Export());
  EXPECT_EQ(Sheet().HiddenRows, std::set<int>{2});
  EXPECT_EQ(Sheet().HiddenColumns, std::set<int>{1});
  EXPECT_EQ(Sheet().RowHeights, (std::map<int, int>{{1, 330}, {3, 330}, {4, 330}}));
  // The hidden column's 30 px gives (30 - 2) x 256/7 = 1024, and all 4 x 3 = 12 cells are written.
  EXPECT_EQ(Sheet().ColumnWidths, (std::map<int, int>{{1, 1024}, {2, 2267}, {3, 2267}}));
  EXPECT_EQ(CellAt(2, 1).Text, u"10");
  EXPECT_EQ(Sheet().Cells.size(), 12u);
}

}  // namespace
