// A worksheet section with cells loaded and saved through the workbook: text cells from the
// shared strings, runs of numbers, formula cells with their text results and shared formulas,
// rows and column settings.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "engine/biff/record_ids.h"
#include "engine/formulas/formula_decoder.h"
#include "support/record_bytes.h"
#include "support/workbook_streams.h"

namespace {

namespace rid = engine::biff::rid;
using testing_support::JoinRecords;
using testing_support::RaisedMessage;
using testing_support::Rec;
using testing_support::TRecordStream;

// The template with cells in its sheet (before WINDOW2) and two shared strings.
TRecordStream WorkbookWithCells(const TRecordStream& ACells) {
  // The SST body is swapped so the string index in the LABELSST record of kCells points at a known
  // text.
  TRecordStream records = testing_support::TemplateRecords();
  for (auto& record : records)
    if (record.Id == rid::Sst)  // 2 uses, 2 strings: "Hi", "Yo"
      record.Body = base::ParseHex("02 00 00 00 02 00 00 00 02 00 00 48 69 02 00 00 59 6F");
  // The first WINDOW2 is searched for; inserting before it puts the cells inside the sheet, and if
  // none were found the iterator would be end() and the cells would go after the last record.
  auto window2 =
      std::find_if(records.begin(), records.end(), [](auto& r) { return r.Id == rid::Window2; });
  records.insert(window2, ACells.begin(), ACells.end());
  return records;
}

// The records keep the order the loader needs: the STRING follows its FORMULA, and the SHRFMLA
// follows the first formula that points into it; without a formula before them these records make
// the load fail.
const TRecordStream kCells = {
    // COLINFO: columns B..C, width 12 characters, XF 15
    Rec(rid::ColInfo, "01 00 02 00 00 0C 0F 00 00 00 00 00"),
    // ROW 0: columns 0..4, height 255
    Rec(rid::Row, "00 00 00 00 04 00 FF 00 00 00 00 00 00 01 0F 00"),
    // A1: string 1 ("Yo")
    Rec(rid::LabelSst, "00 00 00 00 0F 00 01 00 00 00"),
    // B1..C1: 1.0 and 2
    Rec(rid::MulRk, "00 00 01 00 0F 00 00 00 F0 3F 0F 00 0A 00 00 00 02 00"),
    // D1: =A1, a text result in the STRING record after it
    Rec(rid::Formula,
        "00 00 03 00 0F 00 00 00 00 00 00 00 FF FF 02 00 00 00 00 00 05 00 24 00 00 00 C0"),
    Rec(rid::String, "02 00 00 59 6F"),
    // A2 and A3 share =A1 relative to each cell: ptgExp to A2, then SHRFMLA with ptgRefN
    Rec(rid::Formula,
        "01 00 00 00 0F 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 05 00 01 01 00 00 00"),
    Rec(rid::ShrFmla, "01 00 02 00 00 00 00 02 05 00 2C FF FF 00 C0"),
    Rec(rid::Formula,
        "02 00 00 00 0F 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 05 00 01 01 00 00 00"),
};

// A missing cell or a cell that is not a formula gives a marker text, so the EXPECT shows a
// readable mismatch instead of a null dereference. The tokens are decoded from byte 22 of the
// record data onward.
std::string FormulaText(engine::workbook::TWorkSheet& ASheet, int ARow, int ACol) {
  auto* formula =
      dynamic_cast<engine::formulas::TFormulaRecord*>(ASheet.CellList().FindCell(ARow, ACol));
  if (!formula) return "(no formula)";
  return base::Utf16ToUtf8(
      engine::formulas::DecodeFormula(formula->Data(), 22, ASheet.FormulaContext()));
}

// Called on the loaded and on the reloaded workbook, so both sides are checked alike.
void ExpectCells(engine::workbook::TWorkbook& AWorkbook) {
  auto& sheet = AWorkbook.WorkSheets(0);
  auto& cells = sheet.CellList();
  EXPECT_EQ(cells.GetValue(0, 0).Value.AsString(), u"Yo");
  EXPECT_EQ(cells.GetValue(0, 1).Value.AsDouble(), 1.0);
  EXPECT_EQ(cells.GetValue(0, 2).Value.AsDouble(), 2.0);
  EXPECT_TRUE(cells.GetValue(0, 3).IsFormula);
  EXPECT_EQ(FormulaText(sheet, 0, 3), "=A1");
  EXPECT_EQ(FormulaText(sheet, 1, 0), "=A1");
  // The shared formula is relative: A2 refers one row up to A1, so the same tokens in A3 refer one
  // row up to A2.
  EXPECT_EQ(FormulaText(sheet, 2, 0), "=A2");
  // Column B lies in the COLINFO range; column D lies outside it and keeps the default width, 8 *
  // 293.
  EXPECT_EQ(sheet.Cells().GetColWidth(1), 0x0C00);
  EXPECT_EQ(sheet.Cells().GetColWidth(3), 8 * 293);
}

TEST(WorksheetCells, LoadedCellsAreSavedAndLoadBackTheSame) {
  auto workbook = testing_support::LoadWorkbook(JoinRecords(WorkbookWithCells(kCells)));
  ExpectCells(*workbook);
  // D1's cached result comes from the STRING record after its FORMULA, not from the SST.
  EXPECT_EQ(workbook->WorkSheets(0).CellList().GetValue(0, 3).Value.AsString(), u"Yo");

  const auto saved = testing_support::SaveWorkbook(*workbook);
  auto reloaded = testing_support::LoadWorkbook(saved);
  ExpectCells(*reloaded);
  // Only the string a cell refers to is written back: A1 uses one of the two template strings, and
  // D1's result is kept outside the SST.
  EXPECT_EQ(reloaded->Globals().SST().Count(), 1u) << "the unused string is dropped";
  // Saving the reloaded workbook again must give the same bytes, so a second round trip changes
  // nothing.
  EXPECT_EQ(testing_support::SaveWorkbook(*reloaded), saved);
}

TEST(WorksheetCells, RecordsThatNeedAFormulaBeforeThem) {
  // Each record in turn stands alone where the cells go; `<< id` names the one that did not raise
  // the error.
  for (std::uint16_t id : {rid::String, rid::ShrFmla, rid::Array}) {
    const auto bytes = JoinRecords(WorkbookWithCells({Rec(id, "01 00 01 00 00 00 00 00 00 00")}));
    EXPECT_EQ(RaisedMessage([&] { testing_support::LoadWorkbook(bytes); }),
              "Error reading Excel records. File invalid")
        << id;
  }
}

TEST(WorksheetCells, ARangeOfCellsSavedAsAWorkbook) {
  auto workbook = testing_support::LoadWorkbook(JoinRecords(WorkbookWithCells(kCells)));
  engine::biff::TMemoryRecordSink sink;
  // Only B1:C1 of sheet 0 is saved; cells outside it read back as absent, with XF -1.
  workbook->SaveRangeToStream(sink, 0, {1, 0, 2, 0}, false);  // B1:C1
  auto part = testing_support::LoadWorkbook(sink.Bytes());
  auto& cells = part->WorkSheets(0).CellList();
  EXPECT_EQ(cells.GetValue(0, 0).XF, -1);
  EXPECT_EQ(cells.GetValue(0, 1).Value.AsDouble(), 1.0);
  EXPECT_EQ(cells.GetValue(0, 2).Value.AsDouble(), 2.0);
  EXPECT_EQ(cells.GetValue(0, 3).XF, -1);
  EXPECT_EQ(cells.GetValue(1, 0).XF, -1);
  EXPECT_EQ(part->WorkSheets(0).OriginalDimensions().FirstCol, 1);
  // LastCol is 3 for a range ending at column 2 (C): the stored dimension runs one past the last
  // column.
  EXPECT_EQ(part->WorkSheets(0).OriginalDimensions().LastCol, 3);
}

TEST(WorksheetCells, CellsSetOnSheetsOfANewWorkbookAreSaved) {
  auto workbook = testing_support::LoadTemplateWorkbook();
  // After this the workbook has sheets 0, 1 and 2, which the cells below are set on.
  workbook->InsertSheets(-1, 1, 2);
  const engine::records::TXlsCellValue text{base::TVariant::FromString(u"Total"), -1, false};
  const engine::records::TXlsCellValue number{base::TVariant::FromDouble(2.5), -1, false};
  workbook->WorkSheets(0).CellList().SetValueX2(0, 0, text, {}, false);
  workbook->WorkSheets(2).CellList().SetValueX2(40, 3, number, {}, false);
  auto reloaded = testing_support::LoadWorkbook(testing_support::SaveWorkbook(*workbook, true));
  EXPECT_EQ(reloaded->WorkSheets(0).CellList().GetValue(0, 0).Value.AsString(), u"Total");
  EXPECT_EQ(reloaded->WorkSheets(2).CellList().GetValue(40, 3).Value.AsDouble(), 2.5);
  // The middle sheet got no value and must come back with no cells.
  EXPECT_EQ(reloaded->WorkSheets(1).CellList().Count(), 0u);
}

}  // namespace

namespace {

// ClearValues resets more than the cells: column widths, the code name and the zoom go back to
// what the template's sheet has.
TEST(WorksheetCells, ClearingASheetGivesItTheEmptyWorkbooksSheetAgain) {
  auto workbook = testing_support::LoadWorkbook(JoinRecords(WorkbookWithCells(kCells)));
  auto& sheet = workbook->WorkSheets(0);
  sheet.SetCodeName(u"Sheet1");
  sheet.Settings().SetSheetZoom(150);
  sheet.ClearValues();
  EXPECT_EQ(sheet.CellList().Count(), 0u);
  EXPECT_EQ(sheet.Cells().GetColWidth(1), 8 * 293);
  EXPECT_FALSE(sheet.HasCodeName());
  EXPECT_EQ(sheet.Settings().SheetZoom(), 100);
  auto reloaded = testing_support::LoadWorkbook(testing_support::SaveWorkbook(*workbook));
  // Once no cell refers to the texts, saving drops them from the SST.
  EXPECT_EQ(reloaded->Globals().SST().Count(), 0u) << "the cleared texts are released";
}

}  // namespace
