/*
 * Tests of TSpreadGrid that pin down how it keeps counts, cell texts, styles and sizes. Row and
 * column counts are clamped, and fixed rows limit how far the row count can shrink. Texts may be
 * set at any non-negative address, including past the counts, and stay readable when the grid
 * grows. A long random run checks the texts against a plain map model. Other cases check the
 * default cell look, per-line sizes and hidden flags, and that negative addresses are refused when
 * writing but read as empty.
 */
#include "grid/spread_grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "base/exception.h"

namespace {

using grid::TSpreadGrid;

TEST(SpreadGrid, CountsBelowOneBecomeOne) {
  TSpreadGrid grid(5, 10);
  grid.SetRowCount(0);
  grid.SetColCount(-3);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.ColCount(), 1);
  grid.SetRowCount(3);
  grid.SetFixedRows(5);  // leaves one scrolling row
  EXPECT_EQ(grid.FixedRows(), 2);
  // With two fixed rows the count cannot go below three, so asking for one leaves it at three.
  grid.SetRowCount(1);
  EXPECT_EQ(grid.RowCount(), 3);
}

TEST(SpreadGrid, CellBeyondRowCountIsKeptUntilTheGridGrows) {
  TSpreadGrid grid(5, 5);
  // Row 5 lies past the five rows, yet the text survives for when the count reaches six.
  grid.SetCells(0, 5, "later");
  EXPECT_EQ(grid.RowCount(), 5);
  grid.SetRowCount(6);
  EXPECT_EQ(grid.Cells(0, 5), "later");
}

TEST(SpreadGrid, ClearingAColumnBlanksOnlyRowsInsideTheGrid) {
  TSpreadGrid grid(3, 4);
  for (int row = 0; row < 6; ++row) {
    grid.SetCells(1, row, "b" + std::to_string(row));
    grid.SetCells(2, row, "c" + std::to_string(row));
  }
  // The grid has four rows, so only rows 0 to 3 are blanked, and the texts set in rows 4 and 5
  // stay.
  grid.Cols(1).Clear();
  for (int row = 0; row < 4; ++row) EXPECT_EQ(grid.Cells(1, row), "") << row;
  EXPECT_EQ(grid.Cells(1, 4), "b4");
  EXPECT_EQ(grid.Cells(1, 5), "b5");
  EXPECT_EQ(grid.Cells(2, 0), "c0");  // other columns untouched
}

TEST(SpreadGrid, CellsFarBeyondTheCountsCostOneEntry) {
  TSpreadGrid grid(3, 3);
  grid.SetCells(INT_MAX, INT_MAX, "corner");
  grid.SetCells(2, INT_MAX - 1, "below");
  grid.SetCells(1, 1, "inside");
  EXPECT_EQ(grid.Cells(INT_MAX, INT_MAX), "corner");
  EXPECT_EQ(grid.Cells(2, INT_MAX - 1), "below");
  EXPECT_EQ(grid.Cells(1, 1), "inside");
  // A cell next to the far corner reads empty, so setting one distant cell does not fill the cells
  // around it.
  EXPECT_EQ(grid.Cells(INT_MAX - 1, INT_MAX), "");
}

// Texts set, replaced and blanked in any order, with columns cleared and the row count moving,
// read back as a plain map of the same operations has them.
TEST(SpreadGrid, KeepsTextsAsAPlainMapWouldUnderRandomEdits) {
  // A fixed seed makes every run take the same edits, so a failure can be repeated.
  std::mt19937 random(20240611);
  auto below = [&](int ALimit) {
    return static_cast<int>(random() % static_cast<unsigned>(ALimit));
  };
  TSpreadGrid grid(6, 8);
  std::map<std::pair<int, int>, std::string> model;  // column, row
  for (int step = 0; step < 20000; ++step) {
    // Columns 0 to 8 and rows 0 to 13 reach past the 6 by 8 grid, so cells outside the counts are
    // edited too.
    int col = below(9);
    int row = below(14);
    switch (below(10)) {
      case 0:
        grid.Cols(col).Clear();
        // The model drops only rows below the current row count, matching how a column clear
        // spares cells past the grid.
        std::erase_if(model, [&](const auto& AEntry) {
          return AEntry.first.first == col && AEntry.first.second < grid.RowCount();
        });
        break;
      case 1:
        // This may ask for zero rows, which the grid raises to one.
        grid.SetRowCount(below(14));
        break;
      case 2:
      case 3:
        grid.SetCells(col, row, "");
        model.erase({col, row});
        break;
      default: {
        std::string text = std::to_string(step);
        grid.SetCells(col, row, text);
        model[{col, row}] = text;
      }
    }
    // The check covers the whole 9 by 14 area every thousand steps and again after the last step.
    if (step % 1000 == 0 || step == 19999)
      for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 9; ++c) {
          auto found = model.find({c, r});
          ASSERT_EQ(grid.Cells(c, r), found == model.end() ? "" : found->second)
              << "step " << step << ", cell " << c << "," << r;
        }
  }
}

TEST(SpreadGrid, NewCellsHaveTheDefaultLook) {
  TSpreadGrid grid;
  const grid::TCellStyle& style = grid.CellStyle(7, 9);
  EXPECT_EQ(style.Font.Name, "Tahoma");
  EXPECT_EQ(style.Font.Height, -11);
  EXPECT_EQ(style.Font.PixelsPerInch, 96);
  EXPECT_EQ(style.Font.Color, grid::kBlack);
  EXPECT_FALSE(style.Font.Bold || style.Font.Italic || style.Font.Underline ||
               style.Font.StrikeOut);
  EXPECT_EQ(style.Background, grid::kWhite);
  EXPECT_EQ(style.HorzAlign, grid::THorzAlign::Default);
  EXPECT_EQ(style.VertAlign, grid::TVertAlign::Default);
  EXPECT_FALSE(style.Borders.Side(grid::TBorderSide::Left).Visible);
  EXPECT_EQ(style.Merge, (grid::TMergeSpan{1, 1}));
  EXPECT_EQ(grid.RowHeight(3), 24);
  EXPECT_EQ(grid.ColWidth(3), 64);
  EXPECT_EQ(grid.CellMarginX(), 2);
  EXPECT_EQ(grid.CellMarginY(), 2);
}

TEST(SpreadGrid, KeepsSizesStylesAndHiddenLines) {
  TSpreadGrid grid(4, 4);
  grid.SetRowHeight(1, 40);
  grid.SetColWidth(2, 120);
  grid.SetRowHidden(3, true);
  grid.SetColHidden(0, true);
  grid.StyleOf(1, 1).Font.Bold = true;
  grid.StyleOf(1, 1).Borders.Side(grid::TBorderSide::Bottom) = {true, 0x0000FF};
  grid.StyleOf(2, 2).Background = 0x00FFFF;
  EXPECT_EQ(grid.RowHeight(1), 40);
  EXPECT_EQ(grid.RowHeight(0), 24);
  EXPECT_EQ(grid.ColWidth(2), 120);
  EXPECT_TRUE(grid.RowHidden(3));
  EXPECT_FALSE(grid.RowHidden(2));
  EXPECT_TRUE(grid.ColHidden(0));
  EXPECT_TRUE(grid.CellStyle(1, 1).Font.Bold);
  EXPECT_FALSE(grid.CellStyle(1, 2).Font.Bold);
  EXPECT_EQ(grid.CellStyle(1, 1).Borders.Side(grid::TBorderSide::Bottom).Color, 0x0000FFu);

  // Fixed cells paint with the fixed colour, whatever their own background.
  grid.SetFixedRows(1);
  grid.StyleOf(2, 0).Background = 0x00FFFF;
  // Row 0 is fixed now, so its cells paint kButtonFace even though one has a yellow background
  // set.
  EXPECT_EQ(grid.CellBackground(2, 0), grid::kButtonFace);
  EXPECT_EQ(grid.CellBackground(2, 2), 0x00FFFFu);
}

TEST(SpreadGrid, RefusesNegativeAddresses) {
  TSpreadGrid grid;
  EXPECT_THROW(grid.SetCells(-1, 0, "x"), base::Exception);
  EXPECT_THROW(grid.StyleOf(0, -2), base::Exception);
  // Reading a negative address gives an empty text instead of an error.
  EXPECT_EQ(grid.Cells(-1, -1), "");
}

}  // namespace
