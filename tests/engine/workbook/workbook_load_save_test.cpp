// Loading workbook streams into sections and saving them back: the empty workbook, sheet
// offsets, malformed streams, visibility, and sheets of kinds the engine keeps as read.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/utf.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_decoder.h"
#include "engine/formulas/formula_records.h"
#include "engine/workbook/other_sheets.h"
#include "support/record_bytes.h"
#include "support/workbook_streams.h"

namespace {

namespace rid = engine::biff::rid;
using engine::workbook::TWorkbook;
using engine::workbook::TXlsSheetVisible;
using testing_support::JoinRecords;
using testing_support::ParseRecords;
using testing_support::RaisedMessage;
using testing_support::Rec;
using testing_support::RecordIds;
using testing_support::TRecordStream;

// Positions of the records of id AId.
std::vector<std::size_t> Positions(const TRecordStream& ARecords, std::uint16_t AId) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < ARecords.size(); ++i)
    if (ARecords[i].Id == AId) found.push_back(i);
  return found;
}

// The stream offset of every record.
std::vector<std::uint32_t> Offsets(const TRecordStream& ARecords) {
  // Each record takes 4 header bytes (id and body length) plus its body, so an offset is the sum
  // of everything written before it.
  std::vector<std::uint32_t> offsets;
  std::uint32_t offset = 0;
  for (const auto& record : ARecords) {
    offsets.push_back(offset);
    offset += 4 + static_cast<std::uint32_t>(record.Body.size());
  }
  return offsets;
}

std::uint32_t BoundSheetOffset(const testing_support::TStreamRecord& ARecord) {
  // The first four body bytes of a BOUNDSHEET record are the little-endian stream offset of its
  // sheet's BOF.
  return base::LoadLE32(ARecord.Body.data());
}

TEST(WorkbookLoad, TheEmptyWorkbookGivesItsGlobalsAndOneWorksheet) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  auto& globals = workbook->Globals();
  EXPECT_EQ(globals.Fonts().Count(), 4u);
  EXPECT_EQ(globals.Formats().Count(), 8u);
  EXPECT_EQ(globals.XF().Count(), 21u);
  // The lists stand where their first record stood: FONT after BOOKBOOL, then FORMAT, then XF.
  const auto& misc = globals.MiscRecords();
  std::vector<std::uint16_t> around;
  for (std::size_t i = 0; i < misc.Count(); ++i) around.push_back(misc[i]->Id());
  // BOOKBOOL is used as the anchor because the font, format and XF lists follow it in the
  // template.
  const auto bookBool = std::find(around.begin(), around.end(), rid::BookBool) - around.begin();
  // If BOOKBOOL is missing, find returns the end and this fails before the indexes below go out of
  // range.
  ASSERT_LT(bookBool + 4, static_cast<std::ptrdiff_t>(around.size()));
  // Each list is kept as a single misc entry with id 0 that wraps the whole list, where its first
  // record stood. The identity checks below show it is the same list object the globals expose.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(around[bookBool + k], 0) << "placeholder " << k;
  EXPECT_EQ(&dynamic_cast<engine::biff::TSubListRecord&>(*misc[bookBool + 1]).SubList(),
            &globals.Fonts());
  EXPECT_EQ(&dynamic_cast<engine::biff::TSubListRecord&>(*misc[bookBool + 2]).SubList(),
            &globals.Formats());
  EXPECT_EQ(&dynamic_cast<engine::biff::TSubListRecord&>(*misc[bookBool + 3]).SubList(),
            &globals.XF());
  EXPECT_EQ(std::count(around.begin(), around.end(), 0), 3);
  EXPECT_EQ(std::count(around.begin(), around.end(), rid::Style), 6);
  // These records are dropped at load time and are not kept among the misc records.
  for (std::uint16_t dropped : {rid::TabId, rid::RecalcId, rid::ExtSst})
    EXPECT_EQ(std::count(around.begin(), around.end(), dropped), 0) << dropped;

  ASSERT_EQ(globals.SheetCount(), 1u);
  EXPECT_EQ(globals.SheetName(0), u"Sheet1");
  ASSERT_EQ(workbook->SheetCount(), 1u);
  auto& sheet = workbook->WorkSheets(0);
  EXPECT_EQ(sheet.DefColWidth(), 8 * 293);
  EXPECT_EQ(sheet.DefRowHeight(), 255);
  EXPECT_TRUE(sheet.Selected());
  EXPECT_TRUE(sheet.Settings().ShowGridLines());
  EXPECT_EQ(workbook->ActiveSheet(), 0);
  EXPECT_EQ(globals.SST().Count(), 0u);
}

TEST(WorkbookSave, TheEmptyWorkbookComesBackWithoutItsDroppedRecords) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  const TRecordStream saved = ParseRecords(testing_support::SaveWorkbook(*workbook));

  // The template's records less TABID, RECALCID and INDEX; COUNTRY and BOOKEXT before the
  // directory; a new DIMENSIONS after the sheet's settings.
  TRecordStream expected;
  for (const auto& record : testing_support::TemplateRecords())
    if (record.Id != rid::TabId && record.Id != rid::RecalcId && record.Id != rid::Index)
      expected.push_back(record);
  // Moves the first record of id AId in front of the first record of id ABefore. The erase comes
  // first, so the target is searched in the shortened list.
  auto move = [&](std::uint16_t AId, std::uint16_t ABefore) {
    auto from =
        std::find_if(expected.begin(), expected.end(), [&](auto& r) { return r.Id == AId; });
    auto record = *from;
    expected.erase(from);
    expected.insert(
        std::find_if(expected.begin(), expected.end(), [&](auto& r) { return r.Id == ABefore; }),
        record);
  };
  move(rid::Country, rid::BoundSheet);
  move(0x0863, rid::BoundSheet);  // BOOKEXT
  move(rid::Dimensions, rid::Window2);
  // An empty sheet's used range: no rows, column 0.
  expected[Positions(expected, rid::Dimensions)[0]].Body =
      base::ParseHex("00 00 00 00 00 00 00 00 00 00 01 00 00 00");

  // Ids are compared first, so the body comparison below lines up index for index.
  ASSERT_EQ(RecordIds(saved), RecordIds(expected));
  const std::size_t boundSheet = Positions(saved, rid::BoundSheet)[0];
  // The first BOF opens the globals and the second opens the worksheet.
  const std::size_t sheetBof = Positions(saved, rid::Bof)[1];
  EXPECT_EQ(BoundSheetOffset(saved[boundSheet]), Offsets(saved)[sheetBof]);
  // The offset changes because records were dropped and moved. Only its two low bytes are taken
  // from the saved record, and the two high bytes must still match the template's.
  expected[boundSheet].Body[0] = saved[boundSheet].Body[0];
  expected[boundSheet].Body[1] = saved[boundSheet].Body[1];
  for (std::size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(saved[i].Body, expected[i].Body) << "record " << i << " id " << saved[i].Id;

  const std::size_t sst = Positions(saved, rid::Sst)[0];
  EXPECT_EQ(base::ToHex(saved[sst].Body), "00 00 00 00 00 00 00 00");
  // EXTSST was dropped at load, but the save writes a new one right after the SST. The empty SST
  // body is eight zero bytes.
  EXPECT_EQ(saved[sst + 1].Id, rid::ExtSst);
  EXPECT_EQ(base::ToHex(saved[sst + 1].Body), "08 00");
}

TEST(WorkbookSave, EveryDirectoryRecordPointsAtItsSheetsBof) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  workbook->InsertSheets(-1, 1, 2);
  const auto bytes = testing_support::SaveWorkbook(*workbook);
  const TRecordStream saved = ParseRecords(bytes);
  const auto offsets = Offsets(saved);
  const auto directory = Positions(saved, rid::BoundSheet);
  const auto bofs = Positions(saved, rid::Bof);
  ASSERT_EQ(directory.size(), 3u);
  // One BOF for the globals plus one per sheet, so the sheet BOFs are bofs[1] to bofs[3].
  ASSERT_EQ(bofs.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(BoundSheetOffset(saved[directory[i]]), offsets[bofs[i + 1]]) << i;
    // The BOF type word at body offset 2 is 0x0010 for every worksheet, unlike 0x0020 for the
    // chart and 0x0040 for the unknown sheet used below.
    EXPECT_EQ(base::LoadLE16(saved[bofs[i + 1]].Body.data() + 2), 0x0010);
  }

  auto reloaded = testing_support::LoadWorkbook(bytes);
  ASSERT_EQ(reloaded->SheetCount(), 3u);
  EXPECT_EQ(reloaded->Globals().SheetName(0), u"Sheet1");
  EXPECT_EQ(reloaded->Globals().SheetName(1), u"Sheet2");
  EXPECT_EQ(reloaded->Globals().SheetName(2), u"Sheet");
  // A second save of the reloaded workbook must give identical bytes, including the directory
  // offsets.
  EXPECT_EQ(testing_support::SaveWorkbook(*reloaded), bytes);
}

TEST(WorkbookLoad, MalformedStreams) {
  auto records = testing_support::TemplateRecords();
  struct TCase {
    const char* Name;
    TRecordStream Stream;
    std::string Message;
  };
  TRecordStream noBof = records;
  noBof.insert(noBof.begin(), Rec(rid::Window1, "00 00"));
  TRecordStream bofInGlobals = records;
  // Puts a copy of the globals' BOF at index 3, inside the globals section.
  bofInGlobals.insert(bofInGlobals.begin() + 3, records[0]);
  TRecordStream wrongVersion = records;
  // Changes the high byte of the BOF version word, so the template's 0x0600 becomes 0x0500.
  wrongVersion[0].Body[1] = 0x05;
  TRecordStream bofInSheet = records;
  // Inserts a BOF before the last record, which is the sheet's EOF.
  bofInSheet.insert(bofInSheet.end() - 1, records[0]);
  // The globals again after the first sheet, with a directory that lists a second sheet.
  const std::size_t sheetBof = Positions(records, rid::Bof)[1];
  const std::size_t boundSheet = Positions(records, rid::BoundSheet)[0];
  TRecordStream globalsTwice = records;
  testing_support::TStreamRecord secondSheet = records[boundSheet];
  // Changes the last name byte from '1' to '2', so the directory lists a second sheet for the
  // repeated section to fill.
  secondSheet.Body.back() = '2';  // "Sheet2"
  globalsTwice.insert(globalsTwice.begin() + static_cast<std::ptrdiff_t>(boundSheet), secondSheet);
  // Appends a copy of the globals section and then a copy of the sheet, so a second globals
  // section stands where the second sheet should be.
  globalsTwice.insert(globalsTwice.end(), records.begin(),
                      records.begin() + static_cast<std::ptrdiff_t>(sheetBof));
  globalsTwice.insert(globalsTwice.end(), records.begin() + static_cast<std::ptrdiff_t>(sheetBof),
                      records.end());
  const TCase cases[] = {
      {"first record not a BOF", noBof, "Error reading Excel records. File invalid"},
      {"BOF inside the globals", bofInGlobals, "Error reading Excel records. File invalid"},
      {"BOF inside a sheet", bofInSheet, "Error reading Excel records. File invalid"},
      {"globals twice", globalsTwice, "Error reading Excel records. File invalid"},
      {"BIFF5 BOF", wrongVersion, "Template file is saved with an invalid Excel version"},
      {"no globals", {Rec(rid::Eof), Rec(rid::Eof)}, "Error reading Excel records. File invalid"},
  };
  for (const auto& c : cases) {
    const auto bytes = JoinRecords(c.Stream);
    EXPECT_EQ(RaisedMessage([&] { testing_support::LoadWorkbook(bytes); }), c.Message) << c.Name;
  }
}

TEST(WorkbookLoad, AStrayEofBetweenSectionsIsSkippedAndTrailingRecordsAreNotRead) {
  auto records = testing_support::TemplateRecords();
  const auto sheetBof = Positions(records, rid::Bof)[1];
  // Inserts an extra EOF after the globals' EOF and before the sheet's BOF.
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(sheetBof), Rec(rid::Eof));
  // After the last sheet nothing is read, not even a record that could not stand there.
  records.push_back(Rec(rid::Window1, "00"));
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  EXPECT_EQ(workbook->SheetCount(), 1u);
  EXPECT_NO_THROW(testing_support::SaveWorkbook(*workbook));
}

TEST(WorkbookSave, SheetsThatTheDirectoryDoesNotListAreRefused) {
  // A macro project makes the save give every sheet a code name from its directory name.
  auto records = testing_support::TemplateRecords();
  const auto boundSheet = Positions(records, rid::BoundSheet)[0];
  // Removes the only directory record and adds a macro project. The load still yields the sheet,
  // but the save cannot name its code name from the directory.
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(boundSheet));
  records.insert(records.begin() + 1, Rec(rid::ObProj));
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  EXPECT_EQ(workbook->SheetCount(), 1u);
  EXPECT_EQ(RaisedMessage([&] { testing_support::SaveWorkbook(*workbook); }),
            "Error reading Excel records. File invalid");
}

TEST(WorkbookSave, VisibilityOfTheSelectedSheet) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  workbook->InsertSheets(-1, 1, 1);
  auto& globals = workbook->Globals();

  // A selected sheet that is hidden is refused, even though sheet 0 is still visible.
  globals.SetSheetVisible(1, TXlsSheetVisible::sv_Hidden);
  workbook->Sheets(1).SetSelected(true);
  EXPECT_EQ(RaisedMessage([&] { testing_support::SaveWorkbook(*workbook); }),
            "To save this file, you must select a visible sheet");

  globals.SetSheetVisible(1, TXlsSheetVisible::sv_Visible);
  globals.SetSheetVisible(0, TXlsSheetVisible::sv_VeryHidden);
  // With sheet 0 very hidden, WINDOW1's first visible tab must skip it. Word offset 10 holds the
  // active tab and 12 the first visible tab.
  workbook->SetActiveSheet(1);
  const TRecordStream saved = ParseRecords(testing_support::SaveWorkbook(*workbook));
  const auto& window1 = saved[Positions(saved, rid::Window1)[0]].Body;
  EXPECT_EQ(base::LoadLE16(window1.data() + 10), 1) << "active tab";
  EXPECT_EQ(base::LoadLE16(window1.data() + 12), 1) << "first visible tab";

  // Now sheet 0 is very hidden and sheet 1 hidden with no selection, so no sheet can be shown.
  globals.SetSheetVisible(1, TXlsSheetVisible::sv_Hidden);
  workbook->Sheets(1).SetSelected(false);
  EXPECT_EQ(RaisedMessage([&] { testing_support::SaveWorkbook(*workbook); }),
            "There are not visible sheets on the file");
}

TEST(WorkbookSave, ADirectoryThatDiffersFromTheSheetsIsRefused) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  // Inserts through the globals only, so the directory no longer matches the workbook's sheets.
  workbook->Globals().InsertSheets(-1, 1, 0, u"Sheet", 1);
  EXPECT_EQ(RaisedMessage([&] { testing_support::SaveWorkbook(*workbook); }),
            "Error reading Excel records. File invalid");
}

TEST(WorkbookSave, ASectionNotLoadedCannotBeWritten) {
  // A default-constructed workbook has never loaded its globals, so there is nothing the save can
  // write for that section.
  TWorkbook workbook;
  engine::biff::TMemoryRecordSink sink;
  EXPECT_EQ(RaisedMessage([&] { workbook.Globals().SaveToStream(sink); }),
            "A section of the workbook is not loaded");
}

// A workbook of the template's globals with a chart sheet and a sheet of an unknown kind
// after the worksheet.
TRecordStream WorkbookWithOtherSheets(const TRecordStream& AChart, const TRecordStream& AOther) {
  TRecordStream records = testing_support::TemplateRecords();
  const auto boundSheet = Positions(records, rid::BoundSheet)[0];
  // options 0x0200 (chart), "Chart1"; options 0x0100 (macro sheet), "Macro1"
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(boundSheet) + 1,
                 {Rec(rid::BoundSheet, "00 00 00 00 00 02 06 00 43 68 61 72 74 31"),
                  Rec(rid::BoundSheet, "00 00 00 00 00 01 06 00 4D 61 63 72 6F 31")});
  records.insert(records.end(), AChart.begin(), AChart.end());
  records.insert(records.end(), AOther.begin(), AOther.end());
  return records;
}

TEST(WorkbookLoad, ChartsAndUnknownSheetsComeBackRecordForRecord) {
  // BOF type word 0x0020 makes this section load as a chart.
  const std::string bof = "00 06 20 00 38 13 CD 07 C1 C0 00 00 06 03 00 00";
  const TRecordStream chart = {
      Rec(rid::Bof, bof),
      Rec(0x1060, "00 00 00 00 00 00 00 00 00 00"),  // FBI: dropped
      Rec(rid::Header, "00 00 00"),
      Rec(rid::Dimensions, "00 00 00 00 00 00 00 00 00 00 00 00 00 00"),  // consumed
      Rec(rid::Window2, "A0 04 00 00 00 00 40 00 00 00"),              // the sheet's: not selected
      Rec(0x1002, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"),  // CHART
      Rec(rid::ChartBegin),
      Rec(0x1003, "01 00 01 00 05 00 05 00 01 00 00 00"),  // SERIES
      Rec(rid::ChartBegin),
      Rec(rid::Window2, "B6 06 00 00 00 00 40 00 00 00"),  // nested: not the sheet's
      Rec(rid::ChartEnd),
      Rec(rid::ChartEnd),
      Rec(rid::CodeName, "06 00 00 43 68 61 72 74 31"),
      Rec(rid::Eof),
  };
  const TRecordStream other = {
      Rec(rid::Bof, "00 06 40 00 38 13 CD 07 C1 C0 00 00 06 03 00 00"),
      Rec(0x000D, "01 00"),  // CALCMODE
      Rec(0x1234, "01 02 03"),
      Rec(rid::Window2, "B6 06 00 00 00 00 40 00 00 00"),
      Rec(rid::Eof),
  };
  auto workbook = testing_support::LoadWorkbook(JoinRecords(WorkbookWithOtherSheets(chart, other)));
  ASSERT_EQ(workbook->SheetCount(), 3u);
  EXPECT_FALSE(workbook->IsWorksheet(1));
  EXPECT_EQ(dynamic_cast<engine::workbook::TTabrixChart&>(workbook->Sheets(1)).CodeName(),
            u"Chart1");
  // Only the WINDOW2 outside the ChartBegin/ChartEnd nesting counts as the chart's, and its flags
  // leave the chart unselected. The nested WINDOW2 is ignored.
  EXPECT_FALSE(workbook->Sheets(1).Selected()) << "the chart's own WINDOW2";
  // The unknown sheet's WINDOW2 is read, which makes it selected.
  EXPECT_TRUE(workbook->Sheets(2).Selected());
  EXPECT_EQ(RaisedMessage([&] { workbook->WorkSheets(2); }), "Sheet 2 is not a worksheet");

  const TRecordStream saved = ParseRecords(testing_support::SaveWorkbook(*workbook));
  const auto bofs = Positions(saved, rid::Bof);
  ASSERT_EQ(bofs.size(), 4u);
  // Splits the saved stream at the BOFs: bofs[2] starts the chart and bofs[3] the unknown sheet,
  // which runs to the end.
  TRecordStream savedChart(saved.begin() + static_cast<std::ptrdiff_t>(bofs[2]),
                           saved.begin() + static_cast<std::ptrdiff_t>(bofs[3]));
  TRecordStream savedOther(saved.begin() + static_cast<std::ptrdiff_t>(bofs[3]), saved.end());
  TRecordStream expectedChart = chart;
  expectedChart.erase(expectedChart.begin() + 1);  // FBI
  // After FBI at index 1 is removed, DIMENSIONS moves from index 3 to index 2, so this erase
  // removes DIMENSIONS.
  expectedChart.erase(expectedChart.begin() + 2);  // DIMENSIONS
  EXPECT_EQ(JoinRecords(savedChart), JoinRecords(expectedChart));
  // The unknown sheet must come back byte for byte.
  EXPECT_EQ(JoinRecords(savedOther), JoinRecords(other));
  const auto offsets = Offsets(saved);
  const auto directory = Positions(saved, rid::BoundSheet);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(BoundSheetOffset(saved[directory[i]]), offsets[bofs[i + 1]]) << i;
}

TEST(WorkbookLoad, DefaultColumnWidthFromDefColWidthAndStandardWidth) {
  struct TCase {
    TRecordStream Widths;
    int Expected;
  };
  // With no width records the default is 10 × 293 = 2930. STANDARDWIDTH 2000 wins over a
  // DEFCOLWIDTH of 8 in either order, but a DEFCOLWIDTH of 10 keeps 2930.
  const TCase cases[] = {
      {{}, 10 * 293},
      {{Rec(rid::DefColWidth, "0C 00")}, 12 * 293},
      {{Rec(rid::StandardWidth, "D0 07"), Rec(rid::DefColWidth, "08 00")}, 2000},
      {{Rec(rid::DefColWidth, "08 00"), Rec(rid::StandardWidth, "D0 07")}, 2000},
      {{Rec(rid::DefColWidth, "0A 00"), Rec(rid::StandardWidth, "D0 07")}, 10 * 293},
  };
  for (const auto& c : cases) {
    TRecordStream records = testing_support::TemplateRecords();
    const auto sheetBof = Positions(records, rid::Bof)[1];
    // Removes the template's DEFCOLWIDTH, so only the case's records set the width. They are
    // inserted right after the sheet's BOF.
    records.erase(records.begin() +
                  static_cast<std::ptrdiff_t>(Positions(records, rid::DefColWidth)[0]));
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(sheetBof) + 1, c.Widths.begin(),
                   c.Widths.end());
    auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
    EXPECT_EQ(workbook->WorkSheets(0).DefColWidth(), c.Expected) << c.Widths.size();
  }
}

}  // namespace

namespace {

TEST(WorkbookRows, ChartSeriesFollowRowsDeletedOnTheSheetTheyShow) {
  TRecordStream records = WorkbookWithOtherSheets(
      {Rec(rid::Bof, "00 06 20 00 38 13 CD 07 C1 C0 00 00 06 03 00 00"), Rec(rid::ChartBegin),
       // AI: values from Sheet1!$B$6 (ptgRef3d through sheet reference 0)
       Rec(rid::ChartAI, "01 02 00 00 00 00 07 00 3A 00 00 05 00 01 00"), Rec(rid::ChartEnd),
       Rec(rid::Eof)},
      {Rec(rid::Bof, "00 06 40 00 38 13 CD 07 C1 C0 00 00 06 03 00 00"), Rec(rid::Eof)});
  // This workbook's own sheets (3 of them), and one reference to Sheet1.
  auto directory = Positions(records, rid::BoundSheet).back();
  // SUPBOOK marks this workbook's own 3 sheets, and the single EXTERNSHEET entry maps reference 0
  // to sheet 0, which lets the chart's reference resolve to Sheet1.
  records.insert(
      records.begin() + static_cast<std::ptrdiff_t>(directory) + 1,
      {Rec(rid::SupBook, "03 00 01 04"), Rec(rid::ExternSheet, "01 00 00 00 00 00 00 00")});
  auto workbook = testing_support::LoadWorkbook(JoinRecords(records));
  // Deletes 2 rows starting at row 1 of sheet 0, so the referenced row 5 moves to 3 (bytes 05 00
  // become 03 00).
  workbook->DeleteRowsAndCols(0, 1, 2, 0, 0);
  const auto& chart = dynamic_cast<engine::workbook::TTabrixChart&>(workbook->Sheets(1));
  EXPECT_EQ(base::ToHex(chart.ChartRecords()[1]->Data()),
            "01 02 00 00 00 00 07 00 3A 00 00 03 00 01 00");
  // The reference points at sheet 0, so deleting rows on sheet 2 leaves it at row 3.
  workbook->DeleteRowsAndCols(2, 1, 2, 0, 0);  // rows of another sheet
  EXPECT_EQ(chart.ChartRecords()[1]->GetWord(11), 3);
}

TEST(WorkbookRows, CellsFormulasAndNamesFollowRowsDeletedOnASheet) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  workbook->InsertSheets(-1, 1, 1);
  auto& first = workbook->WorkSheets(0);
  auto& second = workbook->WorkSheets(1);
  // Puts 5 in row 4, column 0 (A5), which a formula on the second sheet and a name will point at.
  first.CellList().SetValueX2(4, 0, {base::TVariant::FromDouble(5), -1, false}, {}, false);
  second.CellList().SetCellRecord(0, 0,
                                  engine::formulas::TFormulaRecord::CreateFromFormula(
                                      u"=Sheet1!A5", second.FormulaContext(),
                                      workbook->Globals().SheetReferences(), 0, 0, 15, {}, false));
  workbook->Globals().AddName({u"Data", u"=Sheet1!$A$5", 0, -1}, first.FormulaContext());

  // Removing rows 1 and 2 moves row 4 to row 2, so the cell, the formula on the other sheet and
  // the name should all move to A3.
  workbook->DeleteRowsAndCols(0, 1, 2, 0, 0);
  EXPECT_EQ(first.CellList().GetValue(2, 0).Value.AsDouble(), 5);
  auto* formula = dynamic_cast<engine::formulas::TFormulaRecord*>(second.CellList().FindCell(0, 0));
  ASSERT_NE(formula, nullptr);
  EXPECT_EQ(base::Utf16ToUtf8(
                engine::formulas::DecodeFormula(formula->Data(), 22, second.FormulaContext())),
            "='Sheet1'!A3");
  // The lookup finds "Data" by the name "data", so name lookup ignores case. The row is 0-based: 2
  // is row 3.
  EXPECT_EQ(workbook->Globals().GetName(-1, u"data")->GetR1(), 2);

  // Copies row 0 once into row 0, which pushes row 2 down to 3. The name follows the shift.
  workbook->InsertAndCopyRowsAndCols(0, 0, 0, 0, 1, 0, 0, 0, 0, false);
  EXPECT_EQ(first.CellList().GetValue(3, 0).Value.AsDouble(), 5);
  EXPECT_EQ(workbook->Globals().GetName(-1, u"Data")->GetR1(), 3);
}

}  // namespace
