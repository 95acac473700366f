/*
 * Checks that ReadCsvGrid turns CSV text into a TSpreadGrid with field C of record R in cell (C,
 * R), that malformed input raises a base::Exception whose message names the line, and that
 * ReadCsvFile reads a file from disk or throws base::EFileError. CellsOf flattens a grid into
 * nested string vectors so expected grids can be written as literals. It trims trailing empty
 * cells, so each case also states the column count.
 */
#include "frontend/csv_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "support/temp_dir.h"

namespace {

using TRows = std::vector<std::vector<std::string>>;

// Every cell inside the grid's counts, row by row, with rows cut after their last text.
TRows CellsOf(const grid::TSpreadGrid& AGrid) {
  // Each row first gets exactly ColCount cells and is then trimmed. For "a\nb,c,d", row 0 starts
  // as {"a", "", ""} and ends as {"a"}.
  TRows rows(static_cast<std::size_t>(AGrid.RowCount()));
  for (int row = 0; row < AGrid.RowCount(); ++row) {
    auto& cells = rows[static_cast<std::size_t>(row)];
    // Cells takes the column first and the row second.
    for (int col = 0; col < AGrid.ColCount(); ++col) cells.push_back(AGrid.Cells(col, row));
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
  }
  return rows;
}

// The column count is that of the widest record and is at least 1, as the "" case shows. A final
// line ending does not start another row: "\n\n" gives two rows, not three.
TEST(ReadCsvGrid, PutsFieldCOfRowRIntoCellCR) {
  struct TCase {
    std::string Csv;
    TRows Rows;  // as CellsOf gives them
    int ColCount;
  };
  // The cases cover CRLF, LF and no final line ending, and quoted fields holding commas, doubled
  // quotes and line breaks. They also cover ragged rows and a trailing comma that adds an empty
  // column. A lone CR outside quotes is dropped, so "a\rb" gives "ab". Spaces and formula-like
  // text are kept as they are.
  const TCase cases[] = {
      {"a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}, 3},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}, 2},
      {"\xEF\xBB\xBFname,value\n", {{"name", "value"}}, 2},
      {"\"x, y\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"3\nrows\"\n",
       {{"x, y", "say \"hi\"", "two\r\nlines", "3\nrows"}},
       4},
      {"a\nb,c,d\n\ne,f", {{"a"}, {"b", "c", "d"}, {}, {"e", "f"}}, 3},
      {"", {{}}, 1},
      {"\n\n", {{}, {}}, 1},
      {",\n", {{}}, 2},
      {"a,", {{"a"}}, 2},
      {"\"\",\"\"\"\"", {{"", "\""}}, 2},
      {"a\rb,c\r\n", {{"ab", "c"}}, 2},
      {"\"a\"\r\n\"b\"\r", {{"a"}, {"b"}}, 1},
      {"Ca\xC3\xB1on,\xE2\x82\xAC 5,\xF0\x9F\x98\x80\n",
       {{"Ca\xC3\xB1on", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80"}},
       3},
      {"=SUM(A1:A2), 04 ,x y\n", {{"=SUM(A1:A2)", " 04 ", "x y"}}, 3},
      // Long runs of plain bytes, with a character of two bytes across eight
      {"a long field\rwith a lone CR,abcdefg\xC3\xB1 and more text\r\n",
       {{"a long fieldwith a lone CR", "abcdefg\xC3\xB1 and more text"}},
       2},
  };
  for (const TCase& c : cases) {
    // All cases share one test, so the trace prints the failing input.
    SCOPED_TRACE(c.Csv);
    grid::TSpreadGrid grid = frontend::ReadCsvGrid(c.Csv);
    EXPECT_EQ(CellsOf(grid), c.Rows);
    EXPECT_EQ(grid.ColCount(), c.ColCount);
  }
}

TEST(ReadCsvGrid, NamesTheLineOfMalformedInput) {
  struct TCase {
    std::string Csv;
    std::string Message;
  };
  const TCase cases[] = {
      {"a,b\nc,d\"e\n", "CSV line 2: a quote inside a field that does not begin with one"},
      {"a, \"b\"\n", "CSV line 1: a quote inside a field that does not begin with one"},
      {"\"a\"b\n", "CSV line 1: a quoted field must end at a comma or at the end of the line"},
      {"x\n\"a\nb\" ,c",
       "CSV line 3: a quoted field must end at a comma or at the end of the line"},
      {"a\n\"open\nstill open", "CSV line 2: the quoted field that begins here is not closed"},
      {"\"", "CSV line 1: the quoted field that begins here is not closed"},
      {"ok\nbad \xFF\n", "CSV line 2: the text is not UTF-8"},
      {"\xC0\xAF", "CSV line 1: the text is not UTF-8"},          // overlong "/"
      {"\xED\xA0\x80", "CSV line 1: the text is not UTF-8"},      // a surrogate
      {"\xF4\x90\x80\x80", "CSV line 1: the text is not UTF-8"},  // beyond U+10FFFF
      {"a\n\n\xE2\x82", "CSV line 3: the text is not UTF-8"},     // cut short
      {"a long first line\nand a second one \xFF after sixteen bytes\n",
       "CSV line 2: the text is not UTF-8"},
      {"a long plain field\" with a quote",
       "CSV line 1: a quote inside a field that does not begin with one"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Csv);
    try {
      frontend::ReadCsvGrid(c.Csv);
      // ADD_FAILURE is not fatal, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const base::Exception& error) {
      EXPECT_EQ(error.Message(), c.Message);
    }
  }
}

TEST(ReadCsvFile, ReadsTheFileOrReportsWhyNot) {
  testing_support::TTempDir dir;
  // Binary mode keeps the \r\n bytes unchanged on every platform. The leading zero of the geoid
  // must survive as text.
  std::ofstream(dir.File("census.csv"), std::ios::binary)
      << "sumlev,geoid,NAME\r\n140,04013216813,\"Census Tract 2168.13, Maricopa County\"\r\n";
  grid::TSpreadGrid grid = frontend::ReadCsvFile(dir.File("census.csv"));
  EXPECT_EQ(CellsOf(grid),
            (TRows{{"sumlev", "geoid", "NAME"},
                   {"140", "04013216813", "Census Tract 2168.13, Maricopa County"}}));
  try {
    // Reading a file that is not there must fail with the file-not-found code.
    frontend::ReadCsvFile(dir.File("missing.csv"));
    ADD_FAILURE() << "no error";
  } catch (const base::EFileError& error) {
    EXPECT_EQ(error.Code(), base::kFileNotFound);
  }
}

}  // namespace
