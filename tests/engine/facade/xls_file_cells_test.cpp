// The workbook facade's cells and layout: formats of cells, texts typed into values, formulas,
// the numbering from 1, block writing, defined names, columns outside the sheet, page breaks.
#include "base/utf.h"
#include "engine/formulas/named_range.h"
#include "engine/records/builtin_formats.h"
#include "facade_fixture.h"

namespace {

using namespace facade_tests;
namespace rid = engine::biff::rid;
using base::TVariant;

TEST(XlsFileCells, CellFormatsOfEmptyAndWrittenCellsAndFormatsOutsideTheList) {
  auto file = NewWorkbook();
  // A cell that was never written reports -1 rather than a format index, so -1 never names an
  // entry of the format list.
  EXPECT_EQ(file->GetCellFormat(2, 3), -1);
  file->SetCellValue(2, 3, TVariant::FromDouble(42));
  // A value written with no format of its own, and no row format, gets XF 15.
  EXPECT_EQ(file->GetCellFormat(2, 3), 15);
  // A row format set before the write is the one the new cell takes. So the cell at (4, 1) reads
  // 20, not the 15 the cell at (2, 3) got.
  file->SetRowFormat(4, 20);
  file->SetCellValue(4, 1, TVariant::FromDouble(1));
  EXPECT_EQ(file->GetCellFormat(4, 1), 20) << "the row's format";
  file->SetCellFormat(2, 3, 16);
  EXPECT_EQ(file->GetCellValueX(2, 3).XF, 16);
  EXPECT_EQ(file->GetCellValue(2, 3), TVariant::FromDouble(42)) << "the value stays";

  // Reads are not range-checked against the list. Index -1 and index FormatListCount both return
  // the same record as index 0, so an out-of-range read cannot be told from the first entry by its
  // result.
  const engine::records::TTabrixFormat first = file->GetFormatList(0);
  EXPECT_EQ(file->FormatListCount(), 21);
  EXPECT_EQ(file->GetFormatList(-1), first);
  EXPECT_EQ(file->GetFormatList(file->FormatListCount()), first);
  EXPECT_NE(file->GetFormatList(16), first);

  // Rows and columns are given from 1, but the messages show the 0-based index. Row 65537 is
  // reported as 65536, and column 0 as -1.
  EXPECT_EQ(RaisedMessage([&] { file->SetCellValue(65537, 1, TVariant::FromDouble(1)); }),
            "Invalid Row (65536)");
  EXPECT_EQ(RaisedMessage([&] { file->GetCellValue(1, 0); }), "Invalid Column (-1)");
}

TEST(XlsFileCells, TextsAreTypedWithTheRegionalSettingsGiven) {
  auto file = NewWorkbook();
  engine::records::TTabrixFormat bold = file->GetFormatList(15);
  bold.Font.Style.Include(engine::records::TTabrixFontStyle::flsBold);
  // Each case gives the typed Text, whether the bold format is passed, the Value expected, and the
  // number format expected in the resulting cell's XF.
  struct TCase {
    std::u16string Text;
    bool WithFormat;
    TVariant Value;
    std::u16string NumberFormat;
  };
  // The plain cases show the typing rules. Thousands separators are read. Surrounding spaces are
  // dropped for a percentage but kept for plain text. A currency or a date also sets a number
  // format. "True" becomes a boolean. Digits with a leading zero stay a string.
  const TCase cases[] = {
      {u"1,234.5", false, TVariant::FromDouble(1234.5), u""},
      {u" 50% ", false, TVariant::FromDouble(0.5), u"0%"},
      {u"$1,234.50", false, TVariant::FromDouble(1234.5), u"$###,###.00_);[Red]\\($###,###.00\\)"},
      {u"12/31/2023", false, TVariant::FromDouble(45291), u"M/d/yyyy"},
      {u"True", false, TVariant::FromBoolean(true), u""},
      {u"04013216813", false, TVariant::FromString(u"04013216813"), u""},
      {u"  text  ", false, TVariant::FromString(u"  text  "), u""},
      {u"7", true, TVariant::FromDouble(7), u""},
      {u"yes", true, TVariant::FromString(u"yes"), u""},
  };
  // Each case is written on its own row, from row 1 down, in column 2.
  int row = 1;
  for (const TCase& c : cases) {
    // Both overloads get the same two trailing empty strings; only the format argument differs.
    if (c.WithFormat)
      file->SetCellString(row, 2, c.Text, bold, u"", u"");
    else
      file->SetCellString(row, 2, c.Text, u"", u"");
    const engine::records::TXlsCellValue cell = file->GetCellValueX(row, 2);
    EXPECT_EQ(cell.Value, c.Value) << base::Utf16ToUtf8(c.Text);
    // The cell's XF is looked up in the format list, so one read checks both the number format and
    // the bold style.
    const engine::records::TTabrixFormat format = file->GetFormatList(cell.XF);
    EXPECT_EQ(format.Format, c.NumberFormat) << base::Utf16ToUtf8(c.Text);
    EXPECT_EQ(format.Font.Style.Contains(engine::records::TTabrixFontStyle::flsBold), c.WithFormat)
        << base::Utf16ToUtf8(c.Text);
    ++row;
  }

  // An empty text with a format leaves a blank cell of that format.
  file->SetCellString(20, 2, u"", bold, u"", u"");
  const engine::records::TXlsCellValue blank = file->GetCellValueX(20, 2);
  EXPECT_TRUE(blank.Value.IsEmpty());
  EXPECT_TRUE(file->GetFormatList(blank.XF).Font.Style.Contains(
      engine::records::TTabrixFontStyle::flsBold));
  // After these writes the workbook reports that its formulas need recalculating.
  EXPECT_TRUE(file->InvalidateFormulas());
}

TEST(XlsFileCells, FormulasAreWrittenAndReadBackAndRefusalsChangeNothing) {
  auto file = NewWorkbook(2);
  file->SetCellValue(1, 1, TVariant::FromDouble(3));
  // The sheet name comes back quoted, and the reference to another sheet is kept as given.
  file->SetCellFormula(1, 2, u"=A1*2+Sheet!B7");
  EXPECT_EQ(file->GetCellFormula(1, 2), u"=A1*2+'Sheet'!B7");
  EXPECT_TRUE(file->GetCellValueX(1, 2).IsFormula);
  // A cell holding a plain value has an empty formula text, not an error.
  EXPECT_EQ(file->GetCellFormula(1, 1), u"");
  // The sheet name in the message is upper-cased. The refused formula leaves the cell's earlier
  // value 3 in place.
  EXPECT_EQ(RaisedMessage([&] { file->SetCellFormula(1, 1, u"=Nowhere!A1"); }),
            "Invalid sheet: NOWHERE");
  EXPECT_EQ(file->GetCellValue(1, 1), TVariant::FromDouble(3));
  // An empty formula removes the cell, so its format reads -1 again.
  file->SetCellFormula(1, 2, u"");
  EXPECT_EQ(file->GetCellFormat(1, 2), -1);
}

TEST(XlsFileCells, RowsOfCellsReadByPositionAndBlocksFromTheFirstColumnOfAName) {
  auto file = NewWorkbook();
  file->SetCellValue(3, 5, TVariant::FromDouble(1));
  file->SetCellValue(3, 2, TVariant::FromString(u"b"));
  EXPECT_EQ(file->MaxRow(), 3);
  EXPECT_EQ(file->MaxCol(), 5);
  // Row 3 holds cells in columns 2 and 5 only. ColByIndex maps position 1 to column 2 and position
  // 2 to column 5, ColIndex maps back, and ColIndex gives 0 for column 4, which has no cell.
  EXPECT_EQ(file->ColIndexCount(3), 2);
  EXPECT_EQ(file->ColByIndex(3, 1), 2);
  EXPECT_EQ(file->ColByIndex(3, 2), 5);
  EXPECT_EQ(file->ColIndex(3, 5), 2);
  EXPECT_EQ(file->ColIndex(3, 4), 0);
  EXPECT_TRUE(file->IsEmptyRow(2));
  EXPECT_FALSE(file->IsEmptyRow(3));

  engine::formulas::TXlsNamedRange range{u"Block", u"=Sheet1!$C$2:$F$9", 0, 1};
  file->AddRange(range);
  EXPECT_EQ(range.NameSheetIndex, 1) << "the caller's record comes back unchanged";
  ASSERT_EQ(file->GetExcelNameCount(), 1);
  EXPECT_EQ(file->GetRangeName(1), u"Block");
  // Name 1 reads back as rows 2 to 9 and columns 3 (C) to 6 (F).
  EXPECT_EQ(file->GetRangeR1(1), 2);
  EXPECT_EQ(file->GetRangeR2(1), 9);
  EXPECT_EQ(file->GetRangeC1(1), 3);
  EXPECT_EQ(file->GetRangeC2(1), 6);
  EXPECT_EQ(file->GetRangeSheet(1), 1);
  file->SetRangeR2(1, 12);
  EXPECT_EQ(file->GetRangeR2(1), 12);

  // SetBounds(1) selects name 1, whose first column is C = 3. Block column 2 is then sheet column
  // 3 + 2 - 1 = 4, so AssignCellData(10, 2) lands in D10. GetCellData reads through the same
  // offset.
  file->SetBounds(1);
  EXPECT_EQ(file->GetFirstColumn(), 3);
  file->AssignCellData(10, 2, TVariant::FromDouble(8));
  EXPECT_EQ(file->GetCellValue(10, 4), TVariant::FromDouble(8));
  EXPECT_EQ(file->GetCellData(10, 2), TVariant::FromDouble(8));

  // The saved workbook reads back with the name local to the sheet.
  base::TMemoryStream stream(Saved(*file));
  auto reopened = Connected();
  reopened->LoadFromStream(stream);
  ASSERT_EQ(reopened->GetExcelNameCount(), 1);
  EXPECT_EQ(reopened->GetRangeR2(1), 12);
  // The facade numbers sheets from 1 and the stored name from 0, so the sheet-local name reads 1
  // through GetRangeSheet but 0 in the loaded record.
  EXPECT_EQ(reopened->GetTWorkbook()->Globals().Names()[0]->RangeSheet(), 0);
}

TEST(XlsFileLayout, ColumnsOutsideTheSheetAreIgnoredWhenHidden) {
  auto file = NewWorkbook();
  // Columns 0 and 257 lie outside the sheet. Hiding them is silently ignored and creates no column
  // record, while 256 is still accepted.
  file->SetColumnHidden(257, true);
  file->SetColumnHidden(0, true);
  EXPECT_FALSE(file->GetColumnHidden(257));
  EXPECT_FALSE(file->GetColumnHidden(0));
  EXPECT_EQ(file->GetTWorkbook()->WorkSheets(0).Cells().Columns().Count(), 0u);
  file->SetColumnHidden(256, true);
  EXPECT_TRUE(file->GetColumnHidden(256));
  EXPECT_EQ(file->GetColumnWidthHiddenIsZero(256), 0);

  // A row set to 600 reads back as 600. A hidden row measures 0 through the HiddenIsZero getter,
  // while the sheet's default height stays 255.
  file->SetRowHeight(2, 600);
  file->SetRowHidden(3, true);
  EXPECT_EQ(file->GetRowHeight(2), 600);
  EXPECT_EQ(file->GetRowHeightHiddenIsZero(3), 0);
  EXPECT_EQ(file->DefaultRowHeight(), 255);
  // The arguments are first row, last row and level. A range from 5 back to 4 changes nothing,
  // while 4 to 6 sets level 2 on row 6.
  file->SetRowOutlineLevel(5, 4, 2);
  EXPECT_EQ(file->GetRowOutlineLevel(5), 0) << "nothing for a last row before the first";
  file->SetRowOutlineLevel(4, 6, 2);
  EXPECT_EQ(file->GetRowOutlineLevel(6), 2);
  file->FreezePanes(3, 2);
  int row = 0;
  int col = 0;
  // The frozen split comes back through the two out-parameters as row 3, column 2.
  file->GetFrozenPanes(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 2);
}

TEST(XlsFileLayout, MergedCellsCountFromOne) {
  auto file = NewWorkbook();
  // The arguments are top, left, bottom and right, from 1.
  file->MergeCells(2, 2, 3, 4);
  const engine::biff::TXlsCellRange bounds = file->GetCellMergedBounds(3, 3);
  EXPECT_EQ(bounds.Top, 2);
  EXPECT_EQ(bounds.Left, 2);
  EXPECT_EQ(bounds.Bottom, 3);
  EXPECT_EQ(bounds.Right, 4);
  // A cell outside any merged range reports a range of its own, so its Top is its own row 9.
  EXPECT_EQ(file->GetCellMergedBounds(9, 9).Top, 9);
  EXPECT_EQ(file->CellMergedListCount(), 1);
  // The merged list is indexed from 1 as well.
  EXPECT_EQ(file->GetCellMergedList(1).Right, 4);
}

TEST(XlsFileLayout, PageBreaksAndMarkedRows) {
  auto file = NewWorkbook();
  // Breaks are inserted out of order and one is inserted twice. The saved records must show them
  // sorted, with the duplicate once.
  file->InsertHPageBreak(20);
  file->InsertHPageBreak(10);
  file->InsertHPageBreak(10);
  file->InsertVPageBreak(3);
  EXPECT_TRUE(file->HasHPageBreak(10));
  EXPECT_FALSE(file->HasHPageBreak(11));
  EXPECT_TRUE(file->HasVPageBreak(3));
  TRecordStream records = WorkbookRecords(Saved(*file));
  // Sorted, once each, across all columns (rows): the new page starts after the row given.
  EXPECT_EQ(base::ToHex(records[Positions(records, rid::HorizontalPageBreaks).at(0)].Body),
            "02 00 0A 00 00 00 FF 00 14 00 00 00 FF 00");
  EXPECT_EQ(base::ToHex(records[Positions(records, rid::VerticalPageBreaks).at(0)].Body),
            "01 00 03 00 00 00 FF FF");
  // Once every break is deleted, no HorizontalPageBreaks record is written at all.
  file->DeleteHPageBreak(10);
  file->DeleteHPageBreak(20);
  file->DeleteVPageBreak(3);
  records = WorkbookRecords(Saved(*file));
  EXPECT_TRUE(Positions(records, rid::HorizontalPageBreaks).empty());
  // Row 65536 is refused, and the message shows the 0-based index 65535.
  EXPECT_EQ(RaisedMessage([&] { file->InsertHPageBreak(65536); }), "Invalid Row (65535)");

  // Column 2 holds each row's own number, so after a deletion the value shows which row moved
  // where. Column 1 carries the marks.
  for (int row = 1; row <= 6; ++row) file->SetCellValue(row, 2, TVariant::FromDouble(row));
  file->SetCellValue(2, 1, TVariant::FromString(u"#break"));
  file->SetCellValue(4, 1, TVariant::FromString(u"#delete"));
  file->SetCellValue(5, 1, TVariant::FromString(u"#delete"));
  // The break goes at marked row 2, and the marker text is cleared from the cell.
  file->MakePageBreaks(u"#break");
  EXPECT_TRUE(file->HasHPageBreak(2));
  EXPECT_TRUE(file->GetCellValue(2, 1).IsEmpty());
  // Rows 4 and 5 are deleted. Row 6, with value 6, moves up to row 4, and MaxRow drops from 6 to
  // 4.
  file->DeleteMarkedRows(u"#delete");
  EXPECT_EQ(file->GetCellValue(4, 2), TVariant::FromDouble(6));
  EXPECT_EQ(file->MaxRow(), 4);
}

TEST(XlsFileLayout, WorkbookOptionsAndPalette) {
  auto file = NewWorkbook(2);
  // The R1C1 option is checked on the second worksheet, Sheets(1) counted from 0, to show it
  // reaches every sheet.
  file->SetOptionsR1C1(true);
  EXPECT_TRUE(file->OptionsR1C1());
  file->SetActiveSheet(2);
  EXPECT_TRUE(file->GetTWorkbook()->Sheets(1).Settings().IsR1C1()) << "every worksheet";
  file->SetOptions1904Dates(true);
  EXPECT_TRUE(file->Options1904Dates());
  // Palette index 8 reads back the colour that was set.
  file->SetColorPalette(8, 0x00123456);
  EXPECT_EQ(file->GetColorPalette(8), 0x00123456u);
  EXPECT_TRUE(file->GetUsedPaletteColors().size() > 0);
  file->SetPrintScale(80);
  EXPECT_EQ(file->PrintScale(), 80);
}

}  // namespace
