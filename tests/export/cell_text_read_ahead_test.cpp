#include "export/cell_text_read_ahead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/facade/xls_file.h"
#include "export/cell_text.h"
#include "export/grid_excel_io.h"
#include "support/temp_dir.h"

namespace {

using engine::facade::TTypedText;
using gridexport::TCellTextReadAhead;

// Texts of every kind the transfer and the typing tell apart.
const char* const kTexts[] = {"",
                              "12",
                              "0412",
                              "-3.25",
                              "1,234,567",
                              "45%",
                              "$1,234.50",
                              "1.5E3",
                              "true",
                              "1/5/2024",
                              "13:45",
                              "name",
                              "  7 ",
                              "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",
                              "a<br>b",
                              "two\r\nlines",
                              "<b>bold</b> &amp; more",
                              "{\\rtf1\\ansi plain \\b text\\par next}",
                              "=A1+1",
                              "a text long enough to run past the short string room of its holder"};

// A grid of ACols x ARows cells holding the texts above in turn, and some numbers of their own.
grid::TSpreadGrid MakeGrid(int ACols, int ARows) {
  grid::TSpreadGrid grid(ACols, ARows);
  int next = 0;
  for (int row = 0; row < ARows; ++row)
    for (int col = 0; col < ACols; ++col, ++next)
      grid.SetCells(col, row,
                    next % 3 == 0 ? std::to_string(next * 7) + "." + std::to_string(next % 100)
                                  : kTexts[next % std::size(kTexts)]);
  return grid;
}

void ExpectSameTyping(const TTypedText& AActual, const TTypedText& AExpected) {
  EXPECT_EQ(AActual.Kind, AExpected.Kind);
  EXPECT_EQ(AActual.Number, AExpected.Number);
  EXPECT_EQ(AActual.Boolean, AExpected.Boolean);
  EXPECT_EQ(AActual.FormatChange, AExpected.FormatChange);
  EXPECT_EQ(AActual.BuiltInFormat, AExpected.BuiltInFormat);
  EXPECT_EQ(AActual.FormatText, AExpected.FormatText);
}

// Many blocks of rows (more than are in flight at once), cells skipped as merged blocks skip
// them: each cell comes as the transfer would read and type it itself.
TEST(CellTextReadAhead, GivesEachCellAsReadAndTypedInPlace) {
  const grid::TSpreadGrid grid = MakeGrid(23, 1000);
  const gridexport::TExportAxes axes = gridexport::TExportAxes::Of(grid, 0, 0, 1, 1, true, true);
  const base::TXlsLocaleSettings settings;
  for (bool keepRtf : {false, true}) {
    SCOPED_TRACE(keepRtf);
    TCellTextReadAhead readAhead(grid, axes, keepRtf, &settings, u"", u"hh:mm");
    std::u16string expected;
    for (std::size_t row = 0; row < axes.Rows.size(); ++row) {
      for (std::size_t col = row % 5; col < axes.Cols.size(); col += 1 + (row + col) % 3) {
        const TCellTextReadAhead::TCellText cell = readAhead.Cell(row, col);
        const bool breaksOrTags = gridexport::ReadCellText(
            grid.CellText(axes.Cols[col], axes.Rows[row]), keepRtf, expected);
        ASSERT_EQ(cell.Text, expected) << row << " " << col;
        ASSERT_EQ(cell.BreaksOrTags, breaksOrTags);
        ASSERT_EQ(cell.Typed == nullptr, breaksOrTags);
        if (cell.Typed != nullptr)
          ExpectSameTyping(*cell.Typed,
                           engine::facade::TypeText(expected, settings, u"", u"hh:mm"));
      }
    }
  }
}

// Without settings the texts are only read; a read-ahead left after its first rows (an export
// that failed) stops at once.
TEST(CellTextReadAhead, ReadsOnlyWithoutSettingsAndStopsWhenLeft) {
  const grid::TSpreadGrid grid = MakeGrid(40, 2000);
  const gridexport::TExportAxes axes = gridexport::TExportAxes::Of(grid, 0, 0, 1, 1, true, true);
  TCellTextReadAhead readAhead(grid, axes, false, nullptr, u"", u"");
  for (std::size_t col = 0; col < axes.Cols.size(); ++col)
    EXPECT_EQ(readAhead.Cell(0, col).Typed, nullptr);
  EXPECT_EQ(readAhead.Cell(1, 1).Text, u"12");
}

std::string ContentOf(const std::string& AFile) {
  std::ifstream file(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The same export with the texts read ahead (no event set) and read in place (an event set
// turns reading ahead off) writes the same bytes: merged blocks, formulas, rich text, tags and
// typed values included.
TEST(CellTextReadAhead, AnExportWritesTheSameBytesEitherWay) {
  testing_support::TTempDir folder;
  grid::TSpreadGrid grid = MakeGrid(17, 700);
  for (int row = 3; row < 700; row += 41) grid.StyleOf(2, row).Merge = {3, 2};
  std::string written[2];
  for (int withEvent = 0; withEvent < 2; ++withEvent) {
    gridexport::TGridExcelIO exporter([] {
      return std::make_unique<engine::facade::TXLSFile>(nullptr, false, base::TXlsLocaleSettings{});
    });
    gridexport::UseWindowSettings(exporter, grid);
    if (withEvent == 1) exporter.OnProgress = [](gridexport::TGridExcelIO&, int, int, int, int) {};
    const std::string file = folder.File("export" + std::to_string(withEvent) + ".xls");
    ASSERT_TRUE(exporter.XLSExport(file));
    written[withEvent] = ContentOf(file);
  }
  ASSERT_GT(written[0].size(), 100000u);
  EXPECT_TRUE(written[0] == written[1]);
}

}  // namespace
