// TReferences: the workbook's table of sheet references. A 3-D reference in a formula holds an
// index into this table (the EXTERNSHEET entries); each entry names a SUPBOOK record (this
// workbook, another one, or add-in functions) and a range of its sheets. A workbook made from
// the empty template has no table; the first formula that names a sheet creates the
// self-reference SUPBOOK and an entry. Tables read from a file are kept and written back.
//
// The globals section drives it:
//   loading, in file order:  AddSupBook (SUPBOOK), AddExternName (EXTERNNAME),
//                            AddExternRef (EXTERNSHEET, which the caller then frees)
//   saving:                  TotalSize, then SaveToStream: every SUPBOOK with its EXTERNNAME
//                            records, then the EXTERNSHEET table (nothing without entries)
//   sheets inserted/deleted: InsertSheets, before the names are told
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/biff/record_stream.h"
#include "engine/formulas/formula_context.h"
#include "engine/formulas/reference_records.h"

namespace engine::formulas {

// One entry of the table.
struct TExternRef {
  std::uint16_t SupBookRecord = 0;  // index into the SUPBOOK records
  std::uint16_t FirstSheet = 0;     // 0-based; 0xFFFF a deleted sheet, 0xFFFE the workbook
  std::uint16_t LastSheet = 0;
  bool operator==(const TExternRef&) const = default;
};

class TReferences final : public ISheetReferences {
 public:
  static constexpr std::uint16_t kDeletedSheet = 0xFFFF;
  // The most entries the 16-bit count of the table can hold.
  static constexpr int kMaxEntries = 0xFFFF;

  // ---- loading ----
  void AddSupBook(std::unique_ptr<TSupBookRecord> ARecord);
  // Belongs to the SUPBOOK read last; before any SUPBOOK it raises "Error reading Excel
  // records. File invalid".
  void AddExternName(std::unique_ptr<TExternNameRecord> ARecord);
  // Appends the record's entries, read across its CONTINUE records; a count the records cannot
  // hold raises "Error reading Excel records. File invalid".
  void AddExternRef(const TExternSheetRecord& ARecord);

  // ---- saving ----
  std::int64_t TotalSize() const;
  void SaveToStream(biff::TRecordSink& AStream) const;
  // Forgets every record and entry.
  void Clear();

  // ---- formulas ----
  // The index of the entry for the sheets AFirstSheet..ALastSheet of this workbook, which has
  // ASheetCount sheets now; the self-reference SUPBOOK and the entry are created when needed.
  int AddSheet(int ASheetCount, int AFirstSheet, int ALastSheet);
  // The same for one sheet; the self-reference must exist (a sheet copy only asks for it when
  // a formula already refers to this workbook).
  int SetSheet(int ASheet) override;
  // The sheet of a self-reference entry for one sheet; -1 for a sheet range, a deleted sheet
  // or another workbook. An index beyond the table raises "The index \"%d\" of the property
  // \"Sheet Reference\" is not in the range 0-%d".
  int GetSheet(int ASheetRef) const override;
  // The entry as a formula shows it before "!": "Sheet1", "Sheet1:Sheet3",
  // "C:\Data\[Book.xls]Sheet1"; empty for a deleted sheet, a sheet beyond the workbook's
  // sheets or add-in functions.
  std::u16string GetSheetName(int ASheetRef, const ISheetNames& ASheets) const;
  // The name a ptgNameX designates: ANameIndex (1-based) among ANames when the entry refers
  // to this workbook, else among the EXTERNNAME records of the entry's SUPBOOK.
  std::u16string GetExternName(int ASheetRef, int ANameIndex, const IDefinedNames& ANames) const;

  // ---- sheets ----
  // Renumbers the entries of this workbook for ASheetCount sheets inserted before ABeforeSheet
  // (negative: deleted from ABeforeSheet on; references to them become 0xFFFF). A sheet number
  // above 65000 raises "Too many entries for this kind of record (%d out of a maximum of %d)"
  // and changes nothing.
  void InsertSheets(int ABeforeSheet, int ASheetCount);

  int LocalSupBook() const noexcept { return FLocalSupBook; }
  std::size_t SupBookCount() const noexcept { return FSupBooks.size(); }
  const TSupBookRecord& SupBook(std::size_t AIndex) const { return *FSupBooks.at(AIndex); }
  std::size_t ExternRefCount() const noexcept { return FExternRefs.size(); }
  const TExternRef& ExternRef(std::size_t AIndex) const { return FExternRefs.at(AIndex); }

 private:
  const TExternRef& Entry(int ASheetRef) const;
  bool IsLocal(const TExternRef& AEntry) const noexcept;
  int FindOrAdd(std::uint16_t AFirstSheet, std::uint16_t ALastSheet);

  std::vector<std::unique_ptr<TSupBookRecord>> FSupBooks;
  std::vector<TExternRef> FExternRefs;
  int FLocalSupBook = -1;  // index of the self-reference in FSupBooks
};

}  // namespace engine::formulas
