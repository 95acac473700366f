// The grid's texts kept in one buffer per row: whole rows handed over, and the room a row keeps
// while its texts are replaced again and again.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exception.h"
#include "grid/spread_grid.h"

namespace {

using grid::TSpreadGrid;

struct TRowCase {
  const char* Name;
  int Row;
  std::vector<std::pair<int, std::string>> Before;  // set in order; "" removes
  std::vector<std::string> Texts;
};

// A row handed over whole ends as SetCells one by one leaves it, and rows around it keep theirs.
TEST(SpreadGridRowTexts, SetsARowAsSetCellsWould) {
  const TRowCase cases[] = {
      {"new row with gaps", 3, {}, {"a", "", "ccc", "", ""}},
      {"row emptied before", 3, {{0, "x"}, {0, ""}}, {"", "b"}},
      {"texts replaced, removed and kept beyond",
       3,
       {{0, "short"}, {1, "a much longer text"}, {2, "gone"}, {5, "kept"}},
       {"a text longer than before", "tiny", ""}},
      {"only empty texts", 3, {}, {"", ""}},
      {"far away row", INT_MAX, {{INT_MAX, "corner"}}, {"first", "second"}},
  };
  for (const TRowCase& each : cases) {
    TSpreadGrid whole(6, 4);
    TSpreadGrid oneByOne(6, 4);
    for (TSpreadGrid* grid : {&whole, &oneByOne}) {
      grid->SetCells(0, each.Row - 1, "above");
      for (const auto& [col, text] : each.Before) grid->SetCells(col, each.Row, text);
    }
    const std::vector<std::string_view> views(each.Texts.begin(), each.Texts.end());
    whole.SetRowTexts(each.Row, views);
    for (std::size_t col = 0; col < each.Texts.size(); ++col)
      oneByOne.SetCells(static_cast<int>(col), each.Row, each.Texts[col]);
    for (int row : {each.Row - 1, each.Row})
      for (int col : {0, 1, 2, 3, 4, 5, 6, INT_MAX})
        EXPECT_EQ(whole.Cells(col, row), oneByOne.Cells(col, row))
            << each.Name << ": cell " << col << "," << row;
  }
}

TEST(SpreadGridRowTexts, RowOfEmptyTextsTakesNoRoomAndNegativeRowsAreRefused) {
  TSpreadGrid grid(4, 4);
  const std::vector<std::string_view> empty(3);
  grid.SetRowTexts(2, empty);
  EXPECT_EQ(grid.TextCapacity(), 0u);
  const std::vector<std::string_view> texts{"a", "b"};
  EXPECT_THROW(grid.SetRowTexts(-1, texts), base::Exception);
  EXPECT_EQ(grid.TextCapacity(), 0u);
}

// A row's texts cost their bytes and a few bytes a cell, not an object each, whether the rows
// are handed over whole or filled cell by cell.
TEST(SpreadGridRowTexts, AFilledRowKeepsItsBytesAndAFewPerCell) {
  constexpr int kRows = 1000;
  constexpr int kCols = 20;
  const std::string text(30, 'x');
  const std::vector<std::string_view> row(kCols, text);
  for (bool whole : {true, false}) {
    TSpreadGrid grid(kCols, kRows);
    for (int r = 0; r < kRows; ++r) {
      if (whole)
        grid.SetRowTexts(r, row);
      else
        for (int c = 0; c < kCols; ++c) grid.SetCells(c, r, text);
    }
    EXPECT_LE(grid.TextCapacity(), std::size_t{kRows} * (kCols * (text.size() + 16) + 160))
        << (whole ? "rows handed over whole" : "rows filled cell by cell");
    EXPECT_EQ(grid.Cells(kCols - 1, kRows - 1), text);
  }
}

// Texts replaced by longer ones, shorter ones and removed leave dead bytes in the row's buffer;
// the room the row keeps stays bounded however often that happens.
TEST(SpreadGridRowTexts, ReplacingACellAgainAndAgainKeepsTheRowsRoomBounded) {
  TSpreadGrid grid(4, 4);
  grid.SetCells(1, 0, "a neighbour that stays");
  grid.SetCells(2, 0, "x");
  std::string last;
  for (int step = 0; step < 20000; ++step) {
    last =
        step % 7 == 6 ? "" : std::string(static_cast<std::size_t>(1 + step % 40), 'a' + step % 26);
    grid.SetCells(0, 0, last);
    if (step % 500 == 0) {
      ASSERT_LE(grid.TextCapacity(), 1024u) << "step " << step;
    }
  }
  EXPECT_EQ(grid.Cells(0, 0), last);
  EXPECT_EQ(grid.Cells(1, 0), "a neighbour that stays");
  EXPECT_EQ(grid.Cells(2, 0), "x");
}

}  // namespace
