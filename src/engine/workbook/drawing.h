// The drawing layer of a workbook, carried without being read: the workbook's drawing group
// (its MSODRAWINGGROUP records) and each worksheet's drawing (its MSODRAWING records with the
// OBJ and TXO records of its objects, and the chart streams embedded among them). Each loads
// the run of records that belong to it and writes them back in their order.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/biff/record_lists.h"
#include "engine/biff/record_reader.h"

namespace engine::workbook {

class TCarriedRecords {
 public:
  std::size_t Count() const noexcept { return FRecords.Count(); }
  const biff::TBaseRecordList& Records() const noexcept { return FRecords; }
  std::int64_t TotalSize() const { return FRecords.TotalSize(); }
  void SaveToStream(biff::TRecordSink& AStream) { FRecords.SaveToStream(AStream); }
  void Clear() { FRecords.Clear(); }
  void CopyFrom(const TCarriedRecords& AOther) { FRecords.CopyFrom(AOther.FRecords); }

 protected:
  biff::TBaseRecordList FRecords;
};

class TDrawingGroup final : public TCarriedRecords {
 public:
  // Takes AFirst (an MSODRAWINGGROUP record) and the MSODRAWINGGROUP records right after it.
  void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                      std::unique_ptr<biff::TBaseRecord> AFirst);
};

class TSheetDrawing final : public TCarriedRecords {
 public:
  // Takes AFirst (an MSODRAWING record) and, after it, every MSODRAWING, OBJ and TXO record
  // and every embedded chart stream (BOF to its EOF) until another record comes.
  void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                      std::unique_ptr<biff::TBaseRecord> AFirst);
};

}  // namespace engine::workbook
