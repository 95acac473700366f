// The sheet directory of a workbook: one BOUNDSHEET record per sheet, in sheet order, and the
// list of the sheet names in use, kept in step with it. New sheets get names unique in the
// directory; renaming cleans the name and refuses one in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/biff/record_lists.h"
#include "engine/formulas/formula_context.h"
#include "engine/workbook/section_records.h"

namespace engine::workbook {

class TBoundSheetRecordList : public biff::TRecordList<TBoundSheetRecord> {
 public:
  const std::u16string& SheetName(std::size_t AIndex) const { return (*this)[AIndex]->SheetName(); }
  // Renames the record and adapts the list's size to the record's new size.
  void SetSheetName(std::size_t AIndex, std::u16string_view AName);
  TXlsSheetVisible SheetVisible(std::size_t AIndex) const {
    return (*this)[AIndex]->SheetVisible();
  }
  void SetSheetVisible(std::size_t AIndex, TXlsSheetVisible AValue) {
    (*this)[AIndex]->SetSheetVisible(AValue);
  }
};

// The sheet names in use. A name is kept as a root and a number (0 for none): "Sheet2" made
// by AddUniqueName(u"Sheet") is (Sheet, 2). Entries are ordered by full name, shorter names
// first and equal lengths by 16-bit code units; names are compared case-sensitively.
class TSheetNameList {
 public:
  struct TWideContainer {
    std::u16string S;
    int n = 0;
    std::u16string FullName() const;
  };

  std::size_t Count() const noexcept { return FNames.size(); }
  const TWideContainer& operator[](std::size_t AIndex) const { return FNames.at(AIndex); }

  // Keeps the first 31 characters, "/", "\", "?", "[", "]" and "*" become "_", ":" becomes ".".
  static std::u16string MakeValidSheetName(std::u16string_view AName);

  // Adds a name read with a directory record; a name in use raises "Sheet name already
  // exists: %s".
  void Add(std::u16string_view AName);
  // ARoot when no name has ARoot as its root; else ARoot followed by the lowest number, from
  // one above that of the first such name, that makes an unused name. The name is added.
  std::u16string AddUniqueName(std::u16string_view ARoot);
  void DeleteSheet(std::u16string_view ASheetName);
  // An equal name changes nothing; a new name in use raises "Sheet name already exists: %s".
  void Rename(std::u16string_view AOldName, std::u16string_view ANewName);
  void Clear() noexcept { FNames.clear(); }

  // The first entry whose root is AName; AIndex is that entry or, when none, the position
  // where (AName, 0) goes.
  bool FindRootString(std::u16string_view AName, std::size_t& AIndex) const;
  // The entry whose full name is AName; AIndex is that entry or the position where it goes.
  bool FindFullString(std::u16string_view AName, std::size_t& AIndex) const;

 private:
  std::vector<TWideContainer> FNames;
};

class TBoundSheetList final : public formulas::ISheetNames {
 public:
  TBoundSheetRecordList& BoundSheets() noexcept { return FBoundSheets; }
  const TBoundSheetRecordList& BoundSheets() const noexcept { return FBoundSheets; }
  const TSheetNameList& SheetNames() const noexcept { return FSheetNames; }
  std::size_t Count() const noexcept { return FBoundSheets.Count(); }
  // The directory as formulas and names see it.
  int SheetCount() const override { return static_cast<int>(Count()); }
  std::u16string SheetName(int ASheet) const override;

  // A directory record read from a file: its name must not be in use.
  void Add(std::unique_ptr<TBoundSheetRecord> ARecord);
  // A new directory record at ABeforeSheet, named uniquely from ASheetName; returns the name.
  std::u16string InsertSheet(std::size_t ABeforeSheet, std::uint16_t AOptionFlags,
                             std::u16string_view ASheetName);
  void DeleteSheet(std::size_t ASheetIndex);
  // Renames sheet AIndex to the valid form of AName.
  void RenameSheet(std::size_t AIndex, std::u16string_view AName);
  void Clear();

  std::int64_t TotalSize() const { return FBoundSheets.TotalSize(); }
  std::int64_t TotalRangeSize(std::size_t ASheetIndex) const;
  void SaveToStream(biff::TRecordSink& AStream) { FBoundSheets.SaveToStream(AStream); }
  void SaveRangeToStream(biff::TRecordSink& AStream, std::size_t ASheetIndex);

 private:
  TSheetNameList FSheetNames;
  TBoundSheetRecordList FBoundSheets;
};

}  // namespace engine::workbook
