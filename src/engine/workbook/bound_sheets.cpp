/*
 * Keeps the sheet directory and the name list in step: each add, insert, delete and rename changes
 * both. The name list is searched by binary search over full names, ordered shorter-first. A new
 * name is its root plus the lowest free number. A rename first goes through MakeValidSheetName and
 * then through the name list's clash check.
 */
#include "engine/workbook/bound_sheets.h"

#include <algorithm>

#include "base/exception.h"

namespace engine::workbook {

namespace {

constexpr std::size_t kMaxSheetNameLength = 31;

// Shorter names first, then by 16-bit code units.
int CompareNames(std::u16string_view A, std::u16string_view B) noexcept {
  // Length decides first, so "Sheet9" sorts before "Sheet10". Only names of equal length are
  // compared by code units.
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  return A.compare(B) < 0 ? -1 : A == B ? 0 : 1;
}

}  // namespace

void TBoundSheetRecordList::SetSheetName(std::size_t AIndex, std::u16string_view AName) {
  TBoundSheetRecord& record = *(*this)[AIndex];
  const std::int64_t before = record.TotalSize();
  record.SetSheetName(AName);
  AdaptSize(record.TotalSize() - before);
}

std::u16string TSheetNameList::TWideContainer::FullName() const {
  // Number 0 means no suffix: (Sheet, 0) is "Sheet" and (Sheet, 2) is "Sheet2".
  if (n == 0) return S;
  std::u16string name = S;
  // The decimal digits are ASCII, so each one widens to a single 16-bit unit.
  for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
  return name;
}

std::u16string TSheetNameList::MakeValidSheetName(std::u16string_view AName) {
  // Truncation comes before the replacements, and each replacement is one unit for one unit, so
  // the result has at most 31 units.
  std::u16string name(AName.substr(0, kMaxSheetNameLength));
  for (char16_t& c : name) {
    switch (c) {
      case u'/':
      case u'\\':
      case u'?':
      case u'[':
      case u']':
      case u'*':
        c = u'_';
        break;
      case u':':
        c = u'.';
        break;
      default:
        break;
    }
  }
  return name;
}

bool TSheetNameList::FindFullString(std::u16string_view AName, std::size_t& AIndex) const {
  std::size_t low = 0;
  std::size_t high = FNames.size();
  // Lower-bound search: low ends at the first entry not less than AName, which is the match when
  // there is one and otherwise the insertion point that keeps the order.
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (CompareNames(FNames[middle].FullName(), AName) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  AIndex = low;
  return low < FNames.size() && FNames[low].FullName() == AName;
}

bool TSheetNameList::FindRootString(std::u16string_view AName, std::size_t& AIndex) const {
  // Names with one root are in the order of their numbers, but other roots stand between them;
  // the first one is the one with the lowest number.
  for (std::size_t i = 0; i < FNames.size(); ++i) {
    if (FNames[i].S == AName) {
      AIndex = i;
      return true;
    }
  }
  // With no match, the full-name search only supplies the position for (AName, 0), and its result
  // is discarded.
  FindFullString(AName, AIndex);
  return false;
}

void TSheetNameList::Add(std::u16string_view AName) {
  std::size_t index = 0;
  if (FindFullString(AName, index)) base::Raise(base::TMessage::SheetNameExists, {AName});
  FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(index),
                TWideContainer{std::u16string(AName), 0});
}

std::u16string TSheetNameList::AddUniqueName(std::u16string_view ARoot) {
  std::size_t index = 0;
  if (!FindRootString(ARoot, index)) {
    FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(index),
                  TWideContainer{std::u16string(ARoot), 0});
    return std::u16string(ARoot);
  }
  // Counting starts one above the first matching entry's number. With "Sheet" and "Sheet1"
  // present, the entry starts at 1, "Sheet1" is taken, and 2 gives "Sheet2". The last
  // FindFullString call leaves index at that name's slot.
  TWideContainer entry{std::u16string(ARoot), FNames[index].n + 1};
  while (FindFullString(entry.FullName(), index)) ++entry.n;
  FNames.insert(FNames.begin() + static_cast<std::ptrdiff_t>(index), entry);
  return entry.FullName();
}

void TSheetNameList::DeleteSheet(std::u16string_view ASheetName) {
  std::size_t index = 0;
  // An unknown name is ignored.
  if (FindFullString(ASheetName, index))
    FNames.erase(FNames.begin() + static_cast<std::ptrdiff_t>(index));
}

void TSheetNameList::Rename(std::u16string_view AOldName, std::u16string_view ANewName) {
  // The early return keeps a rename to the same name from failing the in-use check below.
  if (AOldName == ANewName) return;
  std::size_t index = 0;
  // The clash check comes before DeleteSheet, so a refused rename leaves the old name in the list.
  if (FindFullString(ANewName, index)) base::Raise(base::TMessage::SheetNameExists, {ANewName});
  DeleteSheet(AOldName);
  // The new entry is stored as (ANewName, 0) with the whole name as its root, whatever root and
  // number the old entry had.
  Add(ANewName);
}

std::u16string TBoundSheetList::SheetName(int ASheet) const {
  // Out-of-range indexes, negative ones included, give an empty name instead of raising.
  if (ASheet < 0 || ASheet >= SheetCount()) return {};
  return FBoundSheets.SheetName(static_cast<std::size_t>(ASheet));
}

void TBoundSheetList::Add(std::unique_ptr<TBoundSheetRecord> ARecord) {
  // The name goes in first, so a duplicate raises before the record is stored and both lists stay
  // unchanged.
  FSheetNames.Add(ARecord->SheetName());
  FBoundSheets.Add(std::move(ARecord));
}

std::u16string TBoundSheetList::InsertSheet(std::size_t ABeforeSheet, std::uint16_t AOptionFlags,
                                            std::u16string_view ASheetName) {
  std::u16string name = FSheetNames.AddUniqueName(ASheetName);
  // If creating or inserting the record throws, the name reserved above is removed again so the
  // two lists stay in step.
  try {
    FBoundSheets.Insert(ABeforeSheet, TBoundSheetRecord::CreateNew(AOptionFlags, name));
  } catch (...) {
    FSheetNames.DeleteSheet(name);
    throw;
  }
  return name;
}

void TBoundSheetList::DeleteSheet(std::size_t ASheetIndex) {
  // The name is read from the record before that record is deleted.
  FSheetNames.DeleteSheet(FBoundSheets.SheetName(ASheetIndex));
  FBoundSheets.Delete(ASheetIndex);
}

void TBoundSheetList::RenameSheet(std::size_t AIndex, std::u16string_view AName) {
  const std::u16string name = TSheetNameList::MakeValidSheetName(AName);
  const std::u16string old = FBoundSheets.SheetName(AIndex);
  // The name list is renamed first, so a clash raises before the record changes.
  FSheetNames.Rename(old, name);
  FBoundSheets.SetSheetName(AIndex, name);
}

void TBoundSheetList::Clear() {
  FSheetNames.Clear();
  FBoundSheets.Clear();
}

std::int64_t TBoundSheetList::TotalRangeSize(std::size_t ASheetIndex) const {
  return FBoundSheets[ASheetIndex]->TotalSize();
}

void TBoundSheetList::SaveRangeToStream(biff::TRecordSink& AStream, std::size_t ASheetIndex) {
  biff::SaveRecordChecked(*FBoundSheets[ASheetIndex], AStream);
}

}  // namespace engine::workbook
