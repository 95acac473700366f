/*
 * Stores a sheet's cells as one sorted cell-record list per row in FRows, alongside FRowList,
 * whose row records track each row's column span and formatting. Writes first build a record with
 * CreateRecord or CreateTextRecord and then hand it to StoreCell. StoreCell replaces or removes
 * the cell, fixes the row span and calls TrimEnd, which drops trailing rows with no cells and no
 * modified row record. A null record means "no cell", which is how empty values in the default
 * format disappear. Reads go through FindCell and GetValueX2.
 */
#include "engine/records/cell_list.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/records/cell_records.h"
#include "engine/records/rk_values.h"
#include "engine/strings/string_records.h"

namespace engine::records {

namespace {

// Dates count from 1 January 1904 in such workbooks, 1462 days after the usual start.
constexpr double k1904DateOffset = 1462;

}  // namespace

// Rows are valid from 0 to kMaxRow inclusive, and columns from 0 to kMaxCol.
void CheckRow(int ARow) {
  if (ARow < 0 || ARow > biff::kMaxRow) base::Raise(base::TMessage::InvalidRow, {ARow});
}

void CheckColumn(int ACol) {
  if (ACol < 0 || ACol > biff::kMaxCol) base::Raise(base::TMessage::InvalidColumn, {ACol});
}

void TCellList::CheckRowCol(int ARow, int ACol) const {
  CheckRow(ARow);
  CheckColumn(ACol);
}

biff::TCellRecord* TCellList::FindCell(int ARow, int ACol) {
  // This gives nullptr for a row past FRows or for a column with no record; every index below
  // FRows.size() holds a list, which Resize guarantees.
  if (ARow < 0 || static_cast<std::size_t>(ARow) >= FRows.size()) return nullptr;
  TCellRecordList& cells = *FRows[static_cast<std::size_t>(ARow)];
  std::size_t index = 0;
  return cells.Find(ACol, index) ? cells[index] : nullptr;
}

int TCellList::DefaultFormat(int ARow, int ACol) const {
  // A formatted row's XF takes precedence over the column's XF, and kDefaultXF applies when
  // neither is set.
  if (FRowList.HasRow(static_cast<std::size_t>(ARow))) {
    const TRowRecord& row = FRowList.Row(static_cast<std::size_t>(ARow));
    if (row.IsFormatted()) return row.GetXF();
  }
  const TColInfo* column = FColumns.ItemOf(ACol);
  return column ? column->XF : kDefaultXF;
}

int TCellList::FormatToKeep(int ARow, int ACol) {
  const biff::TCellRecord* cell = FindCell(ARow, ACol);
  return cell ? cell->XF() : DefaultFormat(ARow, ACol);
}

std::unique_ptr<biff::TCellRecord> TCellList::CreateRecord(int ARow, int ACol,
                                                           const base::TVariant& AValue, int AXF,
                                                           std::span<const strings::TRTFRun> ARuns,
                                                           bool AOptions1904) {
  const auto row = static_cast<std::uint16_t>(ARow);
  const auto col = static_cast<std::uint16_t>(ACol);
  const auto xf = static_cast<std::uint16_t>(AXF);
  const bool emptyText = AValue.IsString() && AValue.AsString().empty();
  // An empty, null or empty-string value becomes a blank record only when its format differs from
  // the default; otherwise nullptr, so StoreCell removes the cell.
  if (AValue.IsEmpty() || AValue.Is(base::TVarType::Null) || emptyText) {
    if (AXF == DefaultFormat(ARow, ACol)) return nullptr;
    return TBlankRecord::CreateFromData(row, col, xf);
  }
  if (AValue.IsNumber()) {
    double number = AValue.AsDouble();
    if (AOptions1904 && AValue.Is(base::TVarType::Date)) number -= k1904DateOffset;
    std::uint32_t rk = 0;
    // The compact RK form is used when EncodeRK accepts the number, and a full NUMBER record
    // otherwise.
    if (EncodeRK(number, rk)) {
      auto cell = TRKRecord::CreateFromData(row, col, xf);
      cell->SetRK(rk);
      return cell;
    }
    auto cell = TNumberRecord::CreateFromData(row, col, xf);
    cell->SetValue(number);
    return cell;
  }
  if (AValue.IsString()) {
    // Text without runs goes to a plain shared-string label; with runs, the runs are stored with
    // the string.
    if (ARuns.empty()) return CreateTextRecord(ARow, ACol, AValue.AsString(), AXF);
    auto cell = strings::TLabelSSTRecord::CreateFromData(row, col, xf, FSST);
    cell->SetAsRichString({AValue.AsString(), {ARuns.begin(), ARuns.end()}});
    return cell;
  }
  if (AValue.IsBoolean()) {
    auto cell = TBoolErrRecord::CreateFromData(row, col, xf);
    cell->SetValue(AValue);
    return cell;
  }
  // Any other variant type yields nullptr, so the cell is removed like an empty one.
  return nullptr;
}

std::unique_ptr<biff::TCellRecord> TCellList::CreateTextRecord(int ARow, int ACol,
                                                               std::u16string_view AText, int AXF) {
  auto cell = strings::TLabelSSTRecord::CreateFromData(static_cast<std::uint16_t>(ARow),
                                                       static_cast<std::uint16_t>(ACol),
                                                       static_cast<std::uint16_t>(AXF), FSST);
  cell->SetAsString(AText);
  return cell;
}

void TCellList::SetValueX2(int ARow, int ACol, const TXlsCellValue& AValue,
                           std::span<const strings::TRTFRun> ARTFRuns, bool AOptions1904) {
  CheckRowCol(ARow, ACol);
  // A negative XF means keeping the current cell's format, or the row or column default when there
  // is no cell.
  const int xf = AValue.XF >= 0 ? AValue.XF : FormatToKeep(ARow, ACol);
  // The record is made before anything changes, so that a value it refuses changes nothing.
  StoreCell(ARow, ACol, CreateRecord(ARow, ACol, AValue.Value, xf, ARTFRuns, AOptions1904));
}

void TCellList::SetText(int ARow, int ACol, std::u16string_view AText, int AXF) {
  if (AText.empty()) {
    // Empty text takes the empty-value path, giving a blank record or removal.
    SetValueX2(ARow, ACol, {base::TVariant(), AXF, false}, {}, false);
    return;
  }
  CheckRowCol(ARow, ACol);
  const int xf = AXF >= 0 ? AXF : FormatToKeep(ARow, ACol);
  StoreCell(ARow, ACol, CreateTextRecord(ARow, ACol, AText, xf));
}

void TCellList::SetCellRecord(int ARow, int ACol, std::unique_ptr<biff::TCellRecord> ARecord) {
  CheckRowCol(ARow, ACol);
  // The record is moved to the target cell whatever row and column it carried; a null record
  // removes the cell.
  if (ARecord) {
    ARecord->SetRow(static_cast<std::uint16_t>(ARow));
    ARecord->SetColumn(static_cast<std::uint16_t>(ACol));
  }
  StoreCell(ARow, ACol, std::move(ARecord));
}

void TCellList::StoreCell(int ARow, int ACol, std::unique_ptr<biff::TCellRecord> ARecord) {
  const auto row = static_cast<std::size_t>(ARow);
  // A row record is added even for a removal; TrimEnd drops it again when it ends up trailing and
  // unmodified.
  FRowList.AddRow(row);
  std::size_t index = 0;
  // When the cell is absent, index is where Find left it, which is where a new record is inserted
  // below.
  const bool existed = row < FRows.size() && FRows[row]->Find(ACol, index);
  if (existed) FRows[row]->Delete(index);
  if (existed && !ARecord) {
    // The row's span follows its remaining cells.
    TCellRecordList& cells = *FRows[row];
    TRowRecord& rowRecord = FRowList.Row(row);
    if (cells.Count() > 0) {
      // MaxCol is one past the last column: cells at columns 2 and 5 give a span of 2 to 6.
      rowRecord.SetMinCol(cells[0]->Column());
      rowRecord.SetMaxCol(static_cast<std::uint16_t>(cells[cells.Count() - 1]->Column() + 1));
    } else if (rowRecord.IsModified()) {
      rowRecord.SetMinCol(0);
      rowRecord.SetMaxCol(0);
    } else {
      FRowList.DeleteRow(row);
    }
  }
  // This runs before the record's row is touched; with a record, rows up to the written one are
  // kept, so Row(row) below is valid.
  TrimEnd(row, ARecord != nullptr);
  if (!ARecord) return;
  TRowRecord& rowRecord = FRowList.Row(row);
  rowRecord.SetMaxCol(
      std::max<std::uint16_t>(rowRecord.MaxCol(), static_cast<std::uint16_t>(ACol + 1)));
  rowRecord.SetMinCol(
      std::min<std::uint16_t>(rowRecord.MinCol(), static_cast<std::uint16_t>(ACol)));
  if (row >= FRows.size()) Resize(row + 1);
  TCellRecordList& cells = *FRows[row];
  // A row is usually as long as the one above it: room for that at once, and no more.
  if (cells.Count() == 0 && row > 0) cells.Reserve(FRows[row - 1]->Count());
  cells.Insert(index, std::move(ARecord));
}

void TCellList::TrimEnd(std::size_t AWrittenRow, bool AMadeRecord) {
  std::size_t count = std::max(FRows.size(), FRowList.Count());
  while (count > 0) {
    const std::size_t row = count - 1;
    // For example, with 10 rows, a record written at row 4 and rows 5 to 9 empty and unmodified,
    // trimming stops at count 5.
    if (AMadeRecord && row <= AWrittenRow) break;
    if (row < FRows.size() && FRows[row]->Count() > 0) break;
    if (FRowList.HasRow(row) && FRowList.Row(row).IsModified()) break;
    count = row;
  }
  if (FRows.size() > count) Resize(count);
  if (FRowList.Count() > count) FRowList.Resize(count);
}

void TCellList::GetValueX2(int ARow, int ACol, TXlsCellValue& AValue,
                           strings::TRTFRunList& ARTFRuns) {
  CheckRowCol(ARow, ACol);
  // The outputs are reset first, so a missing cell reads as an empty value with no runs.
  AValue = TXlsCellValue();
  ARTFRuns.clear();
  const biff::TCellRecord* cell = FindCell(ARow, ACol);
  if (!cell) return;
  AValue.XF = cell->XF();
  AValue.IsFormula = cell->IsFormula();
  strings::TRichString text;
  // Shared-string and RSTRING labels are read as rich strings together with their runs; every
  // other record gives GetValue and no runs.
  if (const auto* label = dynamic_cast<const strings::TLabelSSTRecord*>(cell))
    text = label->AsRichString();
  else if (const auto* rich = dynamic_cast<const strings::TRStringRecord*>(cell))
    text = rich->GetAsRichString();
  else {
    AValue.Value = cell->GetValue();
    return;
  }
  AValue.Value = base::TVariant::FromString(std::move(text.Value));
  ARTFRuns = std::move(text.RTFRuns);
}

int TCellList::GetFormat(int ARow, int ACol) {
  CheckRowCol(ARow, ACol);
  const biff::TCellRecord* cell = FindCell(ARow, ACol);
  // This returns -1 when there is no cell rather than the row or column default.
  return cell ? cell->XF() : -1;
}

TXlsCellValue TCellList::GetValue(int ARow, int ACol) {
  TXlsCellValue value;
  strings::TRTFRunList runs;
  GetValueX2(ARow, ACol, value, runs);
  return value;
}

void TCellList::SetFormat(int ARow, int ACol, int AXF) {
  CheckRowCol(ARow, ACol);
  if (biff::TCellRecord* cell = FindCell(ARow, ACol)) {
    cell->SetXF(static_cast<std::uint16_t>(AXF));
    return;
  }
  // Without a cell, an empty value with this XF gives a blank record only when AXF differs from
  // the default.
  TXlsCellValue value;
  value.XF = AXF;
  SetValueX2(ARow, ACol, value, {}, false);
}

// Unlike StoreCell, this touches no row record and checks only the column.
void TCellList::AddCell(std::unique_ptr<biff::TCellRecord> ARecord) {
  CheckColumn(ARecord->Column());
  const std::size_t row = ARecord->Row();
  if (row >= FRows.size()) Resize(row + 1);
  FRows[row]->Add(std::move(ARecord));
}

void TCellList::Resize(std::size_t ACount) {
  if (ACount < FRows.size()) {
    FRows.resize(ACount);
    return;
  }
  while (FRows.size() < ACount) FRows.push_back(std::make_unique<TCellRecordList>());
}

// Only FRows shifts here, and FRowList is left as it is; rows pushed past kMaxRow are dropped.
void TCellList::InsertRows(std::size_t APos, std::size_t ACount) {
  if (APos >= FRows.size() || ACount == 0) return;
  std::vector<std::unique_ptr<TCellRecordList>> gap(ACount);
  for (auto& cells : gap) cells = std::make_unique<TCellRecordList>();
  FRows.insert(FRows.begin() + static_cast<std::ptrdiff_t>(APos),
               std::make_move_iterator(gap.begin()), std::make_move_iterator(gap.end()));
  FRows.resize(std::min<std::size_t>(FRows.size(), biff::kMaxRow + 1));
}

void TCellList::DeleteRows(std::size_t APos, std::size_t ACount) {
  if (APos >= FRows.size() || ACount == 0) return;
  // The end is clamped, so a count running past the last row deletes to the end.
  const std::size_t end = std::min(FRows.size(), APos + ACount);
  FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(APos),
              FRows.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace engine::records
