// The sheet directory and the workbook's sheet operations: names, unique names for new sheets,
// renaming, inserting blank and copied sheets, deleting, the active sheet and visibility.
#include <gtest/gtest.h>

#include "engine/biff/record_ids.h"
#include "engine/workbook/bound_sheets.h"
#include "support/record_bytes.h"
#include "support/workbook_streams.h"

namespace {

namespace rid = engine::biff::rid;
using engine::workbook::TSheetNameList;
using engine::workbook::TXlsSheetVisible;
using testing_support::JoinRecords;
using testing_support::RaisedMessage;
using testing_support::Rec;

// Reads names from the globals' sheet directory, not from the sheet objects, in index order, so
// the tests check what the save writes as BOUNDSHEET records.
std::vector<std::u16string> SheetNames(const engine::workbook::TWorkbook& AWorkbook) {
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < AWorkbook.Globals().SheetCount(); ++i)
    names.push_back(AWorkbook.Globals().SheetName(i));
  return names;
}

TEST(SheetDirectory, BoundSheetRecordBytes) {
  // offset 0x05A1, options 0x0200, "Sheet1" in 8-bit characters
  const auto bytes = testing_support::Hex("85 00 0E 00 A1 05 00 00 00 02 06 00 53 68 65 65 74 31");
  testing_support::TRecordBytes reader(bytes);
  auto record = engine::workbook::RecordAs<engine::workbook::TBoundSheetRecord>(reader.Next());
  EXPECT_EQ(record->Offset(), 0x05A1u);
  EXPECT_EQ(record->SheetName(), u"Sheet1");
  // An unchanged record must write back byte for byte what was read.
  EXPECT_EQ(testing_support::Written(*record), bytes);

  record->SetSheetName(u"\u0421a");  // a character above 255 makes the name 16-bit
  // The body shrinks to 0x0C = 12 bytes (4 + 2 + 1 + 1 + 2 characters × 2 bytes), the flag byte
  // becomes 01, and each character is written little-endian, so U+0421 becomes 21 04 and 'a'
  // becomes 61 00.
  EXPECT_EQ(base::ToHex(testing_support::Written(*record)),
            "85 00 0C 00 A1 05 00 00 00 02 02 01 21 04 61 00");
  // A new record starts with a zero offset, since the save fills that in. The first argument lands
  // in the options word (01 00), and the plain ASCII name stays 8-bit: 4 + 2 + 1 + 1 + 2 = 0x0A.
  EXPECT_EQ(base::ToHex(testing_support::Written(
                *engine::workbook::TBoundSheetRecord::CreateNew(0x0001, u"Ab"))),
            "85 00 0A 00 00 00 00 00 01 00 02 00 41 62");
}

TEST(SheetDirectory, RenamingCleansAndRefusesNamesInUse) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  // Appends one blank sheet at position 1 (the -1 means no source to copy), so index 1 exists for
  // the duplicate-name checks below.
  workbook->InsertSheets(-1, 1, 1);
  auto& globals = workbook->Globals();
  // The name is stored inside the globals' BOUNDSHEET record, so its length shows up in the
  // section's total size.
  const std::int64_t size = globals.TotalSize();

  // Renaming a sheet to the name it already has must not count as a clash with itself.
  globals.SetSheetName(0, u"Sheet1");
  EXPECT_EQ(globals.TotalSize(), size) << "its own name changes nothing";

  struct TCase {
    std::u16string Name;
    std::u16string Stored;
  };
  // Each case pairs a requested name with what is stored. '/', '?', '\\', '[', ']' and '*' become
  // '_', ':' becomes '.', and names longer than 31 characters are cut to 31.
  const TCase cases[] = {
      {u"a/b:c?", u"a_b.c_"},
      {u"x\\y[z]*", u"x_y_z__"},
      {std::u16string(40, u'n'), std::u16string(31, u'n')},
      {u"DATA", u"DATA"},
  };
  for (const auto& c : cases) {
    globals.SetSheetName(0, c.Name);
    EXPECT_EQ(globals.SheetName(0), c.Stored);
    // Size follows one byte per 8-bit character against the 6 of "Sheet1". For example, 31 'n's
    // gives size + 25, while "a_b.c_" leaves the size unchanged.
    EXPECT_EQ(globals.TotalSize(), size - 6 + static_cast<std::int64_t>(c.Stored.size()));
  }
  globals.SetSheetName(1, u"Data");
  EXPECT_EQ(SheetNames(*workbook), (std::vector<std::u16string>{u"DATA", u"Data"}))
      << "names differing in case are distinct";

  // The clash test ignores case here: "DATA" is refused because "Data" is not the sheet being
  // renamed but sheet 0 holds "DATA".
  EXPECT_EQ(RaisedMessage([&] { globals.SetSheetName(1, u"DATA"); }),
            "Sheet name already exists: DATA");
  // A refused rename leaves the old name in place.
  EXPECT_EQ(globals.SheetName(1), u"Data");
  // The old name is free again, the new one taken.
  globals.SetSheetName(0, u"Other");
  // Renaming sheet 0 away frees "DATA" in the directory's name list, so sheet 1 can now take it.
  globals.SetSheetName(1, u"DATA");
  EXPECT_EQ(RaisedMessage([&] { globals.SetSheetName(0, u"DATA"); }),
            "Sheet name already exists: DATA");
  // The directory as saved holds the names.
  auto reloaded = testing_support::LoadWorkbook(testing_support::SaveWorkbook(*workbook));
  EXPECT_EQ(SheetNames(*reloaded), (std::vector<std::u16string>{u"Other", u"DATA"}));
}

TEST(SheetDirectory, UniqueNamesForNewSheets) {
  TSheetNameList names;
  names.Add(u"Sheet1");
  // The bare base name is returned when it is free, even though "Sheet1" is taken.
  EXPECT_EQ(names.AddUniqueName(u"Sheet"), u"Sheet");
  // Numbering skips names in use: "Sheet1" exists, so the first numbered free name is "Sheet2".
  EXPECT_EQ(names.AddUniqueName(u"Sheet"), u"Sheet2");
  EXPECT_EQ(names.AddUniqueName(u"Sheet"), u"Sheet3");
  names.DeleteSheet(u"Sheet2");
  // Deleting frees a number, and the lowest free suffix is handed out again.
  EXPECT_EQ(names.AddUniqueName(u"Sheet"), u"Sheet2");
  EXPECT_EQ(names.AddUniqueName(u"Data"), u"Data");
  // Add does not make a name unique. It raises on a name already in the list, unlike
  // AddUniqueName.
  EXPECT_EQ(RaisedMessage([&] { names.Add(u"Sheet3"); }), "Sheet name already exists: Sheet3");
  // Shorter names first, then by code units.
  std::vector<std::u16string> order;
  // Reading the list by index shows the sort order the list keeps. "Data" (4 units) comes before
  // "Sheet" (5), which comes before the 6-unit names in code-unit order.
  for (std::size_t i = 0; i < names.Count(); ++i) order.push_back(names[i].FullName());
  EXPECT_EQ(order,
            (std::vector<std::u16string>{u"Data", u"Sheet", u"Sheet1", u"Sheet2", u"Sheet3"}));
}

TEST(SheetOperations, NewSheetsOfANewWorkbook) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  // Inserting two blank sheets at position 1 of the one-sheet template gives the names asserted on
  // the next line.
  workbook->InsertSheets(-1, 1, 2);
  EXPECT_EQ(SheetNames(*workbook), (std::vector<std::u16string>{u"Sheet1", u"Sheet2", u"Sheet"}));
  ASSERT_EQ(workbook->SheetCount(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    auto& sheet = workbook->WorkSheets(i);
    EXPECT_EQ(sheet.DefRowHeight(), 255);
    // Default column width is stored in units of 1/293 of a character width here, so 8 characters
    // is 8 × 293 = 2344.
    EXPECT_EQ(sheet.DefColWidth(), 8 * 293);
    EXPECT_TRUE(sheet.Settings().ShowGridLines());
    EXPECT_TRUE(sheet.Selected()) << "the template's sheet is selected";
  }
}

TEST(SheetOperations, SheetNumbersOutsideTheWorkbook) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  struct TCase {
    const char* Name;
    std::function<void()> Action;
    std::string Message;
  };
  // The ranges differ by operation. The copy source may be -1 (a blank sheet) up to the last
  // index, the insert position may equal the sheet count (append), and delete, row operations and
  // the active sheet need an existing index.
  const TCase cases[] = {
      {"copy from", [&] { workbook->InsertSheets(1, 0, 1); },
       "Sheet number \"1\" invalid. Must be between -1 and 0"},
      {"insert before", [&] { workbook->InsertSheets(-1, 2, 1); },
       "Sheet number \"2\" invalid. Must be between 0 and 1"},
      {"delete at", [&] { workbook->DeleteSheets(2, 1); },
       "Sheet number \"2\" invalid. Must be between 0 and 1"},
      {"rows of", [&] { workbook->DeleteRowsAndCols(1, 0, 1, 0, 0); },
       "Sheet number \"1\" invalid. Must be between 0 and 0"},
      {"active", [&] { workbook->SetActiveSheet(3); },
       "Sheet number \"3\" invalid. Must be between 0 and 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RaisedMessage(c.Action), c.Message) << c.Name;
  // Every refused call raised before changing the workbook, so the template still has its single
  // sheet.
  EXPECT_EQ(workbook->SheetCount(), 1u);
}

TEST(SheetOperations, CopiesHaveNoCodeNameAndAreNotSelected) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  // A code name and hidden state are set on the source first, so the copy can be checked for what
  // it takes over and what it does not.
  workbook->Sheets(0).SetCodeName(u"Sheet1");
  workbook->Globals().SetSheetVisible(0, TXlsSheetVisible::sv_Hidden);
  // Copies sheet 0 into position 1. The copy gets a fresh unique name ("Sheet"), not the source's
  // name.
  workbook->InsertSheets(0, 1, 1);
  ASSERT_EQ(workbook->SheetCount(), 2u);
  EXPECT_EQ(workbook->Globals().SheetName(1), u"Sheet");
  EXPECT_FALSE(workbook->Sheets(1).HasCodeName());
  EXPECT_FALSE(workbook->Sheets(1).Selected());
  EXPECT_TRUE(workbook->Sheets(0).Selected());
  EXPECT_EQ(workbook->Globals().SheetVisible(1), TXlsSheetVisible::sv_Hidden)
      << "the copy takes the source's options";
  // The copy's records are its own.
  workbook->Sheets(1).Settings().SetShowGridLines(false);
  EXPECT_TRUE(workbook->Sheets(0).Settings().ShowGridLines());
}

TEST(SheetOperations, MakingASheetActiveDeselectsTheOthers) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  workbook->InsertSheets(-1, 1, 1);
  workbook->SetActiveSheet(1);
  // Reads the first word of a sheet's WINDOW2 record, where the 0x0600 bits checked below live.
  auto window2Flags = [&](std::size_t ASheet) {
    return workbook->Sheets(ASheet).Settings().Window2()->GetWord(0);
  };
  // The 0x0600 bits are cleared on the sheet that was active before and set on the new active
  // sheet.
  EXPECT_EQ(window2Flags(0) & 0x0600, 0);
  EXPECT_EQ(window2Flags(1) & 0x0600, 0x0600);
  auto* window1 = workbook->Globals().Settings().Window1();
  // SetActiveSheet also updates the globals' WINDOW1: active tab 1, first visible tab still 0, and
  // one selected tab at word offset 14.
  EXPECT_EQ(window1->ActiveSheet(), 1);
  EXPECT_EQ(window1->FirstSheetVisible(), 0);
  EXPECT_EQ(window1->GetWord(14), 1) << "selected tabs";
  EXPECT_EQ(workbook->ActiveSheet(), 1);
}

TEST(SheetOperations, VisibilityChangesOnlyItsBits) {
  auto records = testing_support::TemplateRecords();
  for (auto& record : records)
    if (record.Id == rid::BoundSheet) record.Body[4] = 0x03, record.Body[5] = 0x02;
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  auto& globals = workbook->Globals();
  // A visibility value of 3 in the low bits does not map to hidden or very hidden, so it reads as
  // visible.
  EXPECT_EQ(globals.SheetVisible(0), TXlsSheetVisible::sv_Visible) << "3 reads as visible";
  globals.SetSheetVisible(0, TXlsSheetVisible::sv_VeryHidden);
  // Only the low byte changes, so 0x0203 becomes 0x0202 and the 0x02 high byte is kept.
  EXPECT_EQ(globals.SheetOptionFlags(0), 0x0202);
  EXPECT_EQ(globals.SheetVisible(0), TXlsSheetVisible::sv_VeryHidden);
  globals.SetSheetVisible(0, TXlsSheetVisible::sv_Hidden);
  // Likewise 0x0202 becomes 0x0201 for hidden.
  EXPECT_EQ(globals.SheetOptionFlags(0), 0x0201);
}

TEST(SheetOperations, ABuiltInNameRemovesTheLastCountryRecord) {
  auto records = testing_support::TemplateRecords();
  auto country =
      std::find_if(records.begin(), records.end(), [](auto& r) { return r.Id == rid::Country; });
  // Inserts a second COUNTRY record, with body "07 00 07 00", before the template's own, so the
  // misc list holds two.
  records.insert(country, Rec(rid::Country, "07 00 07 00"));
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  auto& globals = workbook->Globals();
  auto countries = [&] {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < globals.MiscRecords().Count(); ++i)
      if (globals.MiscRecords()[i]->Id() == rid::Country)
        found.push_back(base::ToHex(globals.MiscRecords()[i]->Data()));
    return found;
  };
  // Flag 0x0000 leaves COUNTRY records alone, while 0x0020 removes one per call, starting from the
  // last, so the inserted record outlives the template's.
  globals.CheckInternalNames(0x0000);
  EXPECT_EQ(countries().size(), 2u) << "not a built-in name";
  globals.CheckInternalNames(0x0020);
  EXPECT_EQ(countries(), std::vector<std::string>{"07 00 07 00"});
  globals.CheckInternalNames(0x0020);
  EXPECT_TRUE(countries().empty());
  // Deleting a country when none is left must not break the later save.
  globals.DeleteCountry();
  EXPECT_NO_THROW(testing_support::SaveWorkbook(*workbook));
}

TEST(SheetOperations, DeletingSheets) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  // Three blank sheets make four in all. DeleteSheets(1, 2) removes indexes 1 and 2, leaving the
  // template's sheet and the last inserted one.
  workbook->InsertSheets(-1, 1, 3);
  workbook->DeleteSheets(1, 2);
  EXPECT_EQ(SheetNames(*workbook), (std::vector<std::u16string>{u"Sheet1", u"Sheet"}));
  EXPECT_EQ(workbook->SheetCount(), 2u);
  // A count larger than the sheets left after the start index is cut down to what is there instead
  // of raising.
  workbook->DeleteSheets(1, 5);  // as many as there are
  EXPECT_EQ(workbook->SheetCount(), 1u);
  // The directory shrinks with the sheets, since the save refuses a directory that does not match
  // the sheets.
  EXPECT_EQ(workbook->Globals().SheetCount(), 1u);
  EXPECT_NO_THROW(testing_support::SaveWorkbook(*workbook));
}

TEST(SheetOperations, AWorkbookWithMacrosKeepsItsSheets) {
  auto records = testing_support::TemplateRecords();
  auto at =
      std::find_if(records.begin(), records.end(), [](auto& r) { return r.Id == rid::BoundSheet; });
  // An OBPROJ record in the globals marks the workbook as holding a macro project.
  records.insert(at, Rec(rid::ObProj));
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  workbook->InsertSheets(-1, 1, 1);
  // Deletion is refused for a workbook with macros, and the refusal leaves both the sheets and the
  // directory at two.
  EXPECT_EQ(RaisedMessage([&] { workbook->DeleteSheets(0, 1); }),
            "Can't delete a sheet on a file containing macros");
  EXPECT_EQ(workbook->SheetCount(), 2u);
  EXPECT_EQ(workbook->Globals().SheetCount(), 2u);
}

TEST(SheetOperations, AWorkbookWithMacrosGivesEverySheetACodeName) {
  auto records = testing_support::TemplateRecords();
  auto at =
      std::find_if(records.begin(), records.end(), [](auto& r) { return r.Id == rid::BoundSheet; });
  // OBPROJ, and the workbook's code name "ThisWorkbook"
  records.insert(
      at, {Rec(rid::ObProj), Rec(rid::CodeName, "0C 00 00 54 68 69 73 57 6F 72 6B 62 6F 6F 6B")});
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  workbook->InsertSheets(-1, 1, 3);
  auto& globals = workbook->Globals();
  globals.SetSheetName(1, u"Data");
  globals.SetSheetName(2, u"Data7");
  // The last name equals the workbook's own code name "ThisWorkbook", so it cannot be reused as a
  // sheet code name unchanged.
  globals.SetSheetName(3, u"ThisWorkbook");
  workbook->Sheets(1).SetCodeName(u"SHEET1");
  // Saving a workbook with a macro project gives code names to sheets that lack one, and these
  // show on the live workbook afterwards.
  testing_support::SaveWorkbook(*workbook);
  // Sheet 0 would get its name "Sheet1", but "SHEET1" is already taken by sheet 1 when case is
  // ignored, so the next number is used.
  EXPECT_EQ(workbook->Sheets(0).CodeName(), u"Sheet2") << "Sheet1 is taken, in any case";
  EXPECT_EQ(workbook->Sheets(1).CodeName(), u"SHEET1");
  EXPECT_EQ(workbook->Sheets(2).CodeName(), u"Data7");
  // The name clashes with the workbook's code name, so a number is appended: "ThisWorkbook1".
  EXPECT_EQ(workbook->Sheets(3).CodeName(), u"ThisWorkbook1");
}

TEST(SheetOperations, RowAndColumnArgumentsOutsideTheSheet) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  struct TCase {
    int FirstRow, LastRow, DestRow, RowCount, FirstCol, LastCol, DestCol, ColCount;
  };
  const TCase refused[] = {
      {2, 1, 5, 1, 0, 0, 0, 0},      // last before first
      {-1, 1, 5, 1, 0, 0, 0, 0},     // negative first row
      {0, 65536, 0, 0, 0, 0, 0, 0},  // past the last row
      {1, 5, 3, 1, 0, 0, 0, 0},      // into itself
      {0, 9, 65530, 1, 0, 0, 0, 0},  // copies run off the sheet
      {0, 0, -1, 1, 0, 0, 0, 0},     // negative destination
      {0, 0, 0, 0, 0, 256, 0, 0},    // past the last column
      {0, 0, 0, 0, 0, 1, 250, 3},    // column copies run off the sheet
  };
  for (const auto& c : refused)
    EXPECT_EQ(RaisedMessage([&] {
                // Sheet 0 exists, so each refusal here comes from the row and column checks, not
                // the sheet index.
                workbook->InsertAndCopyRowsAndCols(0, c.FirstRow, c.LastRow, c.DestRow, c.RowCount,
                                                   c.FirstCol, c.LastCol, c.DestCol, c.ColCount,
                                                   false);
              }),
              "Ivalid arguments to call InsertAndCopyRows")
        << c.FirstRow << " " << c.LastRow << " " << c.DestRow << " " << c.FirstCol;
  // With an invalid sheet, the sheet-number message is raised instead of the argument message.
  EXPECT_EQ(
      RaisedMessage([&] { workbook->InsertAndCopyRowsAndCols(1, 0, 0, 1, 1, 0, 0, 0, 0, false); }),
      "Sheet number \"1\" invalid. Must be between 0 and 0");
}

}  // namespace
