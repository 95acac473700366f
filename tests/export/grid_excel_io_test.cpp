/*
 * Tests the grid-to-workbook export against the recording workbook. Plain tests cover the setters'
 * clamping and the defaults of a bare exporter. Fixture tests drive Exporter over Grid and check
 * where cells land, how each overwrite mode treats an existing file, how a sheet is matched or
 * inserted, how insertion modes make room and how failures surface. Results are read from Book
 * (calls, sheets, counts of workbooks made and freed), from Desktop (questions asked, files
 * opened) and from the files under Folder.
 */
#include "export/grid_excel_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/exception.h"
#include "export_fixture.h"

namespace {

using export_testing::ExportFixture;
using gridexport::TGridExcelIO;
using gridexport::TInsertInSheet;
using gridexport::TOverwriteMode;

// Reads the whole file as text. A missing file gives an empty string, since the stream fails and
// the iterator range is empty.
std::string ContentOf(const std::string& AFileName) {
  std::ifstream file(AFileName);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The temporary stream truncates the file and closes at the end of the statement, so the text is
// on disk before the export looks.
void WriteFile(const std::string& AFileName, const std::string& AText) {
  std::ofstream(AFileName) << AText;
}

// Counts only the folder's direct entries. A count of 1 shows the export left no temporary or
// leftover file beside the target.
std::size_t FilesIn(const std::filesystem::path& AFolder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(AFolder)) ++count;
  return count;
}

TEST(GridExcelIO, SettersClampTheirValues) {
  TGridExcelIO exporter(nullptr);
  struct TCase {
    void (TGridExcelIO::*Set)(int);
    int (TGridExcelIO::*Get)() const;
    int Value;
    int Expected;
  };
  // GridStartRow keeps 0 but turns negatives into 1. GridStartCol, XlsStartRow and XlsStartCol
  // turn anything below 1 into 1. Zoom is held to 10 through 400, so 5 becomes 10 and 1000 becomes
  // 400.
  const TCase cases[] = {
      {&TGridExcelIO::SetGridStartRow, &TGridExcelIO::GridStartRow, -3, 1},
      {&TGridExcelIO::SetGridStartRow, &TGridExcelIO::GridStartRow, 0, 0},
      {&TGridExcelIO::SetGridStartCol, &TGridExcelIO::GridStartCol, -1, 1},
      {&TGridExcelIO::SetGridStartCol, &TGridExcelIO::GridStartCol, 4, 4},
      {&TGridExcelIO::SetXlsStartRow, &TGridExcelIO::XlsStartRow, 0, 1},
      {&TGridExcelIO::SetXlsStartCol, &TGridExcelIO::XlsStartCol, -7, 1},
      {&TGridExcelIO::SetXlsStartCol, &TGridExcelIO::XlsStartCol, 3, 3},
      {&TGridExcelIO::SetZoom, &TGridExcelIO::Zoom, 5, 10},
      {&TGridExcelIO::SetZoom, &TGridExcelIO::Zoom, 1000, 400},
      {&TGridExcelIO::SetZoom, &TGridExcelIO::Zoom, 150, 150},
  };
  // Cases share one exporter, each setting a value and reading it back through member pointers.
  // The value is streamed so a failure names its case.
  for (const TCase& c : cases) {
    (exporter.*c.Set)(c.Value);
    EXPECT_EQ((exporter.*c.Get)(), c.Expected) << c.Value;
  }
}

// A null grid is accepted at construction; only the export itself needs a grid.
TEST(GridExcelIO, DefaultsAfterConstruction) {
  TGridExcelIO exporter(nullptr);
  const gridexport::TGridIOOptions& options = exporter.Options();
  EXPECT_EQ(options.ExportOverwrite, TOverwriteMode::omNever);
  EXPECT_EQ(options.ExportOverwriteMessage, "File %s already exists\rOk to overwrite ?");
  EXPECT_TRUE(options.ExportFormulas && options.ExportCellFormats && options.ExportCellProperties &&
              options.ExportHTMLTags && options.ExportImages &&
              options.UseExcelStandardColorPalette && options.ExportCellSizes &&
              options.ExportShowGridLines && options.ExportPrintOptions);
  EXPECT_FALSE(options.ExportShowInExcel || options.ExportRawRTF || options.ExportWordWrapped ||
               options.ExportReadonlyCellsAsLocked || options.ExportHardBorders ||
               options.ExportCellMargins || options.ExportHiddenColumns ||
               options.ExportHiddenRows || options.ExportSummaryRowsBelowDetail);
  EXPECT_EQ(exporter.GridStartRow(), 1);
  EXPECT_EQ(exporter.XlsStartCol(), 1);
  EXPECT_EQ(exporter.Zoom(), 100);
  EXPECT_STREQ(TGridExcelIO::Version(), "1.0");
}

// Tail holds the last four calls. Selecting, saving, closing and disconnecting must come in that
// order, after all cell writes.
TEST_F(ExportFixture, TheWindowsExportMakesOneSheetAndSavesIt) {
  Grid.SetCells(0, 0, "NAME");
  Grid.SetCells(2, 1, "42");
  ASSERT_TRUE(Export());
  EXPECT_EQ(Book.Calls.front(), "Connect");
  EXPECT_EQ(Book.Calls[1], "NewFile(1)");
  const std::vector<std::string> tail(Book.Calls.end() - 4, Book.Calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SelectSheet(1)", "Save(" + FileName + ")", "CloseFile",
                                            "Disconnect"}));
  EXPECT_EQ(Book.Made, 1);
  EXPECT_EQ(Book.Freed, 1);
  EXPECT_EQ(Sheet().Name, u"Sheet1");  // no sheet name given: the template's stays
  EXPECT_EQ(CellAt(1, 1).Text, u"NAME");
  // Grid column 2, row 1 lands in sheet row 2, column 3. SetCells takes column then row, CellAt
  // takes row then column, and both shift by one from the grid's 0-based indexes to the sheet's
  // 1-based ones.
  EXPECT_EQ(CellAt(2, 3).Text, u"42");
  EXPECT_EQ(Sheet().Cells.size(), 6u);  // every cell of the 3 x 2 grid
  EXPECT_TRUE(std::filesystem::exists(FileName));
}

// With both grid starts at 1, row 0 and column 0 are skipped. Grid cell (1, 1) goes to sheet row
// 5, column 3, and the first row height and column width are written at those positions too.
TEST_F(ExportFixture, StartRowAndColumnPlaceTheGrid) {
  Grid.SetCells(0, 0, "corner");
  Grid.SetCells(1, 1, "kept");
  Exporter.SetGridStartRow(1);
  Exporter.SetGridStartCol(1);
  Exporter.SetXlsStartRow(5);
  Exporter.SetXlsStartCol(3);
  ASSERT_TRUE(Export());
  EXPECT_EQ(CellAt(5, 3).Text, u"kept");
  EXPECT_EQ(Sheet().Cells.size(), 2u);  // grid row 1, columns 1 and 2
  EXPECT_EQ(Sheet().RowHeights.begin()->first, 5);
  EXPECT_EQ(Sheet().ColumnWidths.begin()->first, 3);
}

// The missing grid is reported before any workbook is made, so Made stays 0 and no file appears.
TEST_F(ExportFixture, NoGridIsAnErrorAndNothingIsWritten) {
  Exporter.SetGrid(nullptr);
  try {
    Export();
    FAIL() << "no error";
  } catch (const base::Exception& error) {
    EXPECT_STREQ(error.what(), "There is no grid assigned to this component");
  }
  EXPECT_EQ(Book.Made, 0);
  EXPECT_FALSE(std::filesystem::exists(FileName));
}

// Under the fixture's overwrite mode the existing file is not opened. A new one-sheet workbook is
// built and its save replaces the old content.
TEST_F(ExportFixture, AlwaysReplacesAnExistingFile) {
  WriteFile(FileName, "old workbook");
  ASSERT_TRUE(Export());
  EXPECT_TRUE(Book.Called("NewFile(1)"));
  EXPECT_TRUE(Book.CallsStartingWith("OpenFile").empty());
  EXPECT_EQ(ContentOf(FileName), "saved by the recording workbook");
}

// The question is the options message with %s replaced by the file name. Declining returns false
// before any workbook exists and leaves the file as it was. Accepting on the second run builds a
// new workbook instead of opening the old file.
TEST_F(ExportFixture, WarnAsksAndADeclineTouchesNothing) {
  Exporter.Options().ExportOverwrite = TOverwriteMode::omWarn;
  WriteFile(FileName, "old workbook");
  Desktop.Answer = false;
  EXPECT_FALSE(Export());
  ASSERT_EQ(Desktop.Questions.size(), 1u);
  EXPECT_EQ(Desktop.Questions[0], "File " + FileName + " already exists\rOk to overwrite ?");
  EXPECT_EQ(Book.Made, 0);
  EXPECT_EQ(ContentOf(FileName), "old workbook");

  Desktop.Answer = true;
  EXPECT_TRUE(Export());
  EXPECT_TRUE(Book.Called("NewFile(1)"));
  EXPECT_EQ(ContentOf(FileName), "saved by the recording workbook");
}

// The question is asked only when the target file already exists.
TEST_F(ExportFixture, WarnWithoutAFileAsksNothing) {
  Exporter.Options().ExportOverwrite = TOverwriteMode::omWarn;
  EXPECT_TRUE(Export());
  EXPECT_TRUE(Desktop.Questions.empty());
}

// The sheet name matches ignoring case, accented letters included (é against É). So the existing
// second sheet is made active, cleared, renamed and written, and no workbook or sheet is added.
TEST_F(ExportFixture, NeverReusesASheetNamedInOtherLetterCase) {
  Exporter.Options().ExportOverwrite = TOverwriteMode::omNever;
  WriteFile(FileName, "old workbook");
  Book.FileSheets = {u"Sheet1", u"census données"};
  Grid.SetCells(0, 0, "new");
  ASSERT_TRUE(Exporter.XLSExport(FileName, u"CENSUS DONNÉES"));
  EXPECT_TRUE(Book.Called("OpenFile(" + FileName + ")"));
  EXPECT_TRUE(Book.CallsStartingWith("NewFile").empty());
  EXPECT_TRUE(Book.CallsStartingWith("InsertAndCopySheets").empty());
  EXPECT_EQ(Book.Active, 2);
  EXPECT_TRUE(Book.Sheets[1].Cleared);
  EXPECT_EQ(Book.Sheets[1].Name, u"CENSUS DONNÉES");
  ASSERT_NE(Book.Sheets[1].Cell(1, 1), nullptr);
  EXPECT_EQ(Book.Sheets[1].Cell(1, 1)->Text, u"new");
  EXPECT_EQ(Book.SavedFile, FileName);  // the old file went before the save
}

TEST_F(ExportFixture, NeverAddsASheetWhereNoneHasTheName) {
  Exporter.Options().ExportOverwrite = TOverwriteMode::omNever;
  struct TCase {
    int SheetPos;
    std::string Inserted;
  };
  // With two existing sheets, positions 1 and 2 insert before that sheet. Positions 3, -1 and 0
  // all append after the last, so the new sheet becomes number 3.
  const TCase cases[] = {{1, "InsertAndCopySheets(-1,1,1)"},
                         {2, "InsertAndCopySheets(-1,2,1)"},
                         {3, "InsertAndCopySheets(-1,3,1)"},
                         {-1, "InsertAndCopySheets(-1,3,1)"},
                         {0, "InsertAndCopySheets(-1,3,1)"}};
  for (const TCase& c : cases) {
    WriteFile(FileName, "old workbook");
    Book.FileSheets = {u"Sheet1", u"Sheet2"};
    Book.Calls.clear();
    ASSERT_TRUE(Exporter.XLSExport(FileName, u"Totals", c.SheetPos));
    EXPECT_EQ(Book.CallsStartingWith("InsertAndCopySheets"), std::vector<std::string>{c.Inserted})
        << c.SheetPos;
    // For "InsertAndCopySheets(-1,3,1)", the text after the first comma is "3,1)", and stoi stops
    // at the next comma, giving 3.
    const int position = std::stoi(c.Inserted.substr(c.Inserted.find(',') + 1));
    EXPECT_EQ(Book.Active, position);
    EXPECT_EQ(Book.Sheets[static_cast<std::size_t>(position - 1)].Name, u"Totals");
  }
}

// The sheet "data" matches the file's "Data", so no sheet is inserted and the "Insert" prefix
// catches only row and column insertions.
TEST_F(ExportFixture, InsertionModesOpenRoomForTheGrid) {
  Exporter.Options().ExportOverwrite = TOverwriteMode::omNever;
  Grid.SetRowCount(6);  // 6 rows and 3 columns from row and column 0
  Exporter.SetXlsStartRow(4);
  Exporter.SetXlsStartCol(2);
  struct TCase {
    TInsertInSheet Mode;
    std::vector<std::string> Expected;
  };
  // With 6 rows placed from row 4 and 3 columns from column 2, inserting rows gives destination 4
  // and count 6. Sparing the first two rows gives destination 5 and count 4; for columns it gives
  // destination 3 and count 1. Row 65536 and column 256 are the last of an xls sheet.
  const TCase cases[] = {
      {TInsertInSheet::InsertInSheet_Clear, {"ClearSheet"}},
      {TInsertInSheet::InsertInSheet_OverwriteCells, {}},
      {TInsertInSheet::InsertInSheet_InsertRows, {"InsertAndCopyRows(65536,65536,4,6,1)"}},
      {TInsertInSheet::InsertInSheet_InsertRowsExceptFirstAndSecond,
       {"InsertAndCopyRows(65536,65536,5,4,1)"}},
      {TInsertInSheet::InsertInSheet_InsertCols, {"InsertAndCopyCols(256,256,2,3,1)"}},
      {TInsertInSheet::InsertInSheet_InsertColsExceptFirstAndSecond,
       {"InsertAndCopyCols(256,256,3,1,1)"}},
  };
  for (const TCase& c : cases) {
    WriteFile(FileName, "old workbook");
    Book.FileSheets = {u"Data"};
    Book.Calls.clear();
    ASSERT_TRUE(Exporter.XLSExport(FileName, u"data", -1, 1, c.Mode));
    std::vector<std::string> room = Book.CallsStartingWith("Insert");
    // ClearSheet does not begin with "Insert", so it is gathered separately and appended after any
    // inserts.
    for (const std::string& call : Book.CallsStartingWith("ClearSheet")) room.push_back(call);
    EXPECT_EQ(room, c.Expected) << static_cast<int>(c.Mode);
  }
}

TEST_F(ExportFixture, AFailureStillClosesAndFreesTheWorkbook) {
  struct TCase {
    std::set<std::string> Failing;
    std::string Expected;  // the error that reaches the caller
  };
  // Each case makes one operation throw. The caller sees the Save error even though CloseFile and
  // Disconnect throw as well.
  const TCase cases[] = {
      {{"SetCellString"}, "injected failure in SetCellString"},
      {{"Save", "CloseFile", "Disconnect"}, "injected failure in Save"},
      {{"NewFile"}, "injected failure in NewFile"},
  };
  for (const TCase& c : cases) {
    Book.FailingCalls = c.Failing;
    Book.Calls.clear();
    try {
      Export();
      ADD_FAILURE() << "no error";
    } catch (const base::Exception& error) {
      EXPECT_EQ(std::string(error.what()), c.Expected);
    }
    // Close and disconnect still run last after any failure, and every workbook made is freed.
    const std::vector<std::string> tail(Book.Calls.end() - 2, Book.Calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"CloseFile", "Disconnect"})) << c.Expected;
    EXPECT_EQ(Book.Made, Book.Freed);
  }
}

// Whatever the overwrite mode, an export that fails before or during the save keeps the file
// it was to replace; one that succeeds leaves only the new file.
TEST_F(ExportFixture, AFailedExportKeepsTheFileItWasToReplace) {
  // Answering yes lets omWarn get past its question, so every mode reaches the failing call.
  Desktop.Answer = true;
  for (TOverwriteMode mode :
       {TOverwriteMode::omAlways, TOverwriteMode::omWarn, TOverwriteMode::omNever})
    for (const char* failing : {"SetCellString", "Save"}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(mode)) + " " + failing);
      WriteFile(FileName, "old workbook");
      Exporter.Options().ExportOverwrite = mode;
      Book.FailingCalls = {failing};
      EXPECT_THROW(Export(), base::Exception);
      EXPECT_EQ(ContentOf(FileName), "old workbook");
      // A single entry shows the old file was kept as is and nothing partial was left beside it.
      EXPECT_EQ(FilesIn(Folder.Path()), 1u);
    }
  Book.FailingCalls.clear();
  // After the failures, one clean export under omAlways replaces the old file and still leaves one
  // file in the folder.
  Exporter.Options().ExportOverwrite = TOverwriteMode::omAlways;
  ASSERT_TRUE(Export());
  EXPECT_EQ(ContentOf(FileName), "saved by the recording workbook");
  EXPECT_EQ(FilesIn(Folder.Path()), 1u);
}

// Desktop opens the saved file by its name once the export succeeds.
TEST_F(ExportFixture, ShowInExcelOpensTheSavedFile) {
  Exporter.Options().ExportShowInExcel = true;
  ASSERT_TRUE(Export());
  EXPECT_EQ(Desktop.Opened, std::vector<std::string>{FileName});
}

}  // namespace
