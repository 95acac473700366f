/*
 * Keeps the grid's cell texts per row in FTextRows, a vector of TRowTexts ordered by row index and
 * looked up with base::LowerBound; each new row is inserted at the position found, which keeps
 * that order. Sizes, hidden flags and styles live in maps and sets holding only the indexes that
 * were set, with defaults for the rest. Column and row counts are clamped so that the fixed rows
 * and columns always leave one scrolling row and column. TGridColumn::Clear forwards to
 * ClearColumn.
 */
#include "grid/spread_grid.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/exception.h"
#include "base/sorted_index.h"

namespace grid {

namespace {

// Only negative indexes are rejected; a text beyond the counts is kept.
void CheckCell(int ACol, int ARow) {
  if (ACol < 0 || ARow < 0) base::Raise(base::TMessage::GridIndexOutOfRange, {ACol, ARow});
}

// The one index fills both slots of the (column, row) message.
void CheckIndex(int AIndex) {
  if (AIndex < 0) base::Raise(base::TMessage::GridIndexOutOfRange, {AIndex, AIndex});
}

// The key LowerBound compares on when searching FTextRows.
constexpr auto kRowIndex = [](const TRowTexts& ARow) noexcept { return ARow.Row(); };

// Built once on the first call, so CellStyle can return a reference for cells that have no style
// entry.
const TCellStyle& DefaultStyle() {
  static const TCellStyle style;
  return style;
}

}  // namespace

void TGridColumn::Clear() {
  FGrid->ClearColumn(FCol);
}

TSpreadGrid::TSpreadGrid(int AColCount, int ARowCount)
    : FColCount(std::max(AColCount, 1)), FRowCount(std::max(ARowCount, 1)) {}

void TSpreadGrid::SetColCount(int ACount) {
  // With 3 fixed columns, asking for 2 gives 4.
  FColCount = std::max({ACount, 1, FFixedCols + 1});
}

void TSpreadGrid::SetRowCount(int ACount) {
  FRowCount = std::max({ACount, 1, FFixedRows + 1});
}

void TSpreadGrid::SetFixedCols(int ACount) {
  // With 5 columns, asking for 9 fixed gives 4.
  FFixedCols = std::clamp(ACount, 0, FColCount - 1);
}

void TSpreadGrid::SetFixedRows(int ACount) {
  FFixedRows = std::clamp(ACount, 0, FRowCount - 1);
}

const TRowTexts* TSpreadGrid::FindRow(int ARow) const noexcept {
  auto row = base::LowerBound(FTextRows, ARow, kRowIndex);
  return row != FTextRows.end() && row->Row() == ARow ? &*row : nullptr;
}

TRowTexts* TSpreadGrid::FindRow(int ARow) noexcept {
  // The cast drops only the const that as_const added, because *this is not const here.
  return const_cast<TRowTexts*>(std::as_const(*this).FindRow(ARow));
}

TRowTexts& TSpreadGrid::RowToWrite(int ARow) {
  auto row = base::LowerBound(FTextRows, ARow, kRowIndex);
  if (row != FTextRows.end() && row->Row() == ARow) return *row;
  // A vector insert can move the other rows, so references into FTextRows taken earlier stop being
  // valid.
  return *FTextRows.insert(row, TRowTexts(ARow));
}

// The text bytes of the row just above ARow, which is an entry of FTextRows.
std::size_t TSpreadGrid::TextBytesAbove(const TRowTexts& ARow) const noexcept {
  // ARow must be an element of FTextRows; its address gives its position.
  const auto at = static_cast<std::size_t>(&ARow - FTextRows.data());
  // Only a row whose index is exactly one less counts; a gap gives 0.
  if (at == 0 || FTextRows[at - 1].Row() != ARow.Row() - 1) return 0;
  return FTextRows[at - 1].TextBytes();
}

std::string TSpreadGrid::Cells(int ACol, int ARow) const {
  return std::string(CellText(ACol, ARow));
}

std::string_view TSpreadGrid::CellText(int ACol, int ARow) const noexcept {
  const TRowTexts* row = FindRow(ARow);
  return row == nullptr ? std::string_view() : row->Text(ACol);
}

void TSpreadGrid::SetCells(int ACol, int ARow, std::string AText) {
  CheckCell(ACol, ARow);
  if (!AText.empty()) {
    TRowTexts& row = RowToWrite(ARow);
    // A new row is usually filled across the grid's width, much like the row above: room for
    // that at once.
    if (row.Empty() && ACol < FColCount)
      row.Reserve(static_cast<std::size_t>(FColCount - ACol), TextBytesAbove(row));
    // AText is owned by this call, so it never lies in the row's buffer, as Set requires.
    row.Set(ACol, AText);
  } else if (TRowTexts* row = FindRow(ARow)) {
    // An emptied row keeps its entry until a column is cleared.
    row->Remove(ACol);
  }
}

void TSpreadGrid::SetRowTexts(int ARow, std::span<const std::string_view> ATexts) {
  CheckCell(0, ARow);
  // Columns are cast to int, so INT_MAX+1 texts is the most allowed; the message reports the last
  // index.
  if (ATexts.size() > std::size_t{INT_MAX} + 1)
    base::Raise(base::TMessage::GridIndexOutOfRange, {ATexts.size() - 1, ARow});
  TRowTexts* row = FindRow(ARow);
  // An entry left empty by SetCells is filled again, not duplicated.
  if (row == nullptr || row->Empty()) {
    // A row given only empty texts gets no entry.
    if (std::ranges::all_of(ATexts, [](std::string_view AText) { return AText.empty(); })) return;
    (row != nullptr ? *row : RowToWrite(ARow)).Fill(ATexts);
    return;
  }
  // A row that already holds texts is changed cell by cell, and any Set or Remove may compact its
  // buffer.
  for (std::size_t col = 0; col < ATexts.size(); ++col) {
    if (ATexts[col].empty())
      row->Remove(static_cast<int>(col));
    else
      row->Set(static_cast<int>(col), ATexts[col]);
  }
}

std::size_t TSpreadGrid::TextCapacity() const noexcept {
  // Counts the vector's room for row objects plus each row's buffer and index.
  std::size_t bytes = FTextRows.capacity() * sizeof(TRowTexts);
  for (const TRowTexts& row : FTextRows) bytes += row.Capacity();
  return bytes;
}

TGridColumn TSpreadGrid::Cols(int ACol) {
  // Only negative indexes fail; a column past ColCount still gives a working handle.
  CheckIndex(ACol);
  return TGridColumn(*this, ACol);
}

void TSpreadGrid::ClearColumn(int ACol) {
  for (TRowTexts& row : FTextRows) {
    // Rows are in index order, so the loop stops at the first row at or beyond RowCount.
    if (row.Row() >= FRowCount) break;
    row.Remove(ACol);
  }
  // Drops every empty row entry, including entries emptied earlier by SetCells.
  std::erase_if(FTextRows, [](const TRowTexts& ARow) { return ARow.Empty(); });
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
  // Negative sizes become 0; a stored size stays even when the count later shrinks past its index.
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
  // find leaves FStyles unchanged, unlike StyleOf.
  auto found = FStyles.find({ACol, ARow});
  return found == FStyles.end() ? DefaultStyle() : found->second;
}

TCellStyle& TSpreadGrid::StyleOf(int ACol, int ARow) {
  CheckCell(ACol, ARow);
  // operator[] default-constructs a style the first time, so each StyleOf call leaves an entry.
  return FStyles[{ACol, ARow}];
}

bool TSpreadGrid::IsFixedCell(int ACol, int ARow) const noexcept {
  // Either a fixed column or a fixed row is enough.
  return ACol < FFixedCols || ARow < FFixedRows;
}

TColor TSpreadGrid::CellBackground(int ACol, int ARow) const {
  // For fixed cells the fixed colour wins over any background that was set.
  return IsFixedCell(ACol, ARow) ? FFixedColor : CellStyle(ACol, ARow).Background;
}

}  // namespace grid
