// The row settings of a worksheet (ROW records, kept in a list indexed by row) and the
// DIMENSIONS record that states a sheet's used range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/biff/record_lists.h"
#include "engine/biff/row_col_record.h"

namespace engine::records {

// The cell format of rows, columns and cells that were given none.
inline constexpr std::uint16_t kDefaultXF = 15;
// The height of a row the engine creates, in twips.
inline constexpr std::uint16_t kStandardRowHeight = 255;

// ROW (0x0208): the settings of one row and the columns its cells span.
//   off  size  field
//   0    2     row
//   2    2     MinCol  first column with a cell
//   4    2     MaxCol  last column with a cell + 1
//   6    2     height in twips
//   8    2     reserved; cleared when a sheet loads the record
//   10   2     reserved
//   12   1     bits 0..2 outline level, bit 4 collapsed (carried), bit 5 hidden, bit 6 height
//              set by hand, bit 7 the row has a format
//   13   1     bit 0 always 1 in rows the engine creates; other bits carried
//   14   2     row format XF (low 12 bits), meaningful when bit 7 of byte 12 is set
// A row counts as modified when byte 12 is not 0 or byte 13 is not 1: a row without cells is
// then still worth keeping.
class TRowRecord final : public biff::TConcreteRecord<TRowRecord, biff::TBaseRowColRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 16;
  // Row ARow, columns 0 and 0, height 255, no options, byte 13 = 1, XF 15.
  static std::unique_ptr<TRowRecord> CreateStandard(std::uint16_t ARow);

  std::uint16_t MinCol() const { return GetWord(2); }
  void SetMinCol(std::uint16_t AValue) { SetWord(2, AValue); }
  std::uint16_t MaxCol() const { return GetWord(4); }
  void SetMaxCol(std::uint16_t AValue) { SetWord(4, AValue); }
  std::uint16_t Height() const { return GetWord(6); }
  // Stores the height and marks it as set by hand.
  void SetHeight(std::uint16_t AValue);

  bool IsModified() const { return GetByte(12) != 0 || GetByte(13) != 1; }
  bool IsFormatted() const { return GetByte(12) & kFormatted; }
  // The row format, or 15 without one.
  std::uint16_t GetXF() const;
  void SetXF(std::uint16_t AValue);
  bool IsHidden() const { return GetByte(12) & kHidden; }
  void SetHidden(bool AValue) { SetOption(kHidden, AValue); }
  bool IsAutoHeight() const { return !(GetByte(12) & kHandSetHeight); }
  void SetAutoHeight(bool AValue) { SetOption(kHandSetHeight, !AValue); }
  int OutlineLevel() const { return GetByte(12) & kOutlineLevel; }
  // Keeps the low 3 bits of ALevel.
  void SetOutlineLevel(int ALevel);

 private:
  static constexpr std::uint8_t kOutlineLevel = 0x07;
  static constexpr std::uint8_t kHidden = 0x20;
  static constexpr std::uint8_t kHandSetHeight = 0x40;
  static constexpr std::uint8_t kFormatted = 0x80;
  void SetOption(std::uint8_t AMask, bool AValue);
};

// What a DIMENSIONS record says: the used rows and columns, each end exclusive.
struct TDimensionsRec {
  std::uint32_t FirstRow = 0;
  std::uint32_t LastRow = 0;  // last row + 1
  std::uint16_t FirstCol = 0;
  std::uint16_t LastCol = 0;  // last column + 1
  std::uint16_t Extra = 0;    // reserved
  bool operator==(const TDimensionsRec&) const = default;
};

// DIMENSIONS (0x0200): the used range of a worksheet, computed anew at every save.
//   off  size  field
//   0    4     first row
//   4    4     last row + 1
//   8    2     first column
//   10   2     last column + 1
//   12   2     reserved, 0
class TDimensionsRecord final : public biff::TConcreteRecord<TDimensionsRecord> {
 public:
  using TConcreteRecord::TConcreteRecord;
  static constexpr std::uint16_t kDataSize = 14;
  static std::unique_ptr<TDimensionsRecord> CreateFromData(const TDimensionsRec& AValue);
  // Raises "Error reading Excel records. File invalid" for a body too short to hold them.
  TDimensionsRec Dimensions() const;
};

// The ROW records of a worksheet indexed by row; an entry is a ROW record or empty. The list is
// as long as the highest row with an entry, plus one.
class TRowRecordList final : public biff::TRecordList<TRowRecord> {
 public:
  bool HasRow(std::size_t ARow) const { return ARow < Count() && (*this)[ARow]; }
  // The ROW record of a row that has one; raises "Missing ROW Record for row %d" otherwise.
  TRowRecord& Row(std::size_t ARow) const;

  // A ROW record read from a file goes to its row, extending the list with empty entries;
  // raises "Record with ID 0x208 is invalid" for a body that is not 16 bytes and "Duplicated
  // ROW record" for a row that has one already. Clears the reserved word at offset 8.
  void AddRecord(std::unique_ptr<TRowRecord> ARecord);
  // The row's ROW record, a standard one made when it has none.
  TRowRecord& AddRow(std::size_t ARow);
  // Empties the row's entry.
  void DeleteRow(std::size_t ARow);
  // Shortens or lengthens the list to ACount entries; new ones are empty.
  void Resize(std::size_t ACount);
  // Moves the rows from APos on ACount rows down (their records follow); rows pushed past the
  // last row of a sheet leave the list.
  void InsertRows(std::size_t APos, std::size_t ACount);
  // Removes the ACount rows from APos on; the rows after them move up.
  void DeleteRows(std::size_t APos, std::size_t ACount);

  // The height of a row with a ROW record, else ADefault.
  int RowHeight(std::size_t ARow, int ADefault) const;
  // Makes sure of a ROW record and gives it the height (low 16 bits), set by hand.
  void SetRowHeight(std::size_t ARow, int AHeight);
  // Sets or clears "height set by hand" of an existing ROW record; nothing without one.
  void AutoRowHeight(std::size_t ARow, bool AValue);
  // True for a row without ROW record.
  bool IsAutoRowHeight(std::size_t ARow) const;
  // The highest outline level among the ROW records (the GUTS record's row level).
  int CalcGuts() const;
};

}  // namespace engine::records
