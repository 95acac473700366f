#include "export/cell_transfer.h"

#include <algorithm>
#include <system_error>

#include "base/exception.h"
#include "base/utf.h"
#include "export/cell_text.h"
#include "export/grid_excel_io.h"

namespace gridexport {

namespace {

using engine::records::TTabrixBorderStyle;
using engine::records::TTabrixFontStyle;
using engine::records::TTabrixOneBorder;

constexpr int kDefaultCellFormat = 15;
constexpr int kScreenPixelsPerInch = 96;
constexpr int kMaxOutlineLevel = 7;
constexpr grid::TColor kWhiteRgb = 0xFFFFFF;
constexpr std::size_t kReadAheadFrom = 8192;  // cells

engine::records::THTabrixAlignment HorizontalAlignment(grid::THorzAlign AAlign) noexcept {
  using engine::records::THTabrixAlignment;
  switch (AAlign) {
    case grid::THorzAlign::Left:
      return THTabrixAlignment::fha_left;
    case grid::THorzAlign::Right:
      return THTabrixAlignment::fha_right;
    case grid::THorzAlign::Center:
      return THTabrixAlignment::fha_center;
    default:
      return THTabrixAlignment::fha_general;
  }
}

engine::records::TVTabrixAlignment VerticalAlignment(grid::TVertAlign AAlign) noexcept {
  using engine::records::TVTabrixAlignment;
  switch (AAlign) {
    case grid::TVertAlign::Top:
      return TVTabrixAlignment::fva_top;
    case grid::TVertAlign::Center:
      return TVTabrixAlignment::fva_center;
    default:
      return TVTabrixAlignment::fva_bottom;
  }
}

// The font's character height in twentieths of a point. The grid gives it in pixels, negative
// as fonts state a character height; a positive height is taken by its size too, so that it
// never becomes a nonsense size.
std::uint16_t FontSize20(const grid::TCellFont& AFont) noexcept {
  const std::int64_t pixels =
      AFont.Height < 0 ? -static_cast<std::int64_t>(AFont.Height) : AFont.Height;
  const std::int64_t perInch = AFont.PixelsPerInch > 0 ? AFont.PixelsPerInch : kScreenPixelsPerInch;
  return static_cast<std::uint16_t>(std::min<std::int64_t>(pixels * 72 * 20 / perInch, 0xFFFF));
}

TTabrixOneBorder ThinBorder(int AColorIndex) noexcept {
  return {TTabrixBorderStyle::fbs_Thin, AColorIndex};
}

}  // namespace

TCellTransfer::TCellTransfer(const TSheetTransfer& ATransfer)
    : FTransfer(ATransfer),
      FOptions(ATransfer.Sender.Options()),
      FPalette(ATransfer.Workbook, ATransfer.Sender.Options().UseExcelStandardColorPalette),
      FCarried(ATransfer.Axes.Cols.size() + 2),
      FCoveredThrough(ATransfer.Axes.Cols.size(), -1) {
  // Texts are read ahead only where no event can look at or change the grid meanwhile, and
  // for enough cells to pay for a thread.
  const TGridExcelIO& sender = ATransfer.Sender;
  const bool events = sender.OnCellFormat || sender.OnExportColumnFormat ||
                      sender.OnGetCellFormula || sender.OnProgress;
  if (events || ATransfer.Axes.Rows.size() * ATransfer.Axes.Cols.size() < kReadAheadFrom) return;
  try {
    FReadAhead = std::make_unique<TCellTextReadAhead>(
        ATransfer.Grid, ATransfer.Axes, FOptions.ExportRawRTF, ATransfer.Workbook.TypingSettings(),
        sender.DateFormat(), sender.TimeFormat());
  } catch (const std::system_error&) {
    // No thread to be had: each text is read as its cell is written.
  }
}

void TCellTransfer::Run() {
  for (std::size_t rowPos = 0; rowPos < FTransfer.Axes.Rows.size(); ++rowPos) {
    for (std::size_t colPos = 0; colPos < FTransfer.Axes.Cols.size(); ++colPos)
      TransferCell(rowPos, colPos);
    if (FOptions.ExportCellProperties) SetRowOutline(rowPos);
  }
}

void TCellTransfer::TransferCell(std::size_t ARowPos, std::size_t AColPos) {
  // Inside a merged block but not its first cell: the block's first cell stands for it.
  if (static_cast<int>(ARowPos) <= FCoveredThrough[AColPos]) return;

  const int gridRow = FTransfer.Axes.Rows[ARowPos];
  const int gridCol = FTransfer.Axes.Cols[AColPos];
  const int sheetRow = FTransfer.Axes.SheetRow(ARowPos);
  const int sheetCol = FTransfer.Axes.SheetCol(AColPos);
  const grid::TCellStyle& style = FTransfer.Grid.CellStyle(gridCol, gridRow);
  engine::facade::TExcelFile& workbook = FTransfer.Workbook;

  const int rowSpan = std::max(style.Merge.RowSpan - 1, 0);
  const int colSpan = std::max(style.Merge.ColSpan - 1, 0);
  if (rowSpan > 0 || colSpan > 0) {
    workbook.MergeCells(sheetRow, sheetCol, sheetRow + rowSpan, sheetCol + colSpan);
    const std::size_t lastCol =
        std::min(AColPos + static_cast<std::size_t>(colSpan), FCoveredThrough.size() - 1);
    // Later visits of these columns, from this row to the block's last, are inside the block.
    for (std::size_t col = AColPos; col <= lastCol; ++col)
      FCoveredThrough[col] = std::max(FCoveredThrough[col], static_cast<int>(ARowPos) + rowSpan);
  }

  LoadStartingFormat(sheetRow, sheetCol);
  ApplyFont(style.Font);
  ApplyBorders(style.Borders, AColPos, colSpan);
  const grid::TColor background = FTransfer.Grid.CellBackground(gridCol, gridRow) & kWhiteRgb;
  if (background == kWhiteRgb) {
    FFormat.FillPattern.Pattern = engine::records::kPatternNone;
  } else {
    FFormat.FillPattern.Pattern = engine::records::kPatternSolid;
    FFormat.FillPattern.FgColorIndex = FPalette.Match(background);
  }
  if (style.Rotation != 0) ApplyRotation(style.Rotation);

  const bool breaksOrTags = ReadText(ARowPos, AColPos, gridCol, gridRow);
  const bool isFormula = ReadFormula(gridCol, gridRow);
  if (FOptions.ExportReadonlyCellsAsLocked) FFormat.Locked = style.ReadOnly;
  const bool cleanTags = breaksOrTags && !FOptions.ExportHTMLTags;
  if (cleanTags) ReplaceBrTags(FText);
  if ((breaksOrTags && FText.find(u'\n') != std::u16string::npos) ||
      (style.WordWrap && FOptions.ExportWordWrapped))
    FFormat.WrapText = true;
  if (cleanTags && FText.find(u"</") != std::u16string::npos) {
    StripHtmlTags(FText);
    ReplaceHtmlEntities(FText);
  }

  FFormat.HAlignment = HorizontalAlignment(style.HorzAlign);
  FFormat.VAlignment = VerticalAlignment(style.VertAlign);
  TGridExcelIO& sender = FTransfer.Sender;
  if (sender.OnCellFormat)
    sender.OnCellFormat(sender, gridCol, gridRow, sheetCol, sheetRow, FFormat);
  bool plain = !FOptions.ExportCellFormats;
  if (sender.OnExportColumnFormat)
    sender.OnExportColumnFormat(sender, gridCol, gridRow, sheetCol, sheetRow, plain);

  WriteCell(sheetRow, sheetCol, plain, isFormula, rowSpan, colSpan);

  if (!style.Comment.empty())
    base::Raise(base::TMessage::CellCommentsNotSupported, {gridCol, gridRow});
  if (sender.OnProgress)
    sender.OnProgress(sender, FTransfer.SheetNum, FTransfer.SheetTotal, static_cast<int>(ARowPos),
                      static_cast<int>(FTransfer.Axes.Rows.size()) - 1);
}

// The cell's own format, else its row's (when above 0), else its column's, else the default.
void TCellTransfer::LoadStartingFormat(int ASheetRow, int ASheetCol) {
  engine::facade::TExcelFile& workbook = FTransfer.Workbook;
  int xf = workbook.GetCellFormat(ASheetRow, ASheetCol);
  if (xf < 0) {
    xf = workbook.GetRowFormat(ASheetRow);
    if (xf <= 0) xf = workbook.GetColumnFormat(ASheetCol);
  }
  FFormat = workbook.GetFormatList(xf < 0 ? kDefaultCellFormat : xf);
}

void TCellTransfer::ApplyFont(const grid::TCellFont& AFont) {
  engine::records::TTabrixFont& font = FFormat.Font;
  font.ColorIndex = FPalette.Match(AFont.Color);
  font.Size20 = FontSize20(AFont);
  if (AFont.Name != FFontNameOf) {
    FFontNameOf = AFont.Name;
    base::Utf8ToUtf16(AFont.Name, FFontName);
  }
  font.Name = FFontName;
  engine::records::TTabrixFontStyles styles;
  if (AFont.Bold) styles.Include(TTabrixFontStyle::flsBold);
  if (AFont.Italic) styles.Include(TTabrixFontStyle::flsItalic);
  if (AFont.StrikeOut) styles.Include(TTabrixFontStyle::flsStrikeOut);
  for (TTabrixFontStyle kept : {TTabrixFontStyle::flsSuperscript, TTabrixFontStyle::flsSubscript})
    if (font.Style.Contains(kept)) styles.Include(kept);
  font.Style = styles;
  font.Underline = AFont.Underline ? engine::records::TTabrixUnderline::fu_Single
                                   : engine::records::TTabrixUnderline::fu_None;
}

// A side the grid draws gets a thin border of its colour; a side it does not draw takes the
// border its neighbour above (or to the left) handed down, so that a line between two cells
// shows on both.
void TCellTransfer::ApplyBorders(const grid::TCellBorders& ABorders, std::size_t AColPos,
                                 int AColSpan) {
  using grid::TBorderSide;
  grid::TCellBorders sides = ABorders;
  const grid::TGridLines& lines = FTransfer.Grid.GridLines();
  if (FOptions.ExportHardBorders && lines.Width > 0) {
    auto drawLine = [&](TBorderSide ASide) {
      grid::TCellBorder& side = sides.Side(ASide);
      if (!side.Visible) side = {true, lines.Color};
    };
    if (lines.Vertical) {
      drawLine(TBorderSide::Left);
      drawLine(TBorderSide::Right);
    }
    if (lines.Horizontal) {
      drawLine(TBorderSide::Top);
      drawLine(TBorderSide::Bottom);
    }
  }
  // The span's last column stays inside the table, with room for the entry right of it.
  const std::size_t lastCol =
      std::min(AColPos + static_cast<std::size_t>(AColSpan), FCarried.size() - 3);
  engine::records::TTabrixBorders& borders = FFormat.Borders;

  const grid::TCellBorder& top = sides.Side(TBorderSide::Top);
  if (top.Visible)
    borders.Top = ThinBorder(FPalette.Match(top.Color));
  else if (FCarried[AColPos].Bottom)
    borders.Top = ThinBorder(FCarried[AColPos].BottomColor);

  const grid::TCellBorder& left = sides.Side(TBorderSide::Left);
  if (left.Visible)
    borders.Left = ThinBorder(FPalette.Match(left.Color));
  else if (FCarried[AColPos].Right)
    borders.Left = ThinBorder(FCarried[AColPos].RightColor);

  const grid::TCellBorder& bottom = sides.Side(TBorderSide::Bottom);
  const int bottomColor = bottom.Visible ? FPalette.Match(bottom.Color) : 0;
  if (bottom.Visible) borders.Bottom = ThinBorder(bottomColor);
  for (std::size_t col = AColPos; col <= lastCol; ++col) {
    FCarried[col].Bottom = bottom.Visible;
    FCarried[col].BottomColor = bottomColor;
  }

  const grid::TCellBorder& right = sides.Side(TBorderSide::Right);
  const int rightColor = right.Visible ? FPalette.Match(right.Color) : 0;
  if (right.Visible) borders.Right = ThinBorder(rightColor);
  FCarried[lastCol + 1].Right = right.Visible;
  FCarried[lastCol + 1].RightColor = rightColor;
}

// Angles 0..90 turn the text upwards, 270..359 downwards (270 gives 180, 359 gives 91); the
// format cannot show the others, which keep the starting rotation.
void TCellTransfer::ApplyRotation(int AAngle) {
  const int angle = ((AAngle % 360) + 360) % 360;
  if (angle <= 90)
    FFormat.Rotation = static_cast<std::uint8_t>(angle);
  else if (angle >= 270)
    FFormat.Rotation = static_cast<std::uint8_t>(450 - angle);
}

bool TCellTransfer::ReadText(std::size_t ARowPos, std::size_t AColPos, int AGridCol, int AGridRow) {
  if (FReadAhead) {
    const TCellTextReadAhead::TCellText cell = FReadAhead->Cell(ARowPos, AColPos);
    FText.assign(cell.Text);
    FTyped = cell.Typed;
    return cell.BreaksOrTags;
  }
  return ReadCellText(FTransfer.Grid.CellText(AGridCol, AGridRow), FOptions.ExportRawRTF, FText);
}

// The formula text is the cell text as read, unless the event changes it. True when it is a
// formula to write.
bool TCellTransfer::ReadFormula(int AGridCol, int AGridRow) {
  TGridExcelIO& sender = FTransfer.Sender;
  if (sender.OnGetCellFormula) {
    FFormula = FText;
    sender.OnGetCellFormula(sender, AGridCol, AGridRow, FFormula);
  } else if (!FText.empty() && FText.front() == u'=') {
    FFormula = FText;
  } else {
    FFormula.clear();
  }
  return FOptions.ExportFormulas && !FFormula.empty() && FFormula.front() == u'=';
}

void TCellTransfer::WriteCell(int ASheetRow, int ASheetCol, bool APlain, bool AIsFormula,
                              int ARowSpan, int AColSpan) {
  engine::facade::TExcelFile& workbook = FTransfer.Workbook;
  const TGridExcelIO& sender = FTransfer.Sender;
  if (!APlain) {
    if (AIsFormula) {
      workbook.SetCellFormula(ASheetRow, ASheetCol, FFormula);
      if (FOptions.ExportCellProperties)
        workbook.SetCellFormat(ASheetRow, ASheetCol, workbook.AddFormat(FFormat));
    } else {
      // Without the cell properties the grid's styling is dropped.
      if (!FOptions.ExportCellProperties) LoadStartingFormat(ASheetRow, ASheetCol);
      if (FTyped != nullptr)
        workbook.SetCellString(ASheetRow, ASheetCol, FText, FFormat, sender.DateFormat(),
                               sender.TimeFormat(), *FTyped);
      else
        workbook.SetCellString(ASheetRow, ASheetCol, FText, FFormat, sender.DateFormat(),
                               sender.TimeFormat());
    }
    FormatMergedSpan(ASheetRow, ASheetCol, ARowSpan, AColSpan);
    return;
  }
  if (AIsFormula)
    workbook.SetCellFormula(ASheetRow, ASheetCol, FFormula);
  else
    workbook.SetCellValue(ASheetRow, ASheetCol, base::TVariant::FromString(FText));
  if (!FOptions.ExportCellProperties) return;
  workbook.SetCellFormat(ASheetRow, ASheetCol, workbook.AddFormat(FFormat));
  FormatMergedSpan(ASheetRow, ASheetCol, ARowSpan, AColSpan);
}

// Every cell of a merged block gets the first cell's format, so the block's borders and fill
// show whole.
void TCellTransfer::FormatMergedSpan(int ASheetRow, int ASheetCol, int ARowSpan, int AColSpan) {
  if (ARowSpan <= 0 && AColSpan <= 0) return;
  engine::facade::TExcelFile& workbook = FTransfer.Workbook;
  const int xf = workbook.AddFormat(FFormat);
  for (int row = ASheetRow; row <= ASheetRow + ARowSpan; ++row)
    for (int col = ASheetCol; col <= ASheetCol + AColSpan; ++col)
      workbook.SetCellFormat(row, col, xf);
}

// A grid row that starts an outline node (its first cell's outline level and row span) puts
// the rows below it, to the end of the node, on that level.
void TCellTransfer::SetRowOutline(std::size_t ARowPos) {
  const grid::TCellStyle& node = FTransfer.Grid.CellStyle(0, FTransfer.Axes.Rows[ARowPos]);
  if (node.OutlineLevel < 0 || node.OutlineLevel > kMaxOutlineLevel) return;
  const int row = FTransfer.Axes.SheetRow(ARowPos);
  FTransfer.Workbook.SetRowOutlineLevel(row + 1, row + node.Merge.RowSpan - 1, node.OutlineLevel);
}

}  // namespace gridexport
