/*
 * Saves a sheet's cells and ROW records and keeps the two in step when rows or columns are
 * inserted, copied or deleted. A save finds the used range, writes one DIMENSIONS record for it,
 * then walks the rows in blocks of 32: first the block's ROW records, then its cells in column
 * order, where neighbouring RK or BLANK cells of exact size go out together as one MULRK or
 * MULBLANK. The size of a save is counted by the same walk with a counting visitor, so the count
 * follows the same joining choices as the write. Row and column edits tell every cell through
 * ArrangeInsertRowsAndCols, then move or copy records and refit each row's column span.
 */
#include "engine/records/cells.h"

#include <algorithm>
#include <array>

#include "base/exception.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/biff/record_lists.h"

namespace engine::records {

namespace {

namespace rid = biff::rid;

// Readers expect the ROW records of up to 32 rows, then those rows' cells.
constexpr int kRowBlockSize = 32;
// Save writes exactly one DIMENSIONS record ahead of everything else, so its full size is added
// once to each saved size.
constexpr std::int64_t kDimensionsSize = biff::kRecordHeaderSize + TDimensionsRecord::kDataSize;
// MULRK and MULBLANK: header, row, first column, the cells, last column.
constexpr std::size_t kRunFixedSize = biff::kRecordHeaderSize + 6;
// These are the per-cell bytes of a run: XF plus RK for MULRK, XF alone for MULBLANK.
constexpr std::size_t kRKCellSize = 6;
constexpr std::size_t kBlankCellSize = 2;
// This is the size of a MULRK covering every column; it lets the run buffer in TWriteVisitor::Run
// live on the stack.
constexpr std::size_t kLongestRun = kRunFixedSize + kRKCellSize * (biff::kMaxCol + 1);

// RK and BLANK records of their exact size join their neighbours; one read with extra bytes
// is written as read.
bool IsJoinable(const biff::TCellRecord& ACell) {
  return (ACell.Id() == rid::Rk && ACell.DataSize() == TRKRecord::kDataSize) ||
         (ACell.Id() == rid::Blank && ACell.DataSize() == TBlankRecord::kDataSize);
}

// For RK cells at columns 3, 4 and 5 with ARight 4, cell 3 joins 4 and the run stops there, so
// cell 5 is left to the caller's column test. Whether the first cell lies inside the range is
// checked by the caller.
bool CanJoinNext(const biff::TCellRecord& ACell, const biff::TCellRecord& ANext, int ARight) {
  return ANext.Id() == ACell.Id() && IsJoinable(ACell) && IsJoinable(ANext) &&
         ANext.Column() == ACell.Column() + 1 && ANext.Column() <= ARight;
}

// Deciding by the first cell alone works because CanJoinNext only joins cells with equal ids.
std::size_t RunCellSize(const biff::TCellRecord& AFirst) {
  return AFirst.Id() == rid::Rk ? kRKCellSize : kBlankCellSize;
}

// The static_cast takes the copy of a cell record to be a cell record.
std::unique_ptr<biff::TCellRecord> CopyCell(const biff::TCellRecord& ACell) {
  return std::unique_ptr<biff::TCellRecord>(
      static_cast<biff::TCellRecord*>(biff::TBaseRecord::CopyTo(&ACell).release()));
}

void RaiseTooManyEntries(std::int64_t AValue, std::int64_t AMax) {
  base::Raise(base::TMessage::TooManyEntries, {AValue, AMax});
}

// Counts what a save writes.
class TSizeVisitor {
 public:
  explicit TSizeVisitor(bool ANeedsRecalc) noexcept : FNeedsRecalc(ANeedsRecalc) {}
  std::int64_t Size() const noexcept { return FSize; }

  // The whole ROW record is counted even when the writer trims its span, since trimming changes
  // fields, not size.
  void Row(TRowRecord& ARecord, const TUsedRange&) { FSize += ARecord.TotalSize(); }
  // For three joined RK cells this counts kRunFixedSize + 3 × 6.
  void Run(TCellRecordList& ACells, std::size_t AFirst, std::size_t ALast) {
    FSize += static_cast<std::int64_t>(kRunFixedSize +
                                       RunCellSize(*ACells[AFirst]) * (ALast - AFirst + 1));
  }
  void Cell(biff::TCellRecord& ACell) { FSize += ACell.FixTotalSize(FNeedsRecalc); }

 private:
  bool FNeedsRecalc;
  std::int64_t FSize = 0;
};

class TWriteVisitor {
 public:
  explicit TWriteVisitor(biff::TRecordSink& AStream) noexcept : FStream(AStream) {}

  // A row's span is cut to the saved columns for the write only.
  void Row(TRowRecord& ARecord, const TUsedRange& ARange) {
    // MaxCol is one past the row's last column (see FitRowToCells), hence the comparison with
    // Right + 1.
    if (ARecord.MinCol() >= ARange.Left && ARecord.MaxCol() <= ARange.Right + 1) {
      biff::SaveRecordChecked(ARecord, FStream);
      return;
    }
    std::unique_ptr<biff::TBaseRecord> copy = biff::TBaseRecord::CopyTo(&ARecord);
    auto& row = static_cast<TRowRecord&>(*copy);
    // A row spanning MinCol 2 to MaxCol 10, saved with Left 4 and Right 5, is written with MinCol
    // 4 and MaxCol 6.
    row.SetMinCol(std::max<std::uint16_t>(row.MinCol(), static_cast<std::uint16_t>(ARange.Left)));
    row.SetMaxCol(
        std::min<std::uint16_t>(row.MaxCol(), static_cast<std::uint16_t>(ARange.Right + 1)));
    biff::SaveRecordChecked(row, FStream);
  }

  //   off  size  field
  //   0    2     row
  //   2    2     first column
  //   4    n x   XF (2) and, for MULRK, RK value (4) of each cell
  //   end  2     last column
  void Run(TCellRecordList& ACells, std::size_t AFirst, std::size_t ALast) {
    const biff::TCellRecord& first = *ACells[AFirst];
    const std::size_t cellSize = RunCellSize(first);
    const std::size_t size = kRunFixedSize + cellSize * (ALast - AFirst + 1);
    std::array<std::uint8_t, kLongestRun> bytes;
    std::uint8_t* out = bytes.data();
    base::StoreLE16(out, first.Id() == rid::Rk ? rid::MulRk : rid::MulBlank);
    // The length field excludes the id and length words at the front.
    base::StoreLE16(out + 2, static_cast<std::uint16_t>(size - biff::kRecordHeaderSize));
    base::StoreLE16(out + 4, first.Row());
    base::StoreLE16(out + 6, first.Column());
    // The first eight bytes are id, length, row and first column. Each cell's XF and, for MULRK,
    // its RK follow in column order.
    out += 8;
    for (std::size_t i = AFirst; i <= ALast; ++i, out += cellSize) {
      const biff::TCellRecord& cell = *ACells[i];
      base::StoreLE16(out, cell.XF());
      // The RK is copied straight from body offset 6 of the RK cell, the same bytes TRKRecord::RK
      // reads.
      if (cellSize == kRKCellSize) base::StoreLE32(out + 2, cell.GetCardinal(6));
    }
    base::StoreLE16(out, ACells[ALast]->Column());
    FStream.WriteMem(bytes.data(), static_cast<std::uint32_t>(size));
  }

  void Cell(biff::TCellRecord& ACell) { biff::SaveRecordChecked(ACell, FStream); }

 private:
  biff::TRecordSink& FStream;
};

}  // namespace

void TCells::AddMultipleCells(const TMultipleValueRecord& ARecord) {
  // CellCount validates the whole run before any cell is added. AddCell appends, so rows filled
  // here are sorted when they are first looked up.
  const std::size_t count = ARecord.CellCount();
  for (std::size_t i = 0; i < count; ++i) FCellList.AddCell(ARecord.CreateCell(i));
}

bool TCells::RowUsed(std::size_t ARow) const {
  // A row counts as used when it has a ROW record or at least one cell, even if it has only one of
  // the two.
  return FRowList.HasRow(ARow) ||
         (ARow < FCellList.Count() && FCellList.GetItems(ARow).Count() > 0);
}

void TCells::FitRowToCells(std::size_t ARow) {
  if (!FRowList.HasRow(ARow)) return;
  TRowRecord& row = FRowList.Row(ARow);
  if (ARow >= FCellList.Count() || FCellList.GetItems(ARow).Count() == 0) {
    row.SetMinCol(0);
    row.SetMaxCol(0);
    return;
  }
  TCellRecordList& cells = FCellList.GetItems(ARow);
  // Sorting first makes index 0 the leftmost cell and the last index the rightmost.
  if (!cells.Sorted()) cells.Sort();
  row.SetMinCol(cells[0]->Column());
  // With cells at columns 2 and 7, the row gets MinCol 2 and MaxCol 8.
  row.SetMaxCol(static_cast<std::uint16_t>(cells[cells.Count() - 1]->Column() + 1));
}

void TCells::FixRows() {
  const std::size_t count = FCellList.Count();
  for (std::size_t row = 0; row < count; ++row) {
    if (FRowList.HasRow(row)) continue;
    // Besides every row that has cells, the last entry of the cell list gets a ROW record even
    // when it holds no cells.
    if (FCellList.GetItems(row).Count() > 0 || row + 1 == count) {
      FRowList.AddRow(row);
      FitRowToCells(row);
    }
  }
}

TUsedRange TCells::UsedRange() {
  std::size_t count = RowCount();
  // Places left empty at the end, where rows were pushed off the sheet, hold nothing to write.
  while (count > 0 && !RowUsed(count - 1)) --count;
  // Leading unused rows are skipped the same way. On an empty sheet count is 0, giving Top 0 and
  // Bottom −1, so nothing is visited.
  std::size_t top = 0;
  while (top < count && !RowUsed(top)) ++top;
  int maxCol = 0;
  for (std::size_t row = top; row < count; ++row) {
    if (FRowList.HasRow(row)) maxCol = std::max<int>(maxCol, FRowList.Row(row).MaxCol());
    if (row >= FCellList.Count()) continue;
    TCellRecordList& cells = FCellList.GetItems(row);
    if (cells.Count() == 0) continue;
    if (!cells.Sorted()) cells.Sort();
    maxCol = std::max<int>(maxCol, cells[cells.Count() - 1]->Column() + 1);
  }
  // Left is always 0. Cells in rows 3..5 whose rightmost column is 9 give Top 3, Bottom 5, Left 0
  // and Right 9. A sheet with no columns in use gets Right 0.
  return {static_cast<int>(top), static_cast<int>(count) - 1, 0,
          maxCol > 0 ? std::min<int>(maxCol - 1, biff::kMaxCol) : 0};
}

template <class TVisitor>
void TCells::VisitSaved(const TUsedRange& ARange, TVisitor& AVisitor) {
  // Each block visits the ROW records of its up to 32 rows first, then the cells of those same
  // rows.
  for (int start = ARange.Top; start <= ARange.Bottom; start += kRowBlockSize) {
    const int end = std::min(start + kRowBlockSize - 1, ARange.Bottom);
    for (int row = start; row <= end; ++row)
      if (FRowList.HasRow(static_cast<std::size_t>(row)))
        AVisitor.Row(FRowList.Row(static_cast<std::size_t>(row)), ARange);
    // Rows past the end of the cell list have a ROW record at most and no cells.
    for (int row = start; row <= end && static_cast<std::size_t>(row) < FCellList.Count(); ++row) {
      TCellRecordList& cells = FCellList.GetItems(static_cast<std::size_t>(row));
      if (!cells.Sorted()) cells.Sort();
      std::size_t i = 0;
      while (i < cells.Count()) {
        const int column = cells[i]->Column();
        // Cells outside the saved columns are passed over one by one and never start or join a
        // run.
        if (column < ARange.Left || column > ARange.Right) {
          ++i;
          continue;
        }
        std::size_t last = i;
        while (last + 1 < cells.Count() &&
               CanJoinNext(*cells[last], *cells[last + 1], ARange.Right))
          ++last;
        // Only two or more joined cells make a run. A single cell, including one with extra bytes,
        // is saved as its own record.
        if (last > i)
          AVisitor.Run(cells, i, last);
        else
          AVisitor.Cell(*cells[i]);
        i = last + 1;
      }
    }
  }
}

TUsedRange TCells::UsedRangeIn(const biff::TXlsCellRange& ACellRange) {
  TUsedRange range = UsedRange();
  range.Top = std::max(range.Top, ACellRange.Top);
  range.Bottom = std::min(range.Bottom, ACellRange.Bottom);
  range.Left = std::max(range.Left, ACellRange.Left);
  range.Right = std::min(range.Right, ACellRange.Right);
  // With nothing in common, Bottom becomes Top − 1 so no row is visited. For example, a used range
  // of rows 0..10 asked for rows 20..30 gives Top 20 and Bottom 19.
  if (range.Right < range.Left || range.Bottom < range.Top) {
    range.Bottom = range.Top - 1;
    range.Right = range.Left;
  }
  return range;
}

std::int64_t TCells::SavedSize(const TUsedRange& ARange, bool ANeedsRecalc) {
  TSizeVisitor sizes(ANeedsRecalc);
  VisitSaved(ARange, sizes);
  // The size comes from the same walk as Save, so it matches the bytes written for the same range
  // and cells.
  return kDimensionsSize + sizes.Size();
}

std::int64_t TCells::FixTotalSize(bool ANeedsRecalc) {
  return SavedSize(UsedRange(), ANeedsRecalc);
}

std::int64_t TCells::TotalRangeSize(const biff::TXlsCellRange& ACellRange, bool ANeedsRecalc) {
  return SavedSize(UsedRangeIn(ACellRange), ANeedsRecalc);
}

void TCells::SaveToStream(biff::TRecordSink& AStream) {
  Save(AStream, UsedRange());
}

void TCells::SaveRangeToStream(biff::TRecordSink& AStream, const biff::TXlsCellRange& ACellRange) {
  Save(AStream, UsedRangeIn(ACellRange));
}

void TCells::Save(biff::TRecordSink& AStream, const TUsedRange& ARange) {
  // DIMENSIONS stores the last row and last column one past the saved range.
  auto dimensions = TDimensionsRecord::CreateFromData(
      {static_cast<std::uint32_t>(ARange.Top), static_cast<std::uint32_t>(ARange.Bottom + 1),
       static_cast<std::uint16_t>(ARange.Left), static_cast<std::uint16_t>(ARange.Right + 1), 0});
  biff::SaveRecordChecked(*dimensions, AStream);
  TWriteVisitor writer(AStream);
  VisitSaved(ARange, writer);
}

void TCells::Clear() noexcept {
  FCellList.Clear();
  FRowList.Clear();
}

void TCells::CopyFrom(const TCells& AOther) {
  // ROW records are copied only where AOther has one, and cells are added row by row into the
  // lists resized to AOther's count.
  FRowList.Resize(AOther.FRowList.Count());
  for (std::size_t row = 0; row < AOther.FRowList.Count(); ++row)
    if (const TRowRecord* record = AOther.FRowList[row])
      FRowList.Replace(row, std::unique_ptr<TRowRecord>(static_cast<TRowRecord*>(
                                biff::TBaseRecord::CopyTo(record).release())));
  FCellList.Resize(AOther.FCellList.Count());
  for (std::size_t row = 0; row < AOther.FCellList.Count(); ++row) {
    const TCellRecordList& cells = AOther.FCellList.GetItems(row);
    for (std::size_t i = 0; i < cells.Count(); ++i)
      FCellList.GetItems(row).Add(CopyCell(*cells[i]));
  }
}

void TCells::InsertAndCopyRows(int AFirst, int ALast, int ADest, int ACount,
                               const biff::TSheetInfo& ASheetInfo) {
  // Every check below runs before anything is moved, so a raise leaves the sheet as it was.
  if (ACount <= 0 || ALast < AFirst) return;
  const std::int64_t blockSize = static_cast<std::int64_t>(ALast) - AFirst + 1;
  const std::int64_t inserted = blockSize * ACount;
  if (ADest + inserted - 1 > biff::kMaxRow)
    RaiseTooManyEntries(ADest + inserted - 1, biff::kMaxRow);
  const auto count = static_cast<std::int64_t>(RowCount());
  // These are the rows that would be pushed past kMaxRow. With 10 rows inserted, that is each row
  // from kMaxRow − 9 (or from ADest, if later). Only cells or a modified ROW record there make it
  // raise.
  for (std::int64_t row = std::max<std::int64_t>(ADest, biff::kMaxRow + 1 - inserted); row < count;
       ++row) {
    const auto index = static_cast<std::size_t>(row);
    const bool hasCells = index < FCellList.Count() && FCellList.GetItems(index).Count() > 0;
    if (hasCells || (FRowList.HasRow(index) && FRowList.Row(index).IsModified()))
      RaiseTooManyEntries(row + inserted, biff::kMaxRow);
  }

  // Every cell is told, so that formulas anywhere follow the move; the lists then move whole
  // rows.
  for (std::size_t row = 0; row < FCellList.Count(); ++row) {
    TCellRecordList& cells = FCellList.GetItems(row);
    const auto newRow = static_cast<std::uint16_t>(
        static_cast<std::int64_t>(row) >= ADest ? static_cast<std::int64_t>(row) + inserted : row);
    for (std::size_t i = 0; i < cells.Count(); ++i) {
      cells[i]->ArrangeInsertRowsAndCols(ADest, static_cast<int>(inserted), 0, 0, ASheetInfo);
      cells[i]->SetRow(newRow);
    }
  }
  FCellList.InsertRows(static_cast<std::size_t>(ADest), static_cast<std::size_t>(inserted));
  FRowList.InsertRows(static_cast<std::size_t>(ADest), static_cast<std::size_t>(inserted));

  // When ADest is at or above AFirst, the block itself was pushed down by the insert. For example,
  // AFirst 5, ALast 6, ADest 2 and ACount 3 insert 6 rows, so the block is read from 11..12 and
  // copied to 2..7.
  const std::int64_t source = ADest <= AFirst ? AFirst + inserted : AFirst;
  for (std::int64_t copy = 0; copy < ACount; ++copy) {
    for (std::int64_t i = 0; i < blockSize; ++i) {
      const auto from = static_cast<std::size_t>(source + i);
      const auto to = static_cast<std::size_t>(ADest + copy * blockSize + i);
      if (FRowList.HasRow(from)) {
        // Each copied ROW record takes its new row number, and the row list grows when the target
        // lies past its end.
        auto row = biff::TBaseRecord::CopyTo(&FRowList.Row(from));
        static_cast<TRowRecord&>(*row).SetRow(static_cast<std::uint16_t>(to));
        if (to >= FRowList.Count()) FRowList.Resize(to + 1);
        FRowList.Replace(to, std::unique_ptr<TRowRecord>(static_cast<TRowRecord*>(row.release())));
      }
      if (from >= FCellList.Count()) continue;
      if (to >= FCellList.Count()) FCellList.Resize(to + 1);
      const TCellRecordList& cells = FCellList.GetItems(from);
      TCellRecordList& copies = FCellList.GetItems(to);
      for (std::size_t c = 0; c < cells.Count(); ++c) {
        std::unique_ptr<biff::TCellRecord> cell = CopyCell(*cells[c]);
        // The row offset from source to target is passed so the copy's contents can follow its new
        // place.
        cell->ArrangeCopyRowsAndCols(static_cast<int>(to) - static_cast<int>(from), 0);
        cell->SetRow(static_cast<std::uint16_t>(to));
        copies.Add(std::move(cell));
      }
    }
  }
}

void TCells::InsertAndCopyCols(int AFirst, int ALast, int ADest, int ACount,
                               const biff::TSheetInfo& ASheetInfo) {
  if (ACount <= 0 || ALast < AFirst) return;
  const int blockSize = ALast - AFirst + 1;
  const std::int64_t inserted = static_cast<std::int64_t>(blockSize) * ACount;
  if (ADest + inserted - 1 > biff::kMaxCol)
    RaiseTooManyEntries(ADest + inserted - 1, biff::kMaxCol);
  for (std::size_t row = 0; row < FCellList.Count(); ++row) {
    TCellRecordList& cells = FCellList.GetItems(row);
    if (cells.Count() == 0) continue;
    if (!cells.Sorted()) cells.Sort();
    const int last = cells[cells.Count() - 1]->Column();
    // A row's last cell moves furthest, so only it is checked, and only when it sits at or after
    // ADest.
    if (last >= ADest && last + inserted > biff::kMaxCol)
      RaiseTooManyEntries(last + inserted, biff::kMaxCol);
  }

  // As with rows, a block left of ADest is read from its shifted columns.
  const int source = ADest <= AFirst ? AFirst + static_cast<int>(inserted) : AFirst;
  for (std::size_t row = 0; row < FCellList.Count(); ++row) {
    TCellRecordList& cells = FCellList.GetItems(row);
    for (std::size_t i = 0; i < cells.Count(); ++i) {
      const int column = cells[i]->Column();
      cells[i]->ArrangeInsertRowsAndCols(0, 0, ADest, static_cast<int>(inserted), ASheetInfo);
      cells[i]->SetColumn(static_cast<std::uint16_t>(column >= ADest ? column + inserted : column));
    }
    // The count is taken before copying, so copies added to the list are not copied again.
    const std::size_t moved = cells.Count();
    for (std::size_t i = 0; i < moved; ++i) {
      const int column = cells[i]->Column();
      if (column < source || column >= source + blockSize) continue;
      for (int copy = 0; copy < ACount; ++copy) {
        // With AFirst 1, ALast 2, ADest 4 and ACount 2, 4 columns are inserted: cells at 1 and 2
        // are copied to 4, 5 and 6, 7, and cells that were at 4 or beyond now sit at 8 or beyond.
        const int to = ADest + copy * blockSize + (column - source);
        std::unique_ptr<biff::TCellRecord> cell = CopyCell(*cells[i]);
        cell->ArrangeCopyRowsAndCols(0, to - column);
        cell->SetColumn(static_cast<std::uint16_t>(to));
        cells.Add(std::move(cell));
      }
    }
    FitRowToCells(row);
  }
}

void TCells::DeleteRows(int APos, int ACount, const biff::TSheetInfo& ASheetInfo) {
  if (ACount <= 0) return;
  // Deleting whole lists drops the deleted rows' cells. Each remaining cell is then told of the
  // change and takes its list index as its new row.
  FCellList.DeleteRows(static_cast<std::size_t>(APos), static_cast<std::size_t>(ACount));
  FRowList.DeleteRows(static_cast<std::size_t>(APos), static_cast<std::size_t>(ACount));
  for (std::size_t row = 0; row < FCellList.Count(); ++row) {
    TCellRecordList& cells = FCellList.GetItems(row);
    for (std::size_t i = 0; i < cells.Count(); ++i) {
      cells[i]->ArrangeInsertRowsAndCols(APos, -ACount, 0, 0, ASheetInfo);
      cells[i]->SetRow(static_cast<std::uint16_t>(row));
    }
  }
}

void TCells::DeleteCols(int APos, int ACount, const biff::TSheetInfo& ASheetInfo) {
  if (ACount <= 0) return;
  for (std::size_t row = 0; row < FCellList.Count(); ++row) {
    TCellRecordList& cells = FCellList.GetItems(row);
    std::size_t index = 0;
    cells.Find(APos, index);
    while (index < cells.Count() && cells[index]->Column() < APos + ACount) cells.Delete(index);
    for (std::size_t i = 0; i < cells.Count(); ++i) {
      const int column = cells[i]->Column();
      cells[i]->ArrangeInsertRowsAndCols(0, 0, APos, -ACount, ASheetInfo);
      cells[i]->SetColumn(static_cast<std::uint16_t>(column >= APos ? column - ACount : column));
    }
    FitRowToCells(row);
  }
}

void TCells::ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                      const biff::TSheetInfo& ASheetInfo) {
  // Every cell is told of the change, but no cell or row list moves here.
  for (std::size_t row = 0; row < FCellList.Count(); ++row) {
    TCellRecordList& cells = FCellList.GetItems(row);
    for (std::size_t i = 0; i < cells.Count(); ++i)
      cells[i]->ArrangeInsertRowsAndCols(ARowPos, ARowCount, AColPos, AColCount, ASheetInfo);
  }
}

}  // namespace engine::records
