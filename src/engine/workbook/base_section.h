// TBaseSection: the records of a workbook stream from a BOF record to its EOF record. The
// workbook globals and every sheet are sections; each loads itself from the stream, knows the
// bytes it will write, and writes itself.
#pragma once

#include <cstdint>
#include <memory>

#include "base/exception.h"

#include "engine/biff/record_reader.h"
#include "engine/biff/record_stream.h"
#include "engine/biff/row_col_record.h"
#include "engine/workbook/section_records.h"

namespace engine::strings {
class TSST;
}

namespace engine::workbook {

// The record a loader read as the class the record factory gives its id; raises "Error reading
// Excel records. File invalid" when it is not (which the factory's one table rules out).
template <class T>
std::unique_ptr<T> RecordAs(std::unique_ptr<biff::TBaseRecord> ARecord) {
  T* record = dynamic_cast<T*>(ARecord.get());
  if (!record) base::Raise(base::TMessage::ErrorReadingRecords);
  ARecord.release();
  return std::unique_ptr<T>(record);
}

template <class T>
T& RecordRef(biff::TBaseRecord& ARecord) {
  T* record = dynamic_cast<T*>(&ARecord);
  if (!record) base::Raise(base::TMessage::ErrorReadingRecords);
  return *record;
}

class TBaseSection {
 public:
  TBaseSection() = default;
  virtual ~TBaseSection() = default;
  TBaseSection(const TBaseSection&) = delete;
  TBaseSection& operator=(const TBaseSection&) = delete;

  // Forgets everything loaded, BOF and EOF included.
  virtual void Clear();
  // Bytes SaveToStream writes.
  virtual std::int64_t TotalSize();
  // Bytes SaveRangeToStream writes.
  virtual std::int64_t TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange);
  // Reads the section's records after AFirst (its BOF, which the section takes) up to and
  // including its EOF; AHeader is then the header of the record after the EOF. Text cells take
  // their strings from ASST.
  virtual void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                              std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) = 0;
  // Raises "A section of the workbook is not loaded" without a BOF or an EOF.
  virtual void SaveToStream(biff::TRecordSink& AStream) = 0;
  virtual void SaveRangeToStream(biff::TRecordSink& AStream, int ASheetIndex,
                                 const biff::TXlsCellRange& ACellRange) = 0;

  bool IsLoaded() const noexcept { return FBOF && FEOF; }

 protected:
  // The size of BOF and EOF.
  std::int64_t FramingSize() const;
  void CheckLoaded() const;
  // The BOF and EOF writers of SaveToStream.
  void SaveBOF(biff::TRecordSink& AStream);
  void SaveEOF(biff::TRecordSink& AStream);

  std::unique_ptr<TBOFRecord> FBOF;
  std::unique_ptr<TEOFRecord> FEOF;
};

}  // namespace engine::workbook
