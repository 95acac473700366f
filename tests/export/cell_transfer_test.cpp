/*
 * Exports a small grid through ExportFixture, whose fake workbook records every cell written and
 * every call made, and checks how grid text and styles become cell kinds, formats, palette
 * entries, merges and outline levels. Grid cells are addressed as (column, row) from 0, and CellAt
 * takes (row, column) from 1, so grid cell (0, 0) lands on CellAt(1, 1). Each Export() runs the
 * whole transfer again, so a test may change the grid or the options between calls and check each
 * result.
 */
#include "export/cell_transfer.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/exception.h"
#include "base/utf.h"
#include "export_fixture.h"

namespace {

using engine::records::TTabrixBorderStyle;
using engine::records::TTabrixFontStyle;
using engine::records::TTabrixFormat;
using engine::records::TTabrixOneBorder;
using export_testing::ExportFixture;
using export_testing::TFakeCell;
using TKind = TFakeCell::TKind;

constexpr grid::TColor kRed = 0x0000FF;
constexpr grid::TColor kBlue = 0xFF0000;

TEST_F(ExportFixture, ADefaultCellOfTheWindowsGrid) {
  Grid.SetCells(0, 0, "x");
  ASSERT_TRUE(Export());
  TTabrixFormat expected = export_testing::TemplateDefaultFormat();
  expected.Font.Name = u"Tahoma";
  expected.Font.Size20 = 165;
  expected.Font.ColorIndex = 1;
  const TFakeCell& cell = CellAt(1, 1);
  EXPECT_EQ(cell.Kind, TKind::String);
  EXPECT_EQ(cell.Text, u"x");
  EXPECT_EQ(cell.Fm, expected);
  EXPECT_EQ(cell.XF, 21);  // the first format added to the template's 21
  // A cell given no text still gets the same added format 21 as the written cell.
  EXPECT_EQ(CellAt(2, 3).XF, 21);
}

TEST_F(ExportFixture, BackgroundsBecomeFills) {
  struct TCase {
    grid::TColor Background;
    std::uint8_t Pattern;
    int Color;
  };
  // White means no fill: pattern 1 with colour 57 kept. Any other colour gets a solid fill of the
  // nearest entry, so 0x808080 and 0x7F7F7F both land on 16.
  const TCase cases[] = {
      {0xFFFFFF, 1, 57},  // white: no fill, the starting colour kept
      {0xFEFEFE, 2, 2},   // not white: a solid fill of the nearest entry, white
      {kRed, 2, 3},      {0x808080, 2, 16}, {0x7F7F7F, 2, 16}, {0xC0C0C1, 2, 15},
  };
  for (const TCase& c : cases) {
    Grid.StyleOf(0, 0).Background = c.Background;
    ASSERT_TRUE(Export());
    EXPECT_EQ(CellAt(1, 1).Fm.FillPattern.Pattern, c.Pattern) << std::hex << c.Background;
    EXPECT_EQ(CellAt(1, 1).Fm.FillPattern.FgColorIndex, c.Color) << std::hex << c.Background;
  }
  // A fixed cell shows the grid's fixed colour.
  Grid.SetFixedRows(1);
  Grid.SetFixedColor(kBlue);
  Grid.StyleOf(0, 0).Background = 0xFFFFFF;
  ASSERT_TRUE(Export());
  // With one fixed row, the fixed colour replaces the white background of the first row.
  EXPECT_EQ(CellAt(1, 1).Fm.FillPattern.FgColorIndex, 5);
  // The row below is not fixed, so its white stays without a fill.
  EXPECT_EQ(CellAt(2, 1).Fm.FillPattern.Pattern, 1);
}

TEST_F(ExportFixture, FontsFromTheGrid) {
  struct TCase {
    std::function<void(grid::TCellFont&)> Change;
    std::uint16_t Size20;
    engine::records::TTabrixFontStyles Style;
    bool Underlined;
    int Color;
  };
  // Each expected size equals |Height| * 72 * 20 / PixelsPerInch with the unchanged font taken as
  // 11 at 96: 13 at 96 gives 195, 11 at 120 gives 132. A positive Height of 11 and a density of 0
  // both end at the unchanged 165.
  const TCase cases[] = {
      {[](grid::TCellFont& f) { f.Height = -13; }, 195, {}, false, 1},
      {[](grid::TCellFont& f) { f.PixelsPerInch = 120; }, 132, {}, false, 1},
      {[](grid::TCellFont& f) { f.Height = 11; }, 165, {}, false, 1},
      {[](grid::TCellFont& f) { f.PixelsPerInch = 0; }, 165, {}, false, 1},
      {[](grid::TCellFont& f) { f.Bold = f.Italic = true; },
       165,
       {TTabrixFontStyle::flsBold, TTabrixFontStyle::flsItalic},
       false,
       1},
      {[](grid::TCellFont& f) { f.StrikeOut = f.Underline = true; },
       165,
       {TTabrixFontStyle::flsStrikeOut},
       true,
       1},
      {[](grid::TCellFont& f) { f.Color = 0x00FF00; }, 165, {}, false, 4},
  };
  for (const TCase& c : cases) {
    grid::TCellFont font;
    c.Change(font);
    Grid.StyleOf(0, 0).Font = font;
    ASSERT_TRUE(Export());
    const engine::records::TTabrixFont& written = CellAt(1, 1).Fm.Font;
    EXPECT_EQ(written.Size20, c.Size20);
    EXPECT_EQ(written.Style, c.Style);
    // Underline has a field of its own and never shows in Style, so only strike-out is expected
    // there.
    EXPECT_EQ(written.Underline == engine::records::TTabrixUnderline::fu_Single, c.Underlined);
    EXPECT_EQ(written.ColorIndex, c.Color);
  }
}

TEST_F(ExportFixture, CellTextsAndHowTheyAreWritten) {
  struct TCase {
    std::string GridText;
    std::function<void(gridexport::TGridIOOptions&)> Change;
    TKind Kind;
    std::u16string Written;
    bool Wrap;
  };
  auto none = [](gridexport::TGridIOOptions&) {};
  auto noFormulas = [](gridexport::TGridIOOptions& o) { o.ExportFormulas = false; };
  auto noHtml = [](gridexport::TGridIOOptions& o) { o.ExportHTMLTags = false; };
  auto rawRtf = [](gridexport::TGridIOOptions& o) { o.ExportRawRTF = true; };
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0 Hello\\par World\\par}";
  // Formulas stay formulas unless ExportFormulas is off, and "12.5" is written as text. Line
  // breaks become "\n" and turn wrapping on. HTML tags and entities stay unless ExportHTMLTags is
  // off; in that case "<br>" becomes "\r\n" with wrapping, and other tags are stripped and
  // entities decoded. RTF becomes plain lines unless ExportRawRTF keeps it whole.
  const TCase cases[] = {
      {"=A1+1", none, TKind::Formula, u"=A1+1", false},
      {"=A1+1", noFormulas, TKind::String, u"=A1+1", false},
      {"12.5", none, TKind::String, u"12.5", false},
      {"a\r\nb", none, TKind::String, u"a\nb", true},
      {"a\rb\r", none, TKind::String, u"a\nb\n", true},
      {"a<br>b", none, TKind::String, u"a<br>b", false},
      {"a<BR>b", noHtml, TKind::String, u"a\r\nb", true},
      {"<b>bold</b> &amp; &QUOT;x&quot;&nbsp;y", noHtml, TKind::String, u"bold & \"x\" y", false},
      {"<b>bold</b> &amp;", none, TKind::String, u"<b>bold</b> &amp;", false},
      {"1 &lt; 2 &amp; 3", noHtml, TKind::String, u"1 &lt; 2 &amp; 3", false},  // no "</"
      {rtf, none, TKind::String, u"Hello\nWorld", true},
      {rtf, rawRtf, TKind::String, base::Utf8ToUtf16(rtf), false},
  };
  for (const TCase& c : cases) {
    // The options are reset for each case, otherwise the noHtml case would leak into the next
    // case, which expects tags kept.
    gridexport::UseWindowSettings(Exporter, Grid);
    c.Change(Exporter.Options());
    Grid.SetCells(0, 0, c.GridText);
    ASSERT_TRUE(Export());
    const TFakeCell& cell = CellAt(1, 1);
    EXPECT_EQ(cell.Kind, c.Kind) << c.GridText;
    EXPECT_EQ(cell.Text, c.Written) << c.GridText;
    if (c.Kind == TKind::String) {
      EXPECT_EQ(cell.Fm.WrapText, c.Wrap) << c.GridText;
    } else {
      // In the other branch, only string cells carry a format of their own to compare, so the
      // formula's XF is checked instead.
      EXPECT_EQ(cell.XF, 21) << c.GridText;  // a formula gets the cell's format added
    }
  }
}

TEST_F(ExportFixture, PlainTextAndDroppedCellProperties) {
  struct TCase {
    bool CellFormats;
    bool CellProperties;
    std::string GridText;
    TKind Kind;
    bool GridStyled;  // the cell's format carries the grid's font
  };
  // Without cell formats, "12" goes out as a value holding the text and takes the grid's font only
  // when cell properties are on. Without cell properties, the book's format never carries the
  // grid's font.
  const TCase cases[] = {
      {false, true, "12", TKind::Value, true},   {false, true, "=1+2", TKind::Formula, true},
      {true, false, "12", TKind::String, false}, {true, false, "=1+2", TKind::Formula, false},
      {false, false, "12", TKind::Value, false},
  };
  for (const TCase& c : cases) {
    Exporter.Options().ExportCellFormats = c.CellFormats;
    Exporter.Options().ExportCellProperties = c.CellProperties;
    Grid.SetCells(0, 0, c.GridText);
    ASSERT_TRUE(Export());
    const TFakeCell& cell = CellAt(1, 1);
    EXPECT_EQ(cell.Kind, c.Kind) << c.GridText;
    if (c.Kind == TKind::Value) {
      EXPECT_EQ(cell.Value, base::TVariant::FromString(u"12"));
    }
    // The font is read from the format stored in the book at the cell's XF, so what the book holds
    // is checked, not only the cell's own copy.
    const std::u16string font = Book.Formats.at(static_cast<std::size_t>(cell.XF)).Font.Name;
    EXPECT_EQ(font == u"Tahoma", c.GridStyled) << c.CellFormats << c.CellProperties;
    if (c.Kind == TKind::String) {
      EXPECT_EQ(cell.Fm.Font.Name == u"Tahoma", c.GridStyled);
    }
  }
}

TEST_F(ExportFixture, BordersAreCarriedToTheNeighbours) {
  Grid.SetColCount(3);
  Grid.SetRowCount(3);
  Grid.StyleOf(0, 0).Borders.Side(grid::TBorderSide::Bottom) = {true, kRed};
  Grid.StyleOf(1, 0).Borders.Side(grid::TBorderSide::Right) = {true, kBlue};
  Grid.StyleOf(1, 1).Borders.Side(grid::TBorderSide::Top) = {true, 0x00FF00};
  ASSERT_TRUE(Export());
  const TTabrixOneBorder none = export_testing::TemplateDefaultFormat().Borders.Left;
  const TTabrixOneBorder red{TTabrixBorderStyle::fbs_Thin, 3};
  const TTabrixOneBorder blue{TTabrixBorderStyle::fbs_Thin, 5};
  const TTabrixOneBorder green{TTabrixBorderStyle::fbs_Thin, 4};
  // A drawn side is repeated on the facing side of the neighbour, but only one cell deep.
  EXPECT_EQ(CellAt(1, 1).Fm.Borders.Bottom, red);
  EXPECT_EQ(CellAt(2, 1).Fm.Borders.Top, red);   // the cell below repeats it
  EXPECT_EQ(CellAt(3, 1).Fm.Borders.Top, none);  // the row between did not carry it on
  EXPECT_EQ(CellAt(1, 2).Fm.Borders.Right, blue);
  EXPECT_EQ(CellAt(1, 3).Fm.Borders.Left, blue);  // the cell to the right repeats it
  EXPECT_EQ(CellAt(2, 3).Fm.Borders.Left, none);
  // A neighbour's own drawn side is kept where nothing is carried onto it.
  EXPECT_EQ(CellAt(2, 2).Fm.Borders.Top, green);  // its own border wins over nothing carried
  EXPECT_EQ(CellAt(1, 2).Fm.Borders.Bottom, none);

  // Hard borders: every side the grid does not draw gets its line colour (silver).
  Exporter.Options().ExportHardBorders = true;
  ASSERT_TRUE(Export());
  const TTabrixOneBorder silver{TTabrixBorderStyle::fbs_Thin, 15};
  EXPECT_EQ(CellAt(3, 3).Fm.Borders.Left, silver);
  EXPECT_EQ(CellAt(3, 3).Fm.Borders.Bottom, silver);
  // Hard borders fill only undrawn sides; the drawn red bottom stays.
  EXPECT_EQ(CellAt(1, 1).Fm.Borders.Bottom, red);
}

TEST_F(ExportFixture, RotationsTheFormatCanShow) {
  // Angles are taken modulo 360. From 0 to 90 an angle is kept; from 270 to 359 it becomes 90 +
  // (360 - angle), so 359 gives 91 and -30 (330) gives 120; other angles such as 180 give 0.
  const std::pair<int, int> cases[] = {{-90, 180}, {180, 0},  {45, 45},  {90, 90},
                                       {270, 180}, {359, 91}, {450, 90}, {-30, 120}};
  for (const auto& [angle, rotation] : cases) {
    Grid.StyleOf(0, 0).Rotation = angle;
    ASSERT_TRUE(Export());
    EXPECT_EQ(CellAt(1, 1).Fm.Rotation, rotation) << angle;
  }
}

TEST_F(ExportFixture, MergedBlocks) {
  Grid.SetColCount(4);
  Grid.SetRowCount(3);
  grid::TCellStyle& base = Grid.StyleOf(0, 0);
  base.Merge = {2, 2};
  base.Background = kRed;
  base.Borders.Side(grid::TBorderSide::Bottom) = {true, kBlue};
  Grid.SetCells(0, 0, "title");
  Grid.SetCells(1, 1, "covered");
  Grid.StyleOf(0, 2).Borders.Side(grid::TBorderSide::Right) = {true, kBlue};
  // Merge is {columns, rows}: this block covers grid columns 1..2 of row 2, which is
  // MergeCells(3,2,3,3) as (first row, first column, last row, last column).
  Grid.StyleOf(1, 2).Merge = {2, 1};
  ASSERT_TRUE(Export());
  EXPECT_EQ(Book.CallsStartingWith("MergeCells"),
            (std::vector<std::string>{"MergeCells(1,1,2,2)", "MergeCells(3,2,3,3)"}));
  const int xf = CellAt(1, 1).XF;
  // Covered cells take the block's format and lose their text, "covered" included.
  for (auto [row, col] : {std::pair{1, 2}, {2, 1}, {2, 2}}) {
    EXPECT_EQ(CellAt(row, col).XF, xf) << row << col;
    EXPECT_TRUE(CellAt(row, col).Text.empty()) << row << col;
  }
  EXPECT_EQ(Book.Formats[static_cast<std::size_t>(xf)].FillPattern.FgColorIndex, 3);
  // The block's bottom border shows on top of both cells below it.
  const TTabrixOneBorder blue{TTabrixBorderStyle::fbs_Thin, 5};
  EXPECT_EQ(CellAt(3, 1).Fm.Borders.Top, blue);
  EXPECT_EQ(CellAt(3, 2).Fm.Borders.Top, blue);
  // Column 4 lies past the block, so it gets no border carried from it.
  EXPECT_EQ(CellAt(3, 4).Fm.Borders.Top, export_testing::TemplateDefaultFormat().Borders.Top);
  // A block takes the right border of the cell before it as its left border.
  EXPECT_EQ(CellAt(3, 2).Fm.Borders.Left, blue);
}

TEST_F(ExportFixture, UsedColourPaletteGivesFreeEntriesToNewColours) {
  Exporter.Options().UseExcelStandardColorPalette = false;
  // 57 flags, one per palette entry; only entry 3 is marked as used.
  Book.UsedColors.assign(57, false);
  Book.UsedColors[3] = true;  // red is in use; entry 10 (0x008000) is free
  Grid.SetColCount(4);
  Grid.StyleOf(0, 0).Background = 0x0000FE;  // near red: takes the nearest free entry
  Grid.StyleOf(1, 0).Background = 0x0000FE;  // the same colour: the same entry
  Grid.StyleOf(2, 0).Background = 0x008000;  // exactly entry 10, which stays free...
  Grid.StyleOf(3, 0).Background = 0x008001;  // ...but must not be given to a near colour
  ASSERT_TRUE(Export());
  const int nearRed = CellAt(1, 1).Fm.FillPattern.FgColorIndex;
  EXPECT_NE(nearRed, 3);
  // Palette is 0-based while entries are 1-based, hence the minus one.
  EXPECT_EQ(Book.Palette[static_cast<std::size_t>(nearRed - 1)], 0x0000FEu);
  EXPECT_EQ(CellAt(1, 2).Fm.FillPattern.FgColorIndex, nearRed);
  EXPECT_EQ(CellAt(1, 3).Fm.FillPattern.FgColorIndex, 10);
  EXPECT_EQ(Book.Palette[9], 0x008000u);
  const int nearGreen = CellAt(1, 4).Fm.FillPattern.FgColorIndex;
  EXPECT_NE(nearGreen, 10);
  EXPECT_EQ(Book.Palette[static_cast<std::size_t>(nearGreen - 1)], 0x008001u);
  // Two palette writes are expected for the two colours placed in new entries; the exact green
  // needed none.
  EXPECT_EQ(Book.CallsStartingWith("SetColorPalette").size(), 2u);
  EXPECT_EQ(CellAt(1, 1).Fm.Font.ColorIndex, 1);  // black is never given away
}

TEST_F(ExportFixture, StartingFormatComesFromCellRowOrColumn) {
  Grid.SetColCount(3);
  Grid.SetRowCount(3);
  Book.NewSheet.Cells[{1, 1}].XF = 5;
  Book.NewSheet.RowFormats[2] = 3;
  Book.NewSheet.RowFormats[3] = 0;
  Book.NewSheet.ColumnFormats[1] = 4;
  ASSERT_TRUE(Export());
  struct TCase {
    int Row, Col, Format;
  };
  // The cell's own XF wins over its row and the row's over its column. Row 3's format 0 counts as
  // none, so column 1 gives 4, and cell (3, 2) falls back to 15.
  for (const TCase& c : {TCase{1, 1, 5}, TCase{2, 2, 3}, TCase{3, 1, 4}, TCase{3, 2, 15}})
    EXPECT_EQ(CellAt(c.Row, c.Col).Fm.Parent,
              Book.Formats[static_cast<std::size_t>(c.Format)].Parent)
        << c.Row << c.Col;
}

TEST_F(ExportFixture, AlignmentLockingAndWrapping) {
  grid::TCellStyle& style = Grid.StyleOf(0, 0);
  style.HorzAlign = grid::THorzAlign::Right;
  style.VertAlign = grid::TVertAlign::Center;
  style.WordWrap = true;
  Grid.StyleOf(1, 0).HorzAlign = grid::THorzAlign::Center;
  Grid.StyleOf(1, 0).VertAlign = grid::TVertAlign::Top;
  ASSERT_TRUE(Export());
  EXPECT_EQ(CellAt(1, 1).Fm.HAlignment, engine::records::THTabrixAlignment::fha_right);
  EXPECT_EQ(CellAt(1, 1).Fm.VAlignment, engine::records::TVTabrixAlignment::fva_center);
  EXPECT_EQ(CellAt(1, 2).Fm.HAlignment, engine::records::THTabrixAlignment::fha_center);
  EXPECT_EQ(CellAt(1, 2).Fm.VAlignment, engine::records::TVTabrixAlignment::fva_top);
  // Wrapping and locking follow the grid only when their options are on; with the options off, the
  // cell is locked even though it is not read-only.
  EXPECT_FALSE(CellAt(1, 1).Fm.WrapText);
  EXPECT_TRUE(CellAt(1, 1).Fm.Locked);

  Exporter.Options().ExportWordWrapped = true;
  Exporter.Options().ExportReadonlyCellsAsLocked = true;
  Grid.StyleOf(1, 0).ReadOnly = true;
  ASSERT_TRUE(Export());
  EXPECT_TRUE(CellAt(1, 1).Fm.WrapText);
  // With ExportReadonlyCellsAsLocked, only read-only cells are locked.
  EXPECT_FALSE(CellAt(1, 1).Fm.Locked);
  EXPECT_TRUE(CellAt(1, 2).Fm.Locked);
}

TEST_F(ExportFixture, EventsSeeAndChangeEachCell) {
  Grid.SetCells(0, 0, "=A2");
  Grid.SetCells(1, 0, "007");
  std::vector<std::vector<int>> progress;
  Exporter.OnGetCellFormula = [](gridexport::TGridExcelIO&, int AGridCol, int, std::u16string& F) {
    if (AGridCol == 0) F = u"=B2*2";
  };
  Exporter.OnCellFormat = [](gridexport::TGridExcelIO&, int, int, int AXlsCol, int AXlsRow,
                             TTabrixFormat& AFormat) { AFormat.Indent = AXlsCol + AXlsRow; };
  Exporter.OnExportColumnFormat = [](gridexport::TGridExcelIO&, int AGridCol, int, int, int,
                                     bool& APlain) { APlain = AGridCol == 1; };
  Exporter.OnProgress = [&](gridexport::TGridExcelIO&, int ASheet, int ASheets, int ARow,
                            int ALast) {
    progress.push_back({ASheet, ASheets, ARow, ALast});
  };
  ASSERT_TRUE(Export());
  EXPECT_EQ(CellAt(1, 1).Text, u"=B2*2");
  // The column event marks grid column 1 as plain, so "007" is written unchanged as a text value.
  EXPECT_EQ(CellAt(1, 2).Kind, TKind::Value);  // plain: "007" stays text as it is
  EXPECT_EQ(CellAt(1, 2).Value, base::TVariant::FromString(u"007"));
  EXPECT_EQ(Book.Formats[static_cast<std::size_t>(CellAt(1, 2).XF)].Indent, 3);
  // The format event sets Indent to the sheet column plus row: 2 + 3 gives 5.
  EXPECT_EQ(CellAt(2, 3).Fm.Indent, 5);
  ASSERT_EQ(progress.size(), 6u);
  // Progress reports each sheet as (sheet, sheets, row, last row), with the first sheet as 1 and
  // rows counted from 0.
  EXPECT_EQ(progress.front(), (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(progress.back(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(ExportFixture, RowOutlineLevelsFromTheNodeCell) {
  Grid.SetRowCount(5);
  Grid.StyleOf(0, 1).OutlineLevel = 2;
  Grid.StyleOf(0, 1).Merge.RowSpan = 3;
  Grid.StyleOf(0, 4).OutlineLevel = 9;
  Grid.StyleOf(0, 4).Merge.RowSpan = 2;
  ASSERT_TRUE(Export());
  // The node at grid row 1 (sheet row 2) spans 3 rows, so sheet rows 3..4 get level 2. The node at
  // grid row 4, level 9, whose span runs past the five rows, brings no call.
  EXPECT_EQ(Book.CallsStartingWith("SetRowOutlineLevel"),
            std::vector<std::string>{"SetRowOutlineLevel(3,4,2)"});
}

TEST_F(ExportFixture, ACellCommentIsReportedAsNotSupported) {
  Grid.StyleOf(2, 1).Comment = "a note";
  try {
    Export();
    FAIL() << "no error";
  } catch (const base::Exception& error) {
    EXPECT_STREQ(error.what(),
                 "Cell comments can't be exported: grid cell (column 2, row 1) has one");
  }
  // The export fails, but every workbook it made must still be freed.
  EXPECT_EQ(Book.Made, Book.Freed);
}

}  // namespace
