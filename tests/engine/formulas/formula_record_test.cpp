// FORMULA records: the record a formula text becomes, the cached result and its STRING
// records, the reset a save with recalculation applies, formulas read with their ARRAY or TABLE
// record, malformed bodies, shared formulas and the shifting of the tokens with rows, columns
// and sheets.
#include <gtest/gtest.h>

#include "base/hex.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_records.h"
#include "support/record_bytes.h"
#include "workbook_fixture.h"

namespace {

using base::TVariant;
using engine::formulas::TFormulaRecord;
using engine::formulas::TShrFmlaRecord;
using engine::formulas::TStringRecord;
using formula_tests::TWorkbookFixture;
using testing_support::Hex;
using testing_support::RaisedMessage;
using testing_support::ReadAllRecords;
using testing_support::Written;

// Builds a record from formula text with XF 15 and an optional cached value; ARow and ACol are
// zero-based, so (2, 1) is B3.
std::unique_ptr<TFormulaRecord> Formula(TWorkbookFixture& AWorkbook, const std::string& AText,
                                        std::uint16_t ARow = 0, std::uint8_t ACol = 0,
                                        const TVariant& AValue = {}) {
  return TFormulaRecord::CreateFromFormula(base::Utf8ToUtf16(AText), AWorkbook.Context,
                                           &AWorkbook.References, ARow, ACol, 15, AValue, false);
}

// A reference dynamic_cast throws std::bad_cast if the record has another type.
template <class T>
T& As(const std::unique_ptr<engine::biff::TBaseRecord>& ARecord) {
  return dynamic_cast<T&>(*ARecord);
}

TEST(FormulaRecord, FormulaTextBecomesAReadyRecord) {
  TWorkbookFixture workbook;
  auto record = Formula(workbook, "=SUM(A1:B2)*2", 2, 1);
  // The expected hex is 26 bytes on the first line plus 17 on the second, 43 in all, which
  // TotalSize reports as 4 + 39.
  EXPECT_EQ(base::ToHex(Written(*record)),
            "06 00 27 00 02 00 01 00 0F 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 11 00 "
            "25 00 00 01 00 00 C0 01 C0 42 01 04 00 1E 02 00 05");
  EXPECT_EQ(record->TotalSize(), 4 + 39);
  EXPECT_TRUE(record->IsFormula());
  // No value was passed, so the record holds no cached value.
  EXPECT_TRUE(record->GetValue().IsEmpty());

  // A text that does not encode makes no record.
  EXPECT_EQ(RaisedMessage([&] { Formula(workbook, "=SUM(A1"); }),
            "Unexpected end of formula: \"=SUM(A1\"");
}

TEST(FormulaRecord, SavingWithRecalculationResetsTheCachedResult) {
  TWorkbookFixture workbook;
  auto record = Formula(workbook, "=A1", 0, 0, TVariant::FromDouble(3.5));
  // Writes 4 bytes at body offset 16, so the test can see whether the reset clears them.
  record->SetCardinal(16, 0x12345678);
  // FixTotalSize(false) reports the size but keeps the cached 3.5, which Data holds in bytes 6-13.
  EXPECT_EQ(record->FixTotalSize(false), 4 + 27);
  EXPECT_EQ(base::ToHex(record->Data().subspan(6, 8)), "00 00 00 00 00 00 0C 40");
  EXPECT_EQ(record->GetValue(), TVariant::FromDouble(3.5));

  EXPECT_EQ(record->FixTotalSize(true), 4 + 27);
  // After FixTotalSize(true), the cached bytes and the 4 bytes at offset 16 read differently, and
  // the size stays 4 + 27.
  EXPECT_EQ(base::ToHex(Written(*record)),
            "06 00 1B 00 00 00 00 00 0F 00 02 00 00 00 00 00 FF FF 02 00 00 00 00 00 05 00 "
            "44 00 00 00 C0");
  EXPECT_TRUE(record->GetValue().IsEmpty());
}

TEST(FormulaRecord, TextResultGoesIntoAStringRecordThatTheResetDrops) {
  TWorkbookFixture workbook;
  auto record = Formula(workbook, "=A1", 0, 0, TVariant::FromString(u"abc"));
  const std::string formula =
      "06 00 1B 00 00 00 00 00 0F 00 00 00 00 00 00 00 FF FF 02 00 00 00 00 00 05 00 "
      "44 00 00 00 C0";
  // A text result writes a STRING record after the FORMULA; the 10 extra bytes are why
  // FixTotalSize(false) gives 31 + 10.
  EXPECT_EQ(base::ToHex(Written(*record)), formula + " 07 02 06 00 03 00 00 61 62 63");
  EXPECT_EQ(record->FixTotalSize(false), 31 + 10);
  EXPECT_EQ(record->GetValue(), TVariant::FromString(u"abc"));

  // The reset drops the STRING record, leaving only the 31 FORMULA bytes.
  EXPECT_EQ(record->FixTotalSize(true), 31);
  EXPECT_EQ(Written(*record).size(), 31u);

  // Other results change the cached bytes and write no STRING record.
  struct TCase {
    TVariant Value;
    const char* Bytes;  // bytes 6-13
  };
  const TCase cases[] = {
      {TVariant::FromString(u""), "03 00 00 00 00 00 FF FF"},
      {TVariant::FromBoolean(true), "01 00 01 00 00 00 FF FF"},
      {TVariant::FromError(0x07), "02 00 07 00 00 00 FF FF"},
      {TVariant::FromInteger(2), "00 00 00 00 00 00 00 40"},
      {TVariant(), "00 00 00 00 00 00 00 00"},
  };
  // Each of these values lives only in bytes 6-13, so SetFormulaValue reports no growth and the
  // record stays 31 bytes.
  for (const TCase& c : cases) {
    EXPECT_EQ(record->SetFormulaValue(c.Value), 0);
    EXPECT_EQ(base::ToHex(record->Data().subspan(6, 8)), c.Bytes);
    EXPECT_EQ(Written(*record).size(), 31u);
  }
  EXPECT_EQ(record->GetValue(), TVariant());
  // An error result reads back as its text, here "#DIV/0!".
  EXPECT_EQ(record->SetFormulaValue(TVariant::FromError(0x07)), 0);
  EXPECT_EQ(record->GetValue(), TVariant::FromString(u"#DIV/0!"));
}

TEST(FormulaRecord, LongTextsRunOnInContinueRecordsAndReadBack) {
  struct TCase {
    std::size_t Length;
    char16_t Char;
    std::vector<std::size_t> Bodies;  // sizes of the STRING body and its CONTINUE bodies
  };
  // The first body holds 3 bytes more than the characters, so 8216 one-byte characters give 8219.
  // An 8217th spills into a CONTINUE body of 2 bytes, and 5000 two-byte characters need 8219 +
  // 1785.
  const TCase cases[] = {
      {8216, u'x', {8219}},
      {8217, u'x', {8219, 2}},
      {5000, u'\u0100', {8219, 1785}},
  };
  for (const TCase& c : cases) {
    TWorkbookFixture workbook;
    const std::u16string text(c.Length, c.Char);
    auto record = Formula(workbook, "=A1", 0, 0, TVariant::FromString(text));
    const auto bytes = Written(*record);
    EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), record->TotalSize()) << c.Length;

    // Reading gives the FORMULA and the STRING; the CONTINUE bodies are reached through Continue()
    // on the STRING.
    auto records = ReadAllRecords(bytes);
    ASSERT_EQ(records.size(), 2u);
    auto& string = As<TStringRecord>(records[1]);
    std::vector<std::size_t> bodies;
    for (const engine::biff::TBaseRecord* part = &string; part; part = part->Continue())
      bodies.push_back(part->DataSize());
    EXPECT_EQ(bodies, c.Bodies) << c.Length;
    EXPECT_TRUE(string.Text() == text) << c.Length;

    // The text read goes back to its formula, which then writes the same bytes.
    auto& read = As<TFormulaRecord>(records[0]);
    // Giving the text back returns the growth, which equals everything written after the 31
    // FORMULA bytes.
    EXPECT_EQ(read.SetCachedString(string.Text()), record->TotalSize() - 31);
    EXPECT_EQ(Written(read), bytes) << c.Length;
  }
}

TEST(FormulaRecord, FormulasReadFromAFileComeBackWithTheirArrayOrTableRecord) {
  struct TCase {
    const char* Read;
    const char* Written;
  };
  // A null Written means the record must come back exactly as read. The data table case expects
  // changed options bytes, as its comment says.
  const TCase cases[] = {
      // an array formula: ptgExp to its own cell, then ARRAY with =A1
      {"06 00 1B 00 01 00 01 00 0F 00 00 00 00 00 00 00 F0 3F 03 00 00 00 00 00 05 00 "
       "01 01 00 01 00 "
       "21 02 13 00 01 00 02 00 01 01 00 00 00 00 00 00 05 00 24 00 00 00 C0",
       nullptr},
      // a data table: ptgTbl, then TABLE; the options gain "calculate when opened"
      {"06 00 1B 00 02 00 02 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 05 00 "
       "02 02 00 02 00 "
       "36 02 10 00 02 00 04 00 02 04 08 00 00 00 00 00 01 00 02 00",
       "06 00 1B 00 02 00 02 00 0F 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 05 00 "
       "02 02 00 02 00 "
       "36 02 10 00 02 00 04 00 02 04 08 00 00 00 00 00 01 00 02 00"},
  };
  for (const TCase& c : cases) {
    auto records = ReadAllRecords(Hex(c.Read));
    ASSERT_EQ(records.size(), 1u);
    auto& formula = As<TFormulaRecord>(records[0]);
    const auto bytes = Written(formula);
    EXPECT_EQ(base::ToHex(bytes), c.Written ? c.Written : c.Read);
    EXPECT_EQ(formula.FixTotalSize(false), static_cast<std::int64_t>(bytes.size()));
    // The source records are cleared before the copy is written, so the copy has to write the same
    // bytes on its own.
    auto copy = formula.DoCopyTo();
    records.clear();
    EXPECT_EQ(Written(*copy), bytes);
  }
  auto array = ReadAllRecords(Hex(cases[0].Read));
  // 19 is the number of bytes after the 4-byte header of the ARRAY record in the first case.
  EXPECT_EQ(As<TFormulaRecord>(array[0]).ArrayData().size(), 19u);
  EXPECT_TRUE(As<TFormulaRecord>(array[0]).TableData().empty());
}

TEST(FormulaRecord, CachedResultsReadFromTheBody) {
  struct TCase {
    const char* Bytes;  // bytes 6-13
    TVariant Value;
  };
  // The cases differ only in bytes 6-13. The last gives an empty value because its text would come
  // with a STRING record, and none is read here.
  const TCase cases[] = {
      {"00 00 00 00 00 00 F8 3F", TVariant::FromDouble(1.5)},
      {"01 00 01 00 00 00 FF FF", TVariant::FromBoolean(true)},
      {"02 00 2A 00 00 00 FF FF", TVariant::FromString(u"#N/A")},
      {"03 00 00 00 00 00 FF FF", TVariant::FromString(u"")},
      {"00 00 00 00 00 00 FF FF", TVariant()},  // the text comes with the STRING record
  };
  for (const TCase& c : cases) {
    auto records = ReadAllRecords(Hex(std::string("06 00 1B 00 00 00 00 00 0F 00 ") + c.Bytes +
                                      " 02 00 00 00 00 00 05 00 44 00 00 00 C0"));
    EXPECT_EQ(As<TFormulaRecord>(records[0]).GetValue(), c.Value) << c.Bytes;
  }
}

TEST(FormulaRecord, MalformedBodiesAreRefused) {
  const char* const cases[][2] = {
      {"06 00 15 00 00 00 00 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "Error reading Excel records. File invalid"},  // 21 bytes
      {"06 00 16 00 00 00 00 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00",
       "Error reading Excel records. File invalid"},  // a token beyond the body
      {"06 00 03 00 00 00 00", "Record with ID 0x6 is invalid"},
      {"07 02 04 00 05 00 00 41", "Error reading record"},  // STRING shorter than its count
  };
  // The lambda also calls Text() on a STRING record, so an error raised when its text is read is
  // caught as well.
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedMessage([&] {
                auto records = ReadAllRecords(Hex(c[0]));
                if (auto* string = dynamic_cast<TStringRecord*>(records.at(0).get()))
                  string->Text();
              }),
              c[1]);
  }
}

TEST(FormulaRecord, SharedFormulaIsExpandedIntoTheCell) {
  // B2 points at the shared formula of B2:B3, whose =A1 relative to B2 is stored as offsets.
  auto records = ReadAllRecords(
      Hex("06 00 1B 00 01 00 01 00 0F 00 00 00 00 00 00 00 00 00 08 00 00 00 00 00 05 00 "
          "01 01 00 01 00 "
          "BC 04 0F 00 01 00 02 00 01 01 00 02 05 00 2C FF FF FF C0"));
  ASSERT_EQ(records.size(), 2u);
  auto& formula = As<TFormulaRecord>(records[0]);
  // Before merging, the cell holds only a pointer to the shared formula.
  ASSERT_TRUE(formula.IsExp());
  EXPECT_EQ(formula.ExpKey(), 0x00010001u);
  // MixShared replaces the pointer with the shared tokens taken at B2 and reports no growth;
  // afterwards IsExp is false.
  EXPECT_EQ(formula.MixShared(As<TShrFmlaRecord>(records[1])), 0);
  EXPECT_FALSE(formula.IsExp());
  EXPECT_EQ(base::ToHex(formula.Tokens()), "24 00 00 00 C0");

  auto bad = ReadAllRecords(Hex("BC 04 0B 00 01 00 02 00 01 01 00 02 01 00 18"));
  // A shared formula holding token 0x18 cannot be expanded, and the message gives the cell
  // one-based as row 2, column 2.
  EXPECT_EQ(RaisedMessage([&] { (void)formula.MixShared(As<TShrFmlaRecord>(bad[0])); }),
            "Formula at Row 2, column 2 is not supported. Token Id: 0x18");
}

// Describes one shift: the sheet holding the formula, the row and column changes on Sheet1, the
// expected text, and the zero-based row of the cell afterwards.
struct TShiftCase {
  int FormulaSheet;
  int RowPos, RowCount, ColPos, ColCount;  // on Sheet1; negative counts delete
  const char* Text;
  int Row;  // of the cell, first at C20
};

TEST(FormulaRecord, TokensFollowInsertedAndDeletedRowsAndColumns) {
  // The cell is C20 (row 19). Two rows inserted at index 4 on the formula's own sheet move the
  // unqualified A5 to A7, grow A1:A10 to A1:A12 and move the cell to 21. On Sheet2 only the Sheet1
  // range grows. Deleting rows 5-6 turns A5 into #REF! and moves the cell up to 17. Deleting
  // column A breaks every Sheet1 reference.
  const TShiftCase cases[] = {
      {0, 4, 2, 0, 0, "=A7+'Sheet2'!A5+SUM('Sheet1'!A1:A12)", 21},
      {1, 4, 2, 0, 0, "=A5+'Sheet2'!A5+SUM('Sheet1'!A1:A12)", 19},
      {0, 4, -2, 0, 0, "=#REF!+'Sheet2'!A5+SUM('Sheet1'!A1:A8)", 17},
      {0, 0, 0, 0, -1, "=#REF!+'Sheet2'!A5+SUM(#REF!)", 19},
      {0, 0, 0, 1, 1, "=A5+'Sheet2'!A5+SUM('Sheet1'!A1:A10)", 19},
  };
  for (const TShiftCase& c : cases) {
    TWorkbookFixture workbook;
    // Every case starts from this record; the shift is applied to a fresh one each time.
    auto record = Formula(workbook, "=A5+Sheet2!A5+SUM(Sheet1!A1:A10)", 19, 2);
    record->ArrangeInsertRowsAndCols(c.RowPos, c.RowCount, c.ColPos, c.ColCount,
                                     engine::biff::TSheetInfo{0, c.FormulaSheet});
    EXPECT_EQ(workbook.Text(record->Tokens()), c.Text) << c.FormulaSheet << " " << c.RowCount;
    EXPECT_EQ(record->Row(), c.Row) << c.FormulaSheet << " " << c.RowCount;
  }
}

TEST(FormulaRecord, CopiesMoveTheirRelativeReferences) {
  TWorkbookFixture workbook;
  auto record = Formula(workbook, "=A1+$B$1", 1, 0);
  // Moving one row down changes the relative A1 to A2 and the cell's row from 1 to 2; the absolute
  // $B$1 stays.
  record->ArrangeCopyRowsAndCols(1, 0);
  EXPECT_EQ(workbook.Text(record->Tokens()), "=A2+$B$1");
  EXPECT_EQ(record->Row(), 2);

  // The copy of a sheet refers to itself where its source referred to the source.
  auto sheetFormula = Formula(workbook, "=Sheet1!A1+Sheet3!A1");
  // References to the sheet at index 0 become references to index 1, and Sheet3 is left alone.
  sheetFormula->ArrangeCopySheet({1, 0, &workbook.References, nullptr});
  EXPECT_EQ(workbook.Text(sheetFormula->Tokens()), "='Sheet2'!A1+'Sheet3'!A1");
}

TEST(FormulaRecord, TokensThatCannotBeShiftedNameTheCell) {
  auto records = ReadAllRecords(
      Hex("06 00 17 00 13 00 02 00 0F 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 01 00 18"));
  auto& formula = As<TFormulaRecord>(records[0]);
  // The cell is stored as row 19, column 2 and named one-based in the message.
  const std::string message = "Formula at Row 20, column 3 is not supported. Token Id: 0x18";
  EXPECT_EQ(RaisedMessage([&] {
              formula.ArrangeInsertRowsAndCols(0, 1, 0, 0, engine::biff::TSheetInfo{0, 0});
            }),
            message);
  // The failed insert leaves the cell's row as it was.
  EXPECT_EQ(formula.Row(), 19);
  EXPECT_EQ(RaisedMessage([&] { formula.ArrangeCopyRowsAndCols(1, 0); }), message);
}

}  // namespace
