// The sheets that are not worksheets: chart sheets and sheets of kinds the engine does not
// interpret (macro and dialog sheets). Each keeps its records in one list, in file order, and
// writes them back as read; a chart's series follow the rows and columns of the sheets they
// show.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/biff/record_lists.h"
#include "engine/records/sheet_settings.h"
#include "engine/workbook/sheet.h"

namespace engine::workbook {

// The part that both kinds share: one record list and its setting references.
class TSingleListSheet : public TSheet {
 public:
  void Clear() override;
  std::int64_t TotalSize() override;
  std::int64_t TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange) override;
  // Reads the records up to the EOF: each goes through the typed-reference rule (in a chart
  // only outside BEGIN/END blocks), text cells take their strings, ignored records and the
  // DIMENSIONS record are dropped, a BOF raises "Error reading Excel records. File invalid".
  void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                      std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) override;
  // BOF, the records, CODENAME when there is one, EOF.
  void SaveToStream(biff::TRecordSink& AStream) override;
  // The whole sheet: there are no cells to restrict.
  void SaveRangeToStream(biff::TRecordSink& AStream, int ASheetIndex,
                         const biff::TXlsCellRange& ACellRange) override;

  records::TSheetSettings& Settings() noexcept override { return FSettings; }

  void InsertAndCopyRowsAndCols(int AFirstRow, int ALastRow, int ADestRow, int ARowCount,
                                int AFirstCol, int ALastCol, int ADestCol, int AColCount,
                                const biff::TSheetInfo& ASheetInfo, bool AOnlyFormulas) override;
  void DeleteRowsAndCols(int ARow, int ARowCount, int ACol, int AColCount,
                         const biff::TSheetInfo& ASheetInfo) override;
  void ArrangeInsertRowsAndCols(int ARowPos, int ARowCount, int AColPos, int AColCount,
                                const biff::TSheetInfo& ASheetInfo) override;
  void ArrangeCopySheet(const biff::TSheetInfo&) override {}

 protected:
  TSingleListSheet(TWorkbookGlobals& AWorkbookGlobals, bool ANested,
                   records::TSheetSettings (*AMakeSettings)(biff::TBaseRecordList&));

  biff::TBaseRecordList& Records() noexcept { return FRecords; }
  const biff::TBaseRecordList& Records() const noexcept { return FRecords; }
  // Copies the section and the records into ACopy and links its settings.
  void CopyRecordsTo(TSingleListSheet& ACopy) const;

 private:
  bool FNested;  // BEGIN and END records nest blocks (charts)
  biff::TBaseRecordList FRecords;
  records::TSheetSettings FSettings;
};

// A chart sheet (BOF type 0x0020): FChartRecords.
class TTabrixChart final : public TSingleListSheet {
 public:
  explicit TTabrixChart(TWorkbookGlobals& AWorkbookGlobals);

  records::TSheetKind Kind() const noexcept override { return records::TSheetKind::Chart; }
  const biff::TBaseRecordList& ChartRecords() const noexcept { return Records(); }

 protected:
  std::unique_ptr<TSheet> DoCopyTo() const override;
};

// A sheet of any other BOF type: FSheetRecords.
class TTabrixUnsupportedSheet final : public TSingleListSheet {
 public:
  explicit TTabrixUnsupportedSheet(TWorkbookGlobals& AWorkbookGlobals);

  records::TSheetKind Kind() const noexcept override { return records::TSheetKind::Unsupported; }
  const biff::TBaseRecordList& SheetRecords() const noexcept { return Records(); }

 protected:
  std::unique_ptr<TSheet> DoCopyTo() const override;
};

}  // namespace engine::workbook
