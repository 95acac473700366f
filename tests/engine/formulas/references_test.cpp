// The sheet reference table: the self-reference and entries the first 3-D references create,
// the EXTERNSHEET records it writes (split into CONTINUE records), loading SUPBOOK, EXTERNNAME
// and EXTERNSHEET records in file order, the texts of entries and sheet renumbering.
#include <gtest/gtest.h>

#include "base/hex.h"
#include "base/little_endian.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_records.h"
#include "support/record_bytes.h"
#include "workbook_fixture.h"

namespace {

namespace rid = engine::biff::rid;
using engine::formulas::TExternNameRecord;
using engine::formulas::TExternRef;
using engine::formulas::TExternSheetRecord;
using engine::formulas::TFormulaRecord;
using engine::formulas::TReferences;
using engine::formulas::TSupBookRecord;
using formula_tests::TWorkbookFixture;
using testing_support::Hex;
using testing_support::RaisedMessage;
using testing_support::ReadAllRecords;

// A record: id, size and the body given in hex.
std::string Record(std::uint16_t AId, const std::string& ABody) {
  // The body is converted to bytes only to measure it; the id and size are stored little-endian
  // and returned as hex, so a four-byte body such as "03 00 01 04" gets "04 00" as its size.
  const auto body = Hex(ABody);
  std::uint8_t header[4];
  base::StoreLE16(header, AId);
  base::StoreLE16(header + 2, static_cast<std::uint16_t>(body.size()));
  // The trailing space lets records be appended one after another and still read as one hex
  // string.
  return base::ToHex(header) + " " + ABody + " ";
}

// Loads the records as the globals do: SUPBOOK and EXTERNNAME kept, EXTERNSHEET read.
void Load(TReferences& AReferences, const std::vector<std::uint8_t>& ABytes) {
  // Records are handed over in file order, and that order matters: an EXTERNNAME read before any
  // SUPBOOK is refused. SUPBOOK and EXTERNNAME records are released to the table. Any other record
  // must be EXTERNSHEET, because the cast to a reference throws otherwise.
  for (auto& record : ReadAllRecords(ABytes)) {
    if (dynamic_cast<TSupBookRecord*>(record.get()))
      AReferences.AddSupBook(
          std::unique_ptr<TSupBookRecord>(static_cast<TSupBookRecord*>(record.release())));
    else if (dynamic_cast<TExternNameRecord*>(record.get()))
      AReferences.AddExternName(
          std::unique_ptr<TExternNameRecord>(static_cast<TExternNameRecord*>(record.release())));
    else
      AReferences.AddExternRef(dynamic_cast<TExternSheetRecord&>(*record));
  }
}

// Every write is also checked against TotalSize, so a mismatch between the reported and the
// written size fails the test that called it.
std::vector<std::uint8_t> Written(const TReferences& AReferences) {
  engine::biff::TMemoryRecordSink sink;
  AReferences.SaveToStream(sink);
  EXPECT_EQ(static_cast<std::int64_t>(sink.Bytes().size()), AReferences.TotalSize());
  return sink.Bytes();
}

// The entries are copied by index so that whole tables can be compared as vectors.
std::vector<TExternRef> Entries(const TReferences& AReferences) {
  std::vector<TExternRef> entries;
  for (std::size_t i = 0; i < AReferences.ExternRefCount(); ++i)
    entries.push_back(AReferences.ExternRef(i));
  return entries;
}

// Encoding registers each sheet reference of the text in AWorkbook.References as it goes, so the
// table grows as a side effect of the call.
std::string TokensOf(TWorkbookFixture& AWorkbook, const char* AText) {
  auto record = TFormulaRecord::CreateFromFormula(base::Utf8ToUtf16(AText), AWorkbook.Context,
                                                  &AWorkbook.References, 0, 0, 15, {}, false);
  return base::ToHex(record->Tokens());
}

TEST(References, FirstThreeDReferenceAddsTheSelfReferenceAndLaterOnesReuseIt) {
  TWorkbookFixture workbook({u"Sheet1"});
  EXPECT_EQ(TokensOf(workbook, "=A1+1"), "44 00 00 00 C0 1E 01 00 03");
  EXPECT_TRUE(Written(workbook.References).empty());  // no 3-D reference, no table

  // The sheet name is matched without regard to case, so both references get the same entry bytes
  // after the 5A token.
  EXPECT_EQ(TokensOf(workbook, "=Sheet1!A1"), "5A 00 00 00 00 00 C0");
  EXPECT_EQ(TokensOf(workbook, "=sheet1!B2"), "5A 00 00 01 00 01 C0");
  // The table holds a self-reference SUPBOOK with a sheet count of 1, then a 17 00 EXTERNSHEET of
  // 8 bytes: a count of 1 and the entry {0, 0, 0}.
  EXPECT_EQ(base::ToHex(Written(workbook.References)),
            "AE 01 04 00 01 00 01 04 17 00 08 00 01 00 00 00 00 00 00 00");
  EXPECT_EQ(workbook.References.LocalSupBook(), 0);

  TWorkbookFixture two({u"Sheet1", u"Sheet2"});
  EXPECT_EQ(TokensOf(two, "=Sheet1:Sheet2!A1"), "5A 00 00 00 00 00 C0");
  // A range of sheets is one entry, {book 0, first 0, last 1}. The self-reference then counts 2
  // sheets.
  EXPECT_EQ(Entries(two.References), (std::vector<TExternRef>{{0, 0, 1}}));
  EXPECT_EQ(base::ToHex(two.References.SupBook(0).Data()), "02 00 01 04");
  // An entry that spans sheets maps to no single sheet. SetSheet(1) adds a one-sheet entry at
  // index 1.
  EXPECT_EQ(two.References.GetSheet(0), -1);
  EXPECT_EQ(two.References.SetSheet(1), 1);
  EXPECT_EQ(two.References.GetSheet(1), 1);
}

TEST(References, LargeTablesGoOnInContinueRecords) {
  TReferences references;
  // Each distinct sheet pair gets a new entry, so each call returns the next index.
  for (int i = 0; i < 1371; ++i) EXPECT_EQ(references.AddSheet(2000, i, i), i);
  const auto bytes = Written(references);
  auto records = ReadAllRecords(bytes);
  ASSERT_EQ(records.size(), 2u);  // the SUPBOOK, then EXTERNSHEET with its CONTINUE
  const auto& table = *records[1];
  EXPECT_EQ(table.Id(), rid::ExternSheet);
  // 1371 entries of 6 bytes plus the 2-byte count make 8228 bytes. The record keeps 2 + 1370 × 6 =
  // 8222 and splits on an entry boundary, leaving one 6-byte entry for the CONTINUE.
  EXPECT_EQ(table.DataSize(), 8222);
  EXPECT_EQ(table.GetWord(0), 1371);
  ASSERT_NE(table.Continue(), nullptr);
  EXPECT_EQ(table.Continue()->DataSize(), 6);
  EXPECT_EQ(table.Continue()->Continue(), nullptr);

  TReferences reread;
  Load(reread, bytes);
  // Reading joins the CONTINUE back, so the same entries and the same bytes come out again.
  EXPECT_EQ(Entries(reread), Entries(references));
  EXPECT_EQ(Written(reread), bytes);
}

// Another workbook with sheets Jan and Feb and the name Rate, then this workbook.
const std::string kFileReferences =
    Record(rid::SupBook,
           "02 00 10 00 00 43 3A 5C 44 61 74 61 5C 42 6F 6F 6B 2E 78 6C 73 "  // C:\Data\Book.xls
           "03 00 00 4A 61 6E 03 00 00 46 65 62") +
    Record(rid::ExternName, "00 00 00 00 00 00 04 00 52 61 74 65 02 00 1C 17") +
    Record(rid::SupBook, "03 00 01 04") +
    Record(rid::ExternSheet,
           "05 00 00 00 00 00 00 00 00 00 00 00 01 00 01 00 01 00 01 00 "
           "01 00 FF FF FF FF 00 00 02 00 02 00");

TEST(References, TablesReadFromAFileAreKeptAndWrittenBack) {
  TWorkbookFixture workbook;
  Load(workbook.References, Hex(kFileReferences));
  // The second SUPBOOK is the self-reference, so local entries point to book 1.
  EXPECT_EQ(workbook.References.LocalSupBook(), 1);
  EXPECT_EQ(base::ToHex(Written(workbook.References)), base::ToHex(Hex(kFileReferences)));

  struct TCase {
    int Sheet;  // GetSheet
    const char* Text;
  };
  // The entries read are {0,0,0}, {0,0,1}, {1,1,1}, {1,FFFF,FFFF} and {0,2,2}. The other workbook
  // has only two sheets, so its sheet 2 has no text.
  const TCase cases[] = {
      {-1, "C:\\Data\\[Book.xls]Jan"},
      {-1, "C:\\Data\\[Book.xls]Jan:Feb"},
      {1, "Sheet2"},
      {-1, ""},  // a deleted sheet
      {-1, ""},  // a sheet beyond the other workbook's
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(workbook.References.GetSheet(i), cases[i].Sheet) << i;
    EXPECT_EQ(base::Utf16ToUtf8(workbook.Context.GetSheetName(i)), cases[i].Text) << i;
  }
  EXPECT_TRUE(workbook.Context.GetExternName(0, 1) == u"Rate");
  EXPECT_EQ(workbook.Text(Hex("39 00 00 01 00 00 00")), "='C:\\Data\\[Book.xls]Jan'!Rate");
  // Index 5 is one past the five entries read.
  EXPECT_EQ(RaisedMessage([&] { workbook.References.GetSheet(5); }),
            "The index \"5\" of the property \"Sheet Reference\" is not in the range 0-5");
  // A new reference to a sheet of this workbook goes to the self-reference read.
  EXPECT_EQ(workbook.References.AddSheet(3, 2, 2), 5);
  EXPECT_EQ(workbook.References.ExternRef(5), (TExternRef{1, 2, 2}));
}

TEST(References, MalformedRecordsAreRefused) {
  const std::string cases[] = {
      Record(rid::ExternName, "00 00 00 00 00 00 01 00 41"),  // before any SUPBOOK
      Record(rid::ExternSheet, "02 00 00 00 00 00 00 00"),    // two entries announced, one there
      Record(rid::ExternSheet, "01"),
  };
  for (const std::string& c : cases) {
    TReferences references;
    EXPECT_EQ(RaisedMessage([&] { Load(references, Hex(c)); }),
              "Error reading Excel records. File invalid")
        << c;
  }
  // The record reads without error; the name length of 9 against a single character only fails
  // when Name() is asked for.
  auto name = ReadAllRecords(Hex(Record(rid::ExternName, "00 00 00 00 00 00 09 00 41")));
  EXPECT_EQ(RaisedMessage([&] { dynamic_cast<TExternNameRecord&>(*name[0]).Name(); }),
            "Error reading Excel records. File invalid");
}

TEST(References, SheetsInsertedAndDeletedRenumberThisWorkbooksEntries) {
  // This workbook with 4 sheets, another with 3; entries (book, first, last).
  const std::string table =
      Record(rid::SupBook, "04 00 01 04") +
      Record(rid::SupBook, "03 00 01 00 00 01 00 00 41 01 00 00 42 01 00 00 43") +
      Record(rid::ExternSheet,
             "05 00 00 00 00 00 00 00 00 00 01 00 01 00 00 00 02 00 03 00 "
             "00 00 03 00 03 00 01 00 02 00 02 00");
  struct TCase {
    int BeforeSheet, SheetCount;
    std::vector<TExternRef> Entries;
    int SheetsInSupBook;
  };
  // For example, inserting 2 sheets before sheet 1 shifts only the local sheets from 1 on: {0,2,3}
  // becomes {0,4,5}. Sheet 0 and book 1's entry stay as they are, and the self-reference's count
  // goes from 4 to 6. Deleting a sheet marks entries that lie wholly inside the deletion FFFF and
  // moves the ones after it down.
  const TCase cases[] = {
      {1, 2, {{0, 0, 0}, {0, 3, 3}, {0, 4, 5}, {0, 5, 5}, {1, 2, 2}}, 6},
      {1, -1, {{0, 0, 0}, {0, 0xFFFF, 0xFFFF}, {0, 1, 2}, {0, 2, 2}, {1, 2, 2}}, 3},
      {2, -2, {{0, 0, 0}, {0, 1, 1}, {0, 0xFFFF, 0xFFFF}, {0, 0xFFFF, 0xFFFF}, {1, 2, 2}}, 2},
      {4, 1, {{0, 0, 0}, {0, 1, 1}, {0, 2, 3}, {0, 3, 3}, {1, 2, 2}}, 5},
  };
  for (const TCase& c : cases) {
    TReferences references;
    Load(references, Hex(table));
    references.InsertSheets(c.BeforeSheet, c.SheetCount);
    EXPECT_EQ(Entries(references), c.Entries) << c.BeforeSheet << " " << c.SheetCount;
    EXPECT_EQ(references.SupBook(0).GetWord(0), c.SheetsInSupBook);
  }

  TReferences references;
  Load(references, Hex(table));
  const auto before = Entries(references);
  // 4 + 64998 = 65002 sheets would exceed 65000, so the call is refused before anything changes;
  // the entries and the count of 4 stay.
  EXPECT_EQ(RaisedMessage([&] { references.InsertSheets(0, 64998); }),
            "Too many entries for this kind of record (65002 out of a maximum of 65000)");
  EXPECT_EQ(Entries(references), before);
  EXPECT_EQ(references.SupBook(0).GetWord(0), 4);
}

}  // namespace
