// Adding and finding defined names over the globals' name list, and the rules for their names.
// The workbook globals forward their AddName, GetName, IsValidRangeName and CheckInternalNames
// to these, handing over the name list and the list of their other records (where COUNTRY is).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/biff/record_lists.h"
#include "engine/formulas/formula_context.h"
#include "engine/formulas/name_records.h"
#include "engine/formulas/named_range.h"

namespace engine::formulas {

// Whether AName may be a defined name: not empty, at most 254 characters, not "R" or "r", no
// space, punctuation other than "?", "\", "^", "_", "`" and "|", no character from U+007F to
// U+00BF but the micro sign, starting at "A" or above, and not a cell reference of one or two
// letters and digits ("A1", "AB12"). A single character code of 13 or less is a built-in name:
// valid, and 0x0020 is added to AOptionFlags.
bool IsValidRangeName(std::u16string_view AName, std::uint32_t& AOptionFlags);

// The last name of ASheet (-1: a global name) whose text equals AName regardless of case; none
// when there is none.
TNameRecord* GetName(const TNameRecordList& ANames, int ASheet, std::u16string_view AName);

// Adds the name ARange describes (NameSheetIndex 0-based, -1 for a global name), encoding its
// formula for the sheets of ASheets through ACellList. A name of the same sheet and text
// (regardless of case) is replaced in place; otherwise an invalid name raises "Invalid named
// range: \"%s\"", and a built-in name removes the last COUNTRY record of AGlobalRecords.
// Returns the record, which the list owns.
TNameRecord* AddName(TNameRecordList& ANames, biff::TBaseRecordList& AGlobalRecords,
                     const TXlsNamedRange& ARange, const ISheetNames& ASheets,
                     IFormulaContext& ACellList);

// For a built-in name (AOptionFlags with 0x0020) the last COUNTRY record of AGlobalRecords goes.
void CheckInternalNames(std::uint32_t AOptionFlags, biff::TBaseRecordList& AGlobalRecords);
// Deletes the last COUNTRY record (0x008C) of AGlobalRecords, if any.
void DeleteCountry(biff::TBaseRecordList& AGlobalRecords);

}  // namespace engine::formulas
