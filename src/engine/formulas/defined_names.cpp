/*
 * Checks and stores workbook defined names. IsValidRangeName applies the character and shape rules
 * and flags single-character built-in names. AddName runs that check, then either replaces a name
 * of the same sheet and text in place or appends a new record. When the new record is a built-in
 * name, AddName also drops the COUNTRY record through CheckInternalNames and DeleteCountry.
 * GetName looks a name up by sheet and upper-cased text.
 */
#include "engine/formulas/defined_names.h"

#include <algorithm>

#include "base/exception.h"
#include "engine/formulas/identifier_chars.h"

namespace engine::formulas {

namespace {

constexpr std::uint16_t kCountryId = 0x008C;
constexpr std::size_t kMaxNameLength = 254;

// Every code up to 0x002F is refused before the switch is reached. The switch then refuses some of
// the symbols between "9" and "~"; the others in that span ("?", "\", "^", "_", "`" and "|") stay
// allowed.
bool IsForbidden(char16_t AChar) noexcept {
  if (AChar <= 0x002F) return true;  // controls, space and "!" to "/"
  if (AChar >= 0x007F && AChar <= 0x00BF) return AChar != 0x00B5;
  switch (AChar) {
    case u':':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'@':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'~':
      return true;
    default:
      return false;
  }
}

bool IsAsciiLetter(char16_t AChar) noexcept {
  return (AChar >= u'A' && AChar <= u'Z') || (AChar >= u'a' && AChar <= u'z');
}

bool IsDigit(char16_t AChar) noexcept {
  return AChar >= u'0' && AChar <= u'9';
}

// One or two ASCII letters followed by at least one digit and nothing else.
bool LooksLikeCell(std::u16string_view AName) {
  std::size_t letters = 0;
  while (letters < AName.size() && IsAsciiLetter(AName[letters])) ++letters;
  // Examples: "AB12" has two letters followed by digits and so looks like a cell. "A" (letters
  // equal the size), "ABC1" (three letters) and "1A" (no letter) do not; "A1B" fails the digit
  // test.
  if (letters == 0 || letters > 2 || letters == AName.size()) return false;
  return std::all_of(AName.begin() + static_cast<std::ptrdiff_t>(letters), AName.end(), IsDigit);
}

}  // namespace

bool IsValidRangeName(std::u16string_view AName, std::uint32_t& AOptionFlags) {
  if (AName.empty() || AName.size() > kMaxNameLength || AName == u"R" || AName == u"r")
    return false;
  // This runs before the forbidden-character test, because every code of 13 or less is also
  // forbidden. A one-character name with such a code therefore passes only as a built-in name.
  if (AName.size() == 1 && AName[0] <= 13) {
    AOptionFlags |= TNameRecord::kBuiltIn;
    return true;
  }
  if (std::any_of(AName.begin(), AName.end(), IsForbidden)) return false;
  // Besides digits, the only allowed first character this rejects is "?", the one allowed
  // character below "A".
  if (AName[0] < u'A') return false;
  return !LooksLikeCell(AName);
}

TNameRecord* GetName(const TNameRecordList& ANames, int ASheet, std::u16string_view AName) {
  const std::u16string wanted = UpperCaseName(AName);
  // The walk goes from the end, so the last of any duplicates wins. The stored name is upper-cased
  // for each comparison.
  for (std::size_t i = ANames.TRecordList::Count(); i-- > 0;) {
    TNameRecord* name = ANames[i];
    if (name->RangeSheet() == ASheet && UpperCaseName(name->Name()) == wanted) return name;
  }
  return nullptr;
}

TNameRecord* AddName(TNameRecordList& ANames, biff::TBaseRecordList& AGlobalRecords,
                     const TXlsNamedRange& ARange, const ISheetNames& ASheets,
                     IFormulaContext& ACellList) {
  TXlsNamedRange range = ARange;
  // Validity is worked out before the search but enforced only for a new record, so an existing
  // name is replaced even when the text fails the rules. The call may also set the built-in flag
  // in the copy's OptionFlags, which CreateFromData then sees.
  const bool valid = IsValidRangeName(range.Name, range.OptionFlags);
  // Any negative sheet index means a global name, which is matched against RangeSheet -1.
  const int sheet = range.NameSheetIndex < 0 ? -1 : range.NameSheetIndex;
  const std::u16string wanted = UpperCaseName(range.Name);
  for (std::size_t i = 0; i < ANames.TRecordList::Count(); ++i) {
    const TNameRecord& existing = *ANames[i];
    if (existing.RangeSheet() != sheet || UpperCaseName(existing.Name()) != wanted) continue;
    auto record = TNameRecord::CreateFromData(range, ASheets, ACellList);
    TNameRecord* added = record.get();
    // The pointer is taken before ownership moves into the list. Replacing does not run
    // CheckInternalNames, so COUNTRY stays when a built-in name is replaced.
    ANames.Replace(i, std::move(record));
    return added;
  }
  if (!valid) base::Raise(base::TMessage::InvalidNamedRange, {std::u16string_view(range.Name)});
  auto record = TNameRecord::CreateFromData(range, ASheets, ACellList);
  TNameRecord* added = record.get();
  ANames.Add(std::move(record));
  // This runs only after the record is added, so if CreateFromData raises, COUNTRY stays in place.
  CheckInternalNames(range.OptionFlags, AGlobalRecords);
  return added;
}

void CheckInternalNames(std::uint32_t AOptionFlags, biff::TBaseRecordList& AGlobalRecords) {
  if ((AOptionFlags & TNameRecord::kBuiltIn) != 0) DeleteCountry(AGlobalRecords);
}

void DeleteCountry(biff::TBaseRecordList& AGlobalRecords) {
  // Null entries are skipped. Only the last COUNTRY record goes, and finding none is not an error.
  for (std::size_t i = AGlobalRecords.Count(); i-- > 0;) {
    if (AGlobalRecords[i] && AGlobalRecords[i]->Id() == kCountryId) {
      AGlobalRecords.Delete(i);
      return;
    }
  }
}

}  // namespace engine::formulas
