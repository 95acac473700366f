// The manual page breaks of a worksheet, in its HORIZONTALPAGEBREAKS (0x001B) or
// VERTICALPAGEBREAKS (0x001A) records, usually one of each kind:
//   off  size  field
//   0    2     n, the number of breaks, in ascending order
//   2    6n    per break: the first row (column) of the new page, then the first and the last
//              column (row) the break runs across
// A record is read as far as its body holds whole breaks. A change rewrites the breaks of the
// kind into one record (none when no break is left).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/biff/record_lists.h"

namespace engine::records {

class TPageBreaks {
 public:
  // The records of one kind (not owned) with their id, and the last column (row) a new break
  // runs across: 255 for breaks between rows, 65535 for breaks between columns.
  TPageBreaks(biff::TBaseRecordList& ARecords, std::uint16_t AId,
              std::uint16_t ALastCrossed) noexcept
      : FRecords(ARecords), FId(AId), FLastCrossed(ALastCrossed) {}

  // APageStart: the first row (column) of the page after the break, 0-based.
  bool Has(int APageStart) const;
  // A break already there stays as it is; more than 1026 breaks raise "Too many entries for
  // this kind of record (%d out of a maximum of %d)".
  void Insert(int APageStart);
  void Delete(int APageStart);

 private:
  struct TBreak {
    std::uint16_t PageStart;
    std::uint16_t First;
    std::uint16_t Last;
  };
  std::vector<TBreak> Breaks() const;
  void Store(const std::vector<TBreak>& ABreaks);

  biff::TBaseRecordList& FRecords;
  std::uint16_t FId;
  std::uint16_t FLastCrossed;
};

}  // namespace engine::records
