// The column settings of a worksheet: one TColInfo per column that has any, read from COLINFO
// records (each covering a run of columns) and written back as COLINFO records that join runs
// of equal neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/biff/base_record.h"
#include "engine/biff/record_stream.h"

namespace engine::records {

// COLINFO (0x007D): the settings of a run of columns.
//   off  size  field
//   0    2     first column
//   2    2     last column
//   4    2     width in 1/256 of a character
//   6    2     XF  column format
//   8    2     options: bit 0 hidden, bits 8..10 outline level, other bits carried
//   10   2     reserved, written 0
class TColInfoRecord final : public biff::TConcreteRecord<TColInfoRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 12;
  static std::unique_ptr<TColInfoRecord> CreateFromData(std::uint16_t AFirstColumn,
                                                        std::uint16_t ALastColumn,
                                                        std::uint16_t AWidth, std::uint16_t AXF,
                                                        std::uint16_t AOptions);
  std::uint16_t FirstColumn() const { return GetWord(0); }
  std::uint16_t LastColumn() const { return GetWord(2); }
  std::uint16_t Width() const { return GetWord(4); }
  std::uint16_t XF() const { return GetWord(6); }
  std::uint16_t Options() const { return GetWord(8); }
};

// The settings of one column.
struct TColInfo {
  static constexpr std::uint16_t kHidden = 0x0001;
  static constexpr std::uint16_t kOutlineLevel = 0x0700;

  std::uint16_t Column = 0;
  std::uint16_t Width = 0;  // 1/256 of a character
  std::uint16_t XF = 0;
  std::uint16_t Options = 0;

  // Equal settings, whatever the column: neighbours that are equal share a COLINFO record.
  bool IsEqual(const TColInfo& AOther) const noexcept {
    return Width == AOther.Width && XF == AOther.XF && Options == AOther.Options;
  }
  bool IsHidden() const noexcept { return Options & kHidden; }
  int OutlineLevel() const noexcept { return (Options & kOutlineLevel) >> 8; }
};

// The column settings of a sheet, in column order, at most one per column of the sheet.
class TColInfoList {
 public:
  std::size_t Count() const noexcept { return FItems.size(); }
  const TColInfo& operator[](std::size_t AIndex) const { return FItems.at(AIndex); }
  TColInfo& operator[](std::size_t AIndex) { return FItems.at(AIndex); }

  // Finds the entry of column AColumn; AIndex is the match or where it would be inserted.
  bool Find(int AColumn, std::size_t& AIndex) const noexcept;
  // The column's entry, or none.
  TColInfo* ItemOf(int AColumn) noexcept;
  const TColInfo* ItemOf(int AColumn) const noexcept;
  // Puts AItem in place of the entry of its column, or adds it; returns the entry.
  TColInfo& Add(const TColInfo& AItem);
  void Delete(std::size_t AIndex);
  void Clear() noexcept { FItems.clear(); }
  void CopyFrom(const TColInfoList& AOther) { FItems = AOther.FItems; }

  // A COLINFO record read from a file becomes one entry per column from its first to its last
  // column, each with the record's width, XF and options; columns past the sheet's last one
  // (255) are left out. The record itself is not kept.
  void AddRecord(const TColInfoRecord& ARecord);

  // The COLINFO records that SaveToStream writes: one for each run of neighbouring equal
  // entries, the runs ending before column 256.
  std::int64_t TotalSize() const;
  void SaveToStream(biff::TRecordSink& AStream) const;
  // The highest outline level among the entries (the GUTS record's column level).
  int CalcGuts() const noexcept;

  // Columns from APos on move ACount columns right (negative: left, after the ones in the way
  // were deleted); entries moved past the sheet's last column are dropped.
  void InsertColumns(int APos, int ACount);
  // Removes the entries of the ACount columns from APos on; later columns move left.
  void DeleteColumns(int APos, int ACount);

 private:
  template <class TVisit>
  void ForEachRun(TVisit&& AVisit) const;

  std::vector<TColInfo> FItems;  // ordered by column
};

}  // namespace engine::records
