// The workbook's sheet operations: inserting blank and copied sheets, deleting sheets, and the
// row and column operations that run over every sheet.
#include "base/exception.h"
#include "engine/biff/row_col_record.h"
#include "engine/workbook/workbook.h"

namespace engine::workbook {

namespace {

// The text new sheets are named from.
constexpr std::u16string_view kNewSheetName = u"Sheet";

// Rows (or columns) AFirst..ALast copied ACount times to ADest must stay inside 0..AMax and
// not be copied into themselves.
bool ValidCopy(int AFirst, int ALast, int ADest, int ACount, int AMax) {
  // end is computed in 64 bits so that a large count times the block height cannot overflow int.
  // For example, AFirst 2, ALast 4, ADest 10 and ACount 3 give end = 10 + 3 * 3 = 19.
  const std::int64_t end =
      static_cast<std::int64_t>(ADest) + static_cast<std::int64_t>(ACount) * (ALast - AFirst + 1);
  // Rejected cases are an inverted or out-of-range source, a negative destination, a destination
  // inside the source past its first line, and an end beyond AMax. ADest equal to AFirst passes,
  // and end may equal AMax.
  return !(ALast < AFirst || AFirst < 0 || ALast > AMax || (AFirst < ADest && ADest <= ALast) ||
           end > AMax || ADest < 0);
}

}  // namespace

// On an empty workbook count - 1 is -1, so every sheet number fails.
void TWorkbook::CheckSheetNumber(int ASheetNo) const {
  const int count = static_cast<int>(FSheets.size());
  if (ASheetNo < 0 || ASheetNo >= count)
    base::Raise(base::TMessage::InvalidSheetNumber, {ASheetNo, 0, count - 1});
}

// Any negative ACopyFrom inserts blank sheets. AInsertBefore may equal count, which appends.
void TWorkbook::InsertSheets(int ACopyFrom, int AInsertBefore, int ASheetCount) {
  const int count = static_cast<int>(FSheets.size());
  if (ACopyFrom >= count)
    base::Raise(base::TMessage::InvalidSheetNumber, {ACopyFrom, -1, count - 1});
  if (AInsertBefore < 0 || AInsertBefore > count)
    base::Raise(base::TMessage::InvalidSheetNumber, {AInsertBefore, 0, count});
  const TSheet* source =
      ACopyFrom >= 0 ? FSheets[static_cast<std::size_t>(ACopyFrom)].get() : nullptr;
  const std::uint16_t optionFlags =
      source ? FGlobals->SheetOptionFlags(static_cast<std::size_t>(ACopyFrom)) : 0;
  const auto at = static_cast<std::size_t>(AInsertBefore);
  // The directory and sheet references are updated before any TSheet exists, so the new sheets are
  // already counted when the copies' formulas are arranged.
  FGlobals->InsertSheets(ACopyFrom, at, optionFlags, kNewSheetName, ASheetCount);
  // The sheet references already count the new sheets: a copy's formulas are pointed at the
  // positions the sheets have once all are inserted.
  const int sourceAfter = ACopyFrom >= AInsertBefore ? ACopyFrom + ASheetCount : ACopyFrom;
  for (int i = 0; i < ASheetCount; ++i) {
    std::unique_ptr<TSheet> sheet;
    if (source) {
      sheet = source->CopyTo();
      // Take AInsertBefore 1 and ASheetCount 3. Sheet i=0 gets InsSheet 3, i=1 gets 2 and i=2 gets
      // 1, because each later insert pushes the earlier ones right. With ACopyFrom 2, sourceAfter
      // is 5.
      sheet->ArrangeCopySheet(biff::TSheetInfo{AInsertBefore + ASheetCount - 1 - i, sourceAfter});
    } else {
      sheet = TWorkSheet::CreateFromData(*FGlobals, FGlobals->SST());
    }
    // Inserting each new sheet at the same index puts it before the ones made earlier in this
    // loop. That matches the directory, where later sheets stand before earlier ones.
    FSheets.insert(FSheets.begin() + AInsertBefore, std::move(sheet));
  }
}

void TWorkbook::DeleteSheets(int ASheetPos, int ASheetCount) {
  const int count = static_cast<int>(FSheets.size());
  // ASheetPos may equal count; the globals are still called, but no sheet is erased.
  if (ASheetPos < 0 || ASheetPos > count)
    base::Raise(base::TMessage::InvalidSheetNumber, {ASheetPos, 0, count});
  // Globals go first, so a macro workbook refuses here before any sheet is removed.
  FGlobals->DeleteSheets(static_cast<std::size_t>(ASheetPos), ASheetCount);
  // The guard stops at the end of FSheets, so a count running past the last sheet just removes the
  // tail.
  for (int i = 0; i < ASheetCount && static_cast<std::size_t>(ASheetPos) < FSheets.size(); ++i)
    FSheets.erase(FSheets.begin() + ASheetPos);
}

void TWorkbook::InsertAndCopyRowsAndCols(int ASheetNo, int AFirstRow, int ALastRow, int ADestRow,
                                         int ARowCount, int AFirstCol, int ALastCol, int ADestCol,
                                         int AColCount, bool AOnlyFormulas) {
  // Both ranges are validated before the sheet number.
  if (!ValidCopy(AFirstRow, ALastRow, ADestRow, ARowCount, static_cast<int>(biff::kMaxRow)) ||
      !ValidCopy(AFirstCol, ALastCol, ADestCol, AColCount, static_cast<int>(biff::kMaxCol)))
    base::Raise(base::TMessage::InvalidInsertAndCopyArguments);
  CheckSheetNumber(ASheetNo);
  // For example, rows 5..7 copied twice give rowsInserted = 2 * 3 = 6.
  const int rowsInserted = ARowCount * (ALastRow - AFirstRow + 1);
  const int colsInserted = AColCount * (ALastCol - AFirstCol + 1);
  // Only sheet ASheetNo copies cells. Every other sheet only shifts its references to that sheet,
  // at the destination, by the inserted counts.
  for (std::size_t i = 0; i < FSheets.size(); ++i) {
    const biff::TSheetInfo info{ASheetNo, static_cast<int>(i)};
    if (static_cast<int>(i) == ASheetNo)
      FSheets[i]->InsertAndCopyRowsAndCols(AFirstRow, ALastRow, ADestRow, ARowCount, AFirstCol,
                                           ALastCol, ADestCol, AColCount, info, AOnlyFormulas);
    else
      FSheets[i]->ArrangeInsertRowsAndCols(ADestRow, rowsInserted, ADestCol, colsInserted, info);
  }
  // The names follow last, with the same destination and counts as the other sheets.
  FGlobals->InsertAndCopyRowsAndCols(ASheetNo, ADestRow, rowsInserted, ADestCol, colsInserted);
}

void TWorkbook::DeleteRowsAndCols(int ASheetNo, int ARow, int ARowCount, int ACol, int AColCount) {
  // Only the sheet number is checked here; row and column ranges go unvalidated.
  CheckSheetNumber(ASheetNo);
  for (std::size_t i = 0; i < FSheets.size(); ++i) {
    const biff::TSheetInfo info{ASheetNo, static_cast<int>(i)};
    if (static_cast<int>(i) == ASheetNo)
      FSheets[i]->DeleteRowsAndCols(ARow, ARowCount, ACol, AColCount, info);
    else
      FSheets[i]->ArrangeInsertRowsAndCols(ARow, -ARowCount, ACol, -AColCount, info);
  }
  // The names follow last, as in the insert.
  FGlobals->DeleteRowsAndCols(ASheetNo, ARow, ARowCount, ACol, AColCount);
}

}  // namespace engine::workbook
