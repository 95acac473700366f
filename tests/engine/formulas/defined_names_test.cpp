// Defined names: the NAME record of the print titles, replacing a name, the rules for names,
// the COUNTRY record a built-in name removes, the range accessors and setters, finding names,
// and names following rows, columns and sheets.
#include <gtest/gtest.h>

#include "base/hex.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/defined_names.h"
#include "support/record_bytes.h"
#include "workbook_fixture.h"

namespace {

using engine::formulas::AddName;
using engine::formulas::GetName;
using engine::formulas::IsValidRangeName;
using engine::formulas::TNameRecord;
using engine::formulas::TNameRecordList;
using engine::formulas::TXlsNamedRange;
using formula_tests::TWorkbookFixture;
using testing_support::Hex;
using testing_support::RaisedMessage;
using testing_support::ReadAllRecords;
using testing_support::Written;

// Adds a global record list to the workbook fixture, because AddName edits it as well as the name
// list (see the COUNTRY test below).
struct TNamesFixture : TWorkbookFixture {
  using TWorkbookFixture::TWorkbookFixture;

  // Wraps the name, formula text, flags and sheet index into a TXlsNamedRange; sheet -1 makes a
  // global name. The returned pointer refers to a record held in Names, as the replacement test
  // shows with Names[0].
  TNameRecord* Add(const char* AName, const char* AFormula, int ASheet, std::uint32_t AFlags = 0) {
    return AddName(
        Names, GlobalRecords,
        TXlsNamedRange{base::Utf8ToUtf16(AName), base::Utf8ToUtf16(AFormula), AFlags, ASheet},
        Sheets, Context);
  }
  // Renders the name's tokens back to text with the fixture's Text, which writes references
  // qualified by their sheet, such as "='Sheet1'!...".
  std::string FormulaOf(const TNameRecord& AName) const { return Text(AName.Tokens()); }

  engine::biff::TBaseRecordList GlobalRecords;
};

// at(0) throws if the bytes held no record; ownership of the first record passes to the returned
// pointer.
std::unique_ptr<TNameRecord> ReadName(const std::string& AHex) {
  auto records = ReadAllRecords(Hex(AHex));
  return std::unique_ptr<TNameRecord>(dynamic_cast<TNameRecord*>(records.at(0).release()));
}

TEST(DefinedNames, PrintTitlesOfTheFirstSheet) {
  TNamesFixture workbook({u"Sheet1"});
  // "\x07" is one of the built-in names this file uses, here with the whole first row of sheet 0.
  TNameRecord* titles = workbook.Add("\x07", "=$A$1:$IV$1", 0);
  ASSERT_EQ(workbook.Names.Count(), 1);
  EXPECT_EQ(base::ToHex(Written(*titles)),
            "18 00 1B 00 20 00 00 01 0B 00 01 00 01 00 00 00 00 00 00 07 "
            "3B 00 00 00 00 00 00 00 00 FF 00");
  // TotalSize equals the 31 bytes written above: 20 on the first line of hex plus 11 on the
  // second.
  EXPECT_EQ(workbook.Names.TotalSize(), 31);
  EXPECT_EQ(titles->RangeSheet(), 0);
  EXPECT_EQ(titles->RefersToSheet(workbook.References), 0);
  EXPECT_EQ(workbook.FormulaOf(*titles), "='Sheet1'!$A$1:$IV$1");

  // The same name of the same sheet again replaces the first.
  TNameRecord* again = workbook.Add("\x07", "=$A$1:$IV$2", 0);
  ASSERT_EQ(workbook.Names.Count(), 1);
  EXPECT_EQ(workbook.Names[0], again);
  EXPECT_EQ(again->GetR2(), 1);
  EXPECT_EQ(workbook.Names.TotalSize(), 31);
}

TEST(DefinedNames, NamesThatMayAndMayNotBeDefined) {
  // The two lists set names side by side: "A1B" and "ABCD12" are accepted, while "A1" and "AB12"
  // are refused, as are "R", "r" and names with a space, colon, '@', '?', '!' or a control
  // character.
  const char* const valid[] = {"ABC1",
                               "Total_2",
                               "_x",
                               "r1c",
                               "\\path",
                               "Gr\xC3\xB6\xC3\x9F"
                               "e",
                               "\xC2\xB5m",
                               "A1B",
                               "ABCD12"};
  const char* const invalid[] = {"A1",  "AB12", "1st", "R",         "r",    "my name", "",
                                 "a:b", "x@y",  "?x",  "\xC2\xA0x", "sum!", "\x0E"};
  for (const char* name : valid) {
    // flags is reset for each name, and an accepted ordinary name leaves it at 0.
    std::uint32_t flags = 0;
    EXPECT_TRUE(IsValidRangeName(base::Utf8ToUtf16(name), flags)) << name;
    EXPECT_EQ(flags, 0u) << name;
  }
  for (const char* name : invalid) {
    std::uint32_t flags = 0;
    EXPECT_FALSE(IsValidRangeName(base::Utf8ToUtf16(name), flags)) << name;
  }
  // The single character "\x0D" is accepted and adds 0x0020 to the flags while keeping the 0x0001
  // already set, giving 0x0021.
  std::uint32_t flags = 0x0001;
  EXPECT_TRUE(IsValidRangeName(u"\x0D", flags));
  EXPECT_EQ(flags, 0x0021u);
  // The length limit falls between 254 characters, which are accepted, and 255, which are refused.
  EXPECT_FALSE(IsValidRangeName(std::u16string(255, u'x'), flags));
  EXPECT_TRUE(IsValidRangeName(std::u16string(254, u'x'), flags));

  TNamesFixture workbook;
  // An invalid name raises before anything is added to the list.
  EXPECT_EQ(RaisedMessage([&] { workbook.Add("my name", "=$A$1", 0); }),
            "Invalid named range: \"my name\"");
  EXPECT_EQ(workbook.Names.Count(), 0);
  // The default fixture accepts sheet indexes from -1 (global) to 2, so 3 is refused.
  EXPECT_EQ(RaisedMessage([&] { workbook.Add("Rate", "=$A$1", 3); }),
            "The index \"3\" of the property \"NameSheetIndex\" is not in the range -1-2");
}

TEST(DefinedNames, EachBuiltInNameRemovesTheLastCountryRecord) {
  TNamesFixture workbook;
  // The global list starts with two 0x8C records around a 0x9C record, followed by a 0xDD record.
  for (const char* hex : {"8C 00 04 00 01 00 01 00", "9C 00 02 00 0E 00", "8C 00 04 00 31 00 31 00",
                          "DD 00 02 00 00 00"})
    workbook.GlobalRecords.Add(std::move(ReadAllRecords(Hex(hex)).at(0)));
  // Takes the ids of the global records in their current order.
  auto ids = [&] {
    std::vector<std::uint16_t> result;
    for (std::size_t i = 0; i < workbook.GlobalRecords.Count(); ++i)
      result.push_back(workbook.GlobalRecords[i]->Id());
    return result;
  };
  // An ordinary name leaves the global records as they are.
  workbook.Add("Rate", "=$A$1", 0);
  EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0x8C, 0x9C, 0x8C, 0xDD}));
  // The first built-in name removes the last 0x8C record; the first 0x8C keeps its body "01 00 01
  // 00".
  workbook.Add("\x07", "=$1:$1", 0);
  EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0x8C, 0x9C, 0xDD}));
  EXPECT_EQ(base::ToHex(workbook.GlobalRecords[0]->Data()), "01 00 01 00");
  // The same built-in name on the same sheet replaces the existing name and leaves the global
  // records alone.
  workbook.Add("\x07", "=$1:$2", 0);  // a replacement removes nothing
  EXPECT_EQ(workbook.GlobalRecords.Count(), 3u);
  // The same built-in name on another sheet is a new name, so it removes the remaining 0x8C
  // record.
  workbook.Add("\x07", "=$1:$1", 1);
  EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0x9C, 0xDD}));
  // With no 0x8C record left, a further built-in name removes nothing. The two remaining 6-byte
  // records give the total of 12.
  workbook.Add("\x06", "=$A$1:$C$3", 1);
  EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0x9C, 0xDD}));
  EXPECT_EQ(workbook.GlobalRecords.TotalSize(), 12);
}

TEST(DefinedNames, RangeAccessorsAndSetters) {
  TNamesFixture workbook;
  // A global name that refers to Sheet2: RangeSheet is -1 and RefersToSheet is 1. $B$3 reads back
  // zero-based as rows 2..2 and columns 1..1.
  TNameRecord* cell = workbook.Add("Corner", "=Sheet2!$B$3", -1);
  EXPECT_EQ(cell->RangeSheet(), -1);
  EXPECT_EQ(base::ToHex(cell->Tokens()), "3A 00 00 02 00 01 00");
  EXPECT_EQ((std::vector<int>{cell->GetR1(), cell->GetR2(), cell->GetC1(), cell->GetC2()}),
            (std::vector<int>{2, 2, 1, 1}));
  EXPECT_EQ(cell->RefersToSheet(workbook.References), 1);

  // Setting a side turns the cell into an area, 4 bytes longer.
  const std::int64_t growth = cell->SetR2(9);
  EXPECT_EQ(growth, 4);
  workbook.Names.AdaptSize(growth);
  // The token is already an area, so the later setters return 0. C1 = 2 and C2 = 3 give columns
  // C:D, and R2 = 9 gives row 10.
  EXPECT_EQ(cell->SetC2(3), 0);
  EXPECT_EQ(cell->SetC1(2), 0);
  EXPECT_EQ(base::ToHex(cell->Tokens()), "3B 00 00 02 00 09 00 02 00 03 00");
  EXPECT_EQ(workbook.FormulaOf(*cell), "='Sheet2'!$C$3:$D$10");
  EXPECT_EQ(static_cast<std::int64_t>(Written(workbook.Names).size()), workbook.Names.TotalSize());

  // A formula with no reference reports -1 from its getters, and a setter changes no token and
  // returns 0.
  TNameRecord* other = workbook.Add("Other", "=1+2", -1);
  EXPECT_EQ(other->GetR1(), -1);
  EXPECT_EQ(other->GetC2(), -1);
  EXPECT_EQ(other->SetR1(4), 0);
  EXPECT_EQ(base::ToHex(other->Tokens()), "1E 01 00 1E 02 00 03");
  // Column indexes are checked against 0-255 before anything is changed.
  EXPECT_EQ(RaisedMessage([&] { (void)cell->SetC1(256); }),
            "The index \"256\" of the property \"Column\" is not in the range 0-255");

  // A name with an empty formula has no tokens.
  TNameRecord* empty = workbook.Add("Nothing", "  ", -1);
  EXPECT_TRUE(empty->Tokens().empty());
  EXPECT_EQ(empty->GetR1(), -1);
}

// The list ends as Names[0] "Rate" on sheet 0, Names[1] "rate" global, and Names[2] a "RATE" read
// from bytes.
TEST(DefinedNames, FindingANameIgnoresCaseAndTakesTheLast) {
  TNamesFixture workbook;
  workbook.Add("Rate", "=$A$1", 0);
  workbook.Add("rate", "=$A$2", -1);
  // Names read from a file may repeat; the last one counts.
  workbook.Names.Add(ReadName(
      "18 00 1A 00 00 00 00 04 07 00 00 00 01 00 00 00 00 00 00 52 41 54 45 3A 00 00 02 00 00 00"));
  // The lookup ignores case and, among matches on the same sheet, returns the last one added. A
  // lookup on sheet 1 finds neither the sheet-0 names nor the global one.
  EXPECT_EQ(GetName(workbook.Names, 0, u"RATE"), workbook.Names[2]);
  EXPECT_EQ(GetName(workbook.Names, -1, u"Rate"), workbook.Names[1]);
  EXPECT_EQ(GetName(workbook.Names, 1, u"Rate"), nullptr);
  EXPECT_EQ(GetName(workbook.Names, 0, u"Rates"), nullptr);
}

TEST(DefinedNames, FormulasFollowInsertedAndDeletedRows) {
  TNamesFixture workbook;
  workbook.Add("Block", "=$A$5:$B$6", 0);
  workbook.Add("Elsewhere", "=$A$5", 1);
  const engine::formulas::TTokenSheets sheet0{0, 0, &workbook.References, nullptr};
  // Inserting 2 rows at index 4 (row 5) moves the Sheet1 block from 5:6 to 7:8; the name on Sheet2
  // keeps $A$5.
  workbook.Names.ArrangeInsertRowsAndCols(4, 2, 0, 0, sheet0);
  EXPECT_EQ(workbook.FormulaOf(*workbook.Names[0]), "='Sheet1'!$A$7:$B$8");
  EXPECT_EQ(workbook.FormulaOf(*workbook.Names[1]), "='Sheet2'!$A$5");
  // Deleting 2 rows at index 6 removes rows 7 and 8, the whole block, so the reference becomes
  // #REF!.
  workbook.Names.ArrangeInsertRowsAndCols(6, -2, 0, 0, sheet0);
  EXPECT_EQ(workbook.FormulaOf(*workbook.Names[0]), "=#REF!");

  // This record holds token 0x18, which the row shift cannot handle, so the shift raises an error
  // that names the name.
  workbook.Names.Add(
      ReadName("18 00 13 00 00 00 00 03 01 00 00 00 00 00 00 00 00 00 00 42 61 64 18"));
  EXPECT_EQ(RaisedMessage([&] { workbook.Names.ArrangeInsertRowsAndCols(0, 1, 0, 0, sheet0); }),
            "Error in Worksheet name: \"Bad\". Token Id: 0x18");
}

// Holds a name, the sheet it belongs to (-1 when global) and the sheet it refers to; the defaulted
// == lets whole vectors be compared.
struct TNameSummary {
  std::string Name;
  int Sheet;
  int RefersTo;
  bool operator==(const TNameSummary&) const = default;
};

std::vector<TNameSummary> Summary(const TNamesFixture& AWorkbook) {
  std::vector<TNameSummary> names;
  for (int i = 0; i < AWorkbook.Names.Count(); ++i) {
    const TNameRecord& name = *AWorkbook.Names[static_cast<std::size_t>(i)];
    names.push_back({base::Utf16ToUtf8(name.Name()), name.RangeSheet(),
                     name.RefersToSheet(AWorkbook.References)});
  }
  return names;
}

TEST(DefinedNames, NamesFollowInsertedCopiedAndDeletedSheets) {
  // Adds two global names, one name on sheet 1 and a built-in name on sheet 2.
  auto make = [](TNamesFixture& AWorkbook) {
    AWorkbook.Add("Total", "=Sheet2!$A$1", -1);
    AWorkbook.Add("Rate", "=$B$2", 1);
    AWorkbook.Add("\x07", "=$1:$1", 2);
    AWorkbook.Add("Other", "=Sheet1!$A$1", -1);
  };
  {
    // A copy of Sheet2 inserted before Sheet1: the names of Sheet2, and the global name on it,
    // get copies that refer to the new sheet.
    TNamesFixture workbook;
    make(workbook);
    // The sheet references are shifted first, and the names then read them through the pointer
    // passed below.
    workbook.References.InsertSheets(0, 1);
    workbook.Names.InsertSheets(1, 0, 1, &workbook.References);
    // Sheet indexes move up by one. The name on Sheet2 and the global "Total" that refers to
    // Sheet2 each get a copy on new sheet 0; "Other" now refers to Sheet1 at index 1.
    EXPECT_EQ(Summary(workbook), (std::vector<TNameSummary>{{"Total", -1, 2},
                                                            {"Rate", 2, 2},
                                                            {"\x07", 3, 3},
                                                            {"Other", -1, 1},
                                                            {"Total", 0, 0},
                                                            {"Rate", 0, 0}}));
    // The copies added to the list are counted in TotalSize, which still matches the bytes
    // written.
    EXPECT_EQ(workbook.Names.TotalSize(),
              static_cast<std::int64_t>(Written(workbook.Names).size()));
  }
  {
    // Two blank sheets after Sheet3 change nothing; deleting Sheet2 drops its name.
    TNamesFixture workbook;
    make(workbook);
    // Blank sheets inserted at index 3 come after every sheet the names use, so the count stays 4.
    workbook.Names.InsertSheets(-1, 3, 2, &workbook.References);
    EXPECT_EQ(workbook.Names.Count(), 4);
    workbook.References.InsertSheets(1, -1);
    workbook.Names.DeleteSheets(1, 1);
    // After Sheet2 is deleted, "Rate" is gone, the built-in name moves from 2 to 1, "Total" refers
    // to -1 and "Other" still refers to 0.
    EXPECT_EQ(Summary(workbook),
              (std::vector<TNameSummary>{{"Total", -1, -1}, {"\x07", 1, 1}, {"Other", -1, 0}}));
  }
}

// Each body is cut short in a different place, and each raises the same read error.
TEST(DefinedNames, MalformedNameRecordsAreRefused) {
  const char* const cases[] = {
      "18 00 0E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",        // no option byte
      "18 00 10 00 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 41",  // a name past the end
      "18 00 10 00 00 00 00 01 05 00 00 00 00 00 00 00 00 00 00 41",  // tokens past the end
      "18 00 10 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 01 41",  // a wide name cut short
  };
  for (const char* c : cases)
    EXPECT_EQ(RaisedMessage([&] { ReadName(c); }), "Error reading Excel records. File invalid")
        << c;
}

}  // namespace
