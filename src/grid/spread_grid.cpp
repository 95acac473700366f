#include "grid/spread_grid.h"

#include <algorithm>
#include <cstdint>

#include "base/exception.h"

namespace grid {

namespace {

void CheckCell(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) base::Raise(base::TMessage::GridIndexOutOfRange, {ACol, ARow});
}

void CheckIndex(int AIndex) {
  if (AIndex < 0) base::Raise(base::TMessage::GridIndexOutOfRange, {AIndex, AIndex});
}

const TCellStyle& DefaultStyle() {
  static const TCellStyle style;
  return style;
}

// The first entry of AItems (sorted by AIndexOf, no repeats) whose index is AIndex or more.
// Where the entries run without gaps from the first one, the entry of AIndex sits at AIndex
// minus the first index, which is checked before searching.
template <class TItems, class TIndexOf>
auto LowerBound(TItems& AItems, int AIndex, TIndexOf AIndexOf) {
  if (!AItems.empty()) {
    std::int64_t guess = std::int64_t{AIndex} - AItems.front().*AIndexOf;
    if (guess >= 0 && guess < static_cast<std::int64_t>(AItems.size()) &&
        AItems[static_cast<std::size_t>(guess)].*AIndexOf == AIndex)
      return AItems.begin() + guess;
    if (AItems.back().*AIndexOf < AIndex) return AItems.end();
  }
  return std::lower_bound(AItems.begin(), AItems.end(), AIndex,
                          [&](const auto& AItem, int AValue) { return AItem.*AIndexOf < AValue; });
}

}  // namespace

void TGridColumn::Clear() {
  FGrid->ClearColumn(FCol);
}

TSpreadGrid::TSpreadGrid(int AColCount, int ARowCount)
    : FColCount(std::max(AColCount, 1)), FRowCount(std::max(ARowCount, 1)) {}

void TSpreadGrid::SetColCount(int ACount) {
  FColCount = std::max({ACount, 1, FFixedCols + 1});
}

void TSpreadGrid::SetRowCount(int ACount) {
  FRowCount = std::max({ACount, 1, FFixedRows + 1});
}

void TSpreadGrid::SetFixedCols(int ACount) {
  FFixedCols = std::clamp(ACount, 0, FColCount - 1);
}

void TSpreadGrid::SetFixedRows(int ACount) {
  FFixedRows = std::clamp(ACount, 0, FRowCount - 1);
}

const TSpreadGrid::TTextRow* TSpreadGrid::FindRow(int ARow) const noexcept {
  auto row = LowerBound(FTextRows, ARow, &TTextRow::Row);
  return row != FTextRows.end() && row->Row == ARow ? &*row : nullptr;
}

TSpreadGrid::TTextRow& TSpreadGrid::RowToWrite(int ARow) {
  auto row = LowerBound(FTextRows, ARow, &TTextRow::Row);
  if (row != FTextRows.end() && row->Row == ARow) return *row;
  return *FTextRows.insert(row, TTextRow{ARow, {}});
}

std::string TSpreadGrid::Cells(int ACol, int ARow) const {
  return std::string(CellText(ACol, ARow));
}

std::string_view TSpreadGrid::CellText(int ACol, int ARow) const noexcept {
  const TTextRow* row = FindRow(ARow);
  if (row == nullptr) return {};
  auto cell = LowerBound(row->Cells, ACol, &TTextCell::Col);
  return cell != row->Cells.end() && cell->Col == ACol ? std::string_view(cell->Text)
                                                       : std::string_view();
}

void TSpreadGrid::SetCells(int ACol, int ARow, std::string AText) {
  CheckCell(ACol, ARow);
  if (AText.empty()) {
    auto row = LowerBound(FTextRows, ARow, &TTextRow::Row);
    if (row == FTextRows.end() || row->Row != ARow) return;
    auto cell = LowerBound(row->Cells, ACol, &TTextCell::Col);
    if (cell == row->Cells.end() || cell->Col != ACol) return;
    row->Cells.erase(cell);
    // An emptied row gives its room back; its entry goes when a column is cleared.
    if (row->Cells.empty()) std::vector<TTextCell>().swap(row->Cells);
    return;
  }
  TTextRow& row = RowToWrite(ARow);
  auto cell = LowerBound(row.Cells, ACol, &TTextCell::Col);
  if (cell != row.Cells.end() && cell->Col == ACol) {
    cell->Text = std::move(AText);
    return;
  }
  // A new row is usually filled across the grid's width: room for that at once.
  if (row.Cells.empty() && ACol < FColCount) {
    row.Cells.reserve(static_cast<std::size_t>(FColCount - ACol));
    cell = row.Cells.begin();
  }
  row.Cells.insert(cell, TTextCell{ACol, std::move(AText)});
}

TGridColumn TSpreadGrid::Cols(int ACol) {
  CheckIndex(ACol);
  return TGridColumn(*this, ACol);
}

void TSpreadGrid::ClearColumn(int ACol) {
  for (TTextRow& row : FTextRows) {
    if (row.Row >= FRowCount) break;
    auto cell = LowerBound(row.Cells, ACol, &TTextCell::Col);
    if (cell != row.Cells.end() && cell->Col == ACol) row.Cells.erase(cell);
  }
  std::erase_if(FTextRows, [](const TTextRow& ARow) { return ARow.Cells.empty(); });
}

int TSpreadGrid::RowHeight(int ARow) const {
  auto found = FRowHeights.find(ARow);
  return found == FRowHeights.end() ? kDefaultRowHeight : found->second;
}

int TSpreadGrid::ColWidth(int ACol) const {
  auto found = FColWidths.find(ACol);
  return found == FColWidths.end() ? kDefaultColWidth : found->second;
}

void TSpreadGrid::SetRowHeight(int ARow, int APixels) {
  CheckIndex(ARow);
  FRowHeights[ARow] = std::max(APixels, 0);
}

void TSpreadGrid::SetColWidth(int ACol, int APixels) {
  CheckIndex(ACol);
  FColWidths[ACol] = std::max(APixels, 0);
}

bool TSpreadGrid::RowHidden(int ARow) const {
  return FHiddenRows.contains(ARow);
}

bool TSpreadGrid::ColHidden(int ACol) const {
  return FHiddenCols.contains(ACol);
}

void TSpreadGrid::SetRowHidden(int ARow, bool AHidden) {
  CheckIndex(ARow);
  if (AHidden)
    FHiddenRows.insert(ARow);
  else
    FHiddenRows.erase(ARow);
}

void TSpreadGrid::SetColHidden(int ACol, bool AHidden) {
  CheckIndex(ACol);
  if (AHidden)
    FHiddenCols.insert(ACol);
  else
    FHiddenCols.erase(ACol);
}

const TCellStyle& TSpreadGrid::CellStyle(int ACol, int ARow) const {
  auto found = FStyles.find({ACol, ARow});
  return found == FStyles.end() ? DefaultStyle() : found->second;
}

TCellStyle& TSpreadGrid::StyleOf(int ACol, int ARow) {
  CheckCell(ACol, ARow);
  return FStyles[{ACol, ARow}];
}

bool TSpreadGrid::IsFixedCell(int ACol, int ARow) const noexcept {
  return ACol < FFixedCols || ARow < FFixedRows;
}

TColor TSpreadGrid::CellBackground(int ACol, int ARow) const {
  return IsFixedCell(ACol, ARow) ? FFixedColor : CellStyle(ACol, ARow).Background;
}

}  // namespace grid
