// TSheet: a sheet section of a workbook (a worksheet, a chart sheet or a sheet of another
// kind). Every sheet keeps typed references to its setting records (TSheetSettings), may have a
// code name, remembers the used range its DIMENSIONS record gave, and takes part in the
// workbook's sheet and row/column operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/biff/record_lists.h"
#include "engine/records/row_records.h"
#include "engine/records/sheet_settings.h"
#include "engine/workbook/base_section.h"

namespace engine::workbook {

class TWorkbookGlobals;

class TSheet : public TBaseSection {
 public:
  explicit TSheet(TWorkbookGlobals& AWorkbookGlobals) noexcept
      : FWorkbookGlobals(&AWorkbookGlobals) {}

  TWorkbookGlobals& WorkbookGlobals() const noexcept { return *FWorkbookGlobals; }
  virtual records::TSheetKind Kind() const noexcept = 0;
  // The setting properties of the sheet and its typed references into its record lists.
  virtual records::TSheetSettings& Settings() noexcept = 0;
  const records::TSheetSettings& Settings() const noexcept {
    return const_cast<TSheet*>(this)->Settings();
  }
  bool Selected() const { return Settings().Selected(); }
  void SetSelected(bool AValue) { Settings().SetSelected(AValue); }

  // The name macros know the sheet by; empty when the sheet has none.
  std::u16string CodeName() const;
  void SetCodeName(std::u16string_view AName);
  bool HasCodeName() const noexcept { return FCodeName != nullptr; }
  // What the DIMENSIONS record read said; never written back.
  virtual const records::TDimensionsRec& OriginalDimensions() const noexcept {
    return FOriginalDimensions;
  }

  void Clear() override;
  std::int64_t TotalSize() override;
  std::int64_t TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange) override;
  // The size written by a save; a worksheet's cells compute theirs for it.
  virtual std::int64_t FixTotalSize(bool /*ANeedsRecalc*/) { return TotalSize(); }
  // Completes the row records of a worksheet before a save.
  virtual void FixRows() {}
  // Applies the typed-reference rule to every record of the sheet's lists (after a copy).
  virtual void LinkSettingRecords() { Settings().LinkSettingRecords(); }

  // A copy of the same kind, owned by the same globals: the BOF, the EOF and the record lists
  // are copied, the code name is not, the copied WINDOW2 is not selected.
  std::unique_ptr<TSheet> CopyTo() const { return DoCopyTo(); }

  // Row and column operations (0-based). The sheet that performs an insertion or deletion does
  // the work; every other sheet arranges its references to it.
  virtual void InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow, int ARowCount,
                                        int AFirstCol, int ALastCol, int ADestCol, int AColCount,
                                        const biff::TSheetInfo& ASheetInfo, bool AOnlyFormulas) = 0;
  virtual void DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                                 const biff::TSheetInfo& ASheetInfo) = 0;
  virtual void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                        const biff::TSheetInfo& ASheetInfo) = 0;
  // Points the references of a freshly copied sheet at the copy.
  virtual void ArrangeCopySheet(const biff::TSheetInfo& ASheetInfo) = 0;

 protected:
  virtual std::unique_ptr<TSheet> DoCopyTo() const = 0;
  // The parts every kind of sheet copies: BOF and EOF.
  void CopySectionTo(TSheet& ACopy) const;
  // A DIMENSIONS record read: remembered, then freed by the caller.
  void TakeDimensions(biff::TBaseRecord& ARecord);
  void TakeCodeName(std::unique_ptr<biff::TBaseRecord> ARecord);
  // The EOF record read: CONTINUE records after it are dropped.
  void TakeEOF(std::unique_ptr<biff::TBaseRecord> ARecord);
  void SaveCodeName(biff::TRecordSink& AStream);
  std::int64_t CodeNameSize() const { return FCodeName ? FCodeName->TotalSize() : 0; }

 private:
  TWorkbookGlobals* FWorkbookGlobals;  // not owned
  std::unique_ptr<TCodeNameRecord> FCodeName;
  records::TDimensionsRec FOriginalDimensions;
};

}  // namespace engine::workbook
