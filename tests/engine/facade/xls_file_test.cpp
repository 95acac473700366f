// The workbook facade's life cycle: new workbooks from the empty workbook, files opened and
// saved (overwriting, failures, the save formats of an adapter), the modified flag, and the
// sheets of the workbook.
#include <signal.h>
#include <sys/resource.h>

#include "base/file_error.h"
#include "base/little_endian.h"
#include "base/utf.h"
#include "engine/facade/excel_adapter.h"
#include "engine/template/empty_workbook.h"
#include "engine/template/template_store.h"
#include "facade_fixture.h"

namespace {

using namespace facade_tests;
namespace rid = engine::biff::rid;
using engine::facade::TExcelSaveFormatNative;
using engine::facade::TXLSAdapter;

// Counts every entry in the folder, so the save tests can prove that no temporary or partial file
// is left behind.
std::size_t FilesIn(const std::filesystem::path& AFolder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(AFolder)) ++count;
  return count;
}

TEST(XlsFileNew, OneSheetIsTheEmptyWorkbookWithTheSaveRulesApplied) {
  testing_support::TTempDir dir;
  auto file = NewWorkbook(1);
  EXPECT_EQ(file->SheetCount(), 1);
  EXPECT_EQ(file->ActiveSheet(), 1);
  EXPECT_EQ(file->ActiveSheetName(), u"Sheet1");
  const std::string name = dir.File("new.xls");
  file->Save(true, name, {}, {}, nullptr);

  // Each saved record is compared with the template's. TABID, RECALCID and INDEX are dropped, and
  // DIMENSIONS gets the expected body. BOUNDSHEET, SST and EXTSST are held back in tail and put
  // just before the next EOF, the end of the globals.
  const std::vector<std::uint8_t> document = ReadBytes(name);
  // The template's records without TABID, RECALCID and INDEX, the directory written after the
  // other global records (so after COUNTRY and BOOKEXT), the string table last; the sheet
  // directory points at the sheet's BOF, and the empty sheet's DIMENSIONS spans column A.
  TRecordStream expected;
  TRecordStream tail;
  for (const auto& record : testing_support::TemplateRecords()) {
    if (record.Id == rid::TabId || record.Id == rid::RecalcId || record.Id == rid::Index) continue;
    if (record.Id == rid::Dimensions) {
      expected.push_back(
          testing_support::Rec(rid::Dimensions, "00 00 00 00 00 00 00 00 00 00 01 00 00 00"));
      continue;
    }
    if (record.Id == rid::BoundSheet || record.Id == rid::Sst || record.Id == rid::ExtSst)
      tail.push_back(record);
    else if (record.Id == rid::Eof && !tail.empty()) {
      expected.insert(expected.end(), tail.begin(), tail.end());
      expected.push_back(record);
      tail.clear();
    } else
      expected.push_back(record);
  }
  TRecordStream saved = WorkbookRecords(document);
  // The sheet's BOF is the second BOF. Its stream offset is the sum of the 4-byte header plus body
  // of every record before it. That offset is stored in the first four bytes of the expected
  // BOUNDSHEET body, which is the only field of the template that has to change.
  const std::size_t sheetBof = Positions(saved, rid::Bof).at(1);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < sheetBof; ++i) offset += 4 + saved[i].Body.size();
  base::StoreLE32(expected[Positions(expected, rid::BoundSheet).at(0)].Body.data(),
                  static_cast<std::uint32_t>(offset));
  // Ids are compared first, so a record out of order fails once here instead of as a cascade of
  // body mismatches.
  ASSERT_EQ(testing_support::RecordIds(saved), testing_support::RecordIds(expected));
  for (std::size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(base::ToHex(saved[i].Body), base::ToHex(expected[i].Body)) << "record " << i;
  EXPECT_EQ(base::ToHex(saved[Positions(saved, rid::ExtSst).at(0)].Body), "08 00");

  // The property streams travel unchanged.
  for (std::u16string_view stream :
       {engine::tmpl::kSummaryInformationName, engine::tmpl::kDocumentSummaryInformationName})
    EXPECT_EQ(StreamOf(document, stream), StreamOf(engine::tmpl::EmptyWorkbookBytes(), stream));
}

// Read by position, sheets 1 to 3 are named Sheet1, Sheet2 and Sheet.
TEST(XlsFileNew, InsertedSheetsAreNamedFromSheetAndStandInFrontOfEarlierOnes) {
  auto file = NewWorkbook(3);
  ASSERT_EQ(file->SheetCount(), 3);
  std::vector<std::u16string> names;
  for (int i = 1; i <= 3; ++i) {
    file->SetActiveSheet(i);
    names.push_back(file->ActiveSheetName());
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Sheet1", u"Sheet2", u"Sheet"}));
  EXPECT_TRUE(file->InvalidateFormulas()) << "inserting sheets marks the workbook modified";
}

TEST(XlsFileSave, AnExistingFileIsReplacedOnlyWhenAllowed) {
  testing_support::TTempDir dir;
  const std::string name = dir.File("book.xls");
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  WriteBytes(name, old);

  // NewWorkbook does not allow overwriting. The save raises the overwrite message and leaves the
  // old bytes as they were.
  auto refusing = NewWorkbook();
  EXPECT_EQ(RaisedMessage([&] { refusing->Save(true, name, {}, {}, nullptr); }),
            "Can't write to file \"" + name + "\". Check it is not in use by another user");
  EXPECT_EQ(ReadBytes(name), old);

  // Connected(true) allows overwriting. The file then holds exactly the saved bytes, and the
  // folder holds one file, so nothing temporary is left behind.
  auto allowing = Connected(true);
  allowing->NewFile(1);
  allowing->SetCellValue(1, 1, base::TVariant::FromDouble(5));
  allowing->Save(true, name, {}, {}, nullptr);
  EXPECT_EQ(ReadBytes(name), Saved(*allowing));
  EXPECT_EQ(FilesIn(dir.Path()), 1u);

  // The name callback may move the file; the test is made on the name it gives.
  allowing->SetAllowOverwritingFiles(false);
  std::vector<int> formats;
  // With overwriting off again, the callback is given format 0 and returns a new name. The
  // overwrite test is made on moved.xls, which does not exist, so the save succeeds.
  allowing->Save(
      true, name,
      [&](engine::facade::TExcelFile&, int AFormat, std::string& AName) {
        formats.push_back(AFormat);
        AName = dir.File("moved.xls");
      },
      {}, nullptr);
  EXPECT_EQ(formats, std::vector<int>{0});
  EXPECT_TRUE(std::filesystem::exists(dir.File("moved.xls")));
}

TEST(XlsFileSave, AFailedSaveLeavesNoPartialFileAndTheOldOneAsItWas) {
  testing_support::TTempDir dir;
  const std::string name = dir.File("book.xls");
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};

  // The workbook refuses to be written after the document has begun.
  auto file = Connected(true);
  file->NewFile(1);
  // With its only sheet hidden, the workbook refuses to be written. No file appears, and an
  // existing file keeps its old bytes.
  file->SetActiveSheetVisible(engine::facade::TXlsSheetVisible::sv_Hidden);
  EXPECT_EQ(RaisedMessage([&] { file->Save(true, name, {}, {}, nullptr); }),
            "To save this file, you must select a visible sheet");
  EXPECT_EQ(FilesIn(dir.Path()), 0u);

  WriteBytes(name, old);
  EXPECT_THROW(file->Save(true, name, {}, {}, nullptr), base::Exception);
  EXPECT_EQ(ReadBytes(name), old);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);

  // The file system refuses the bytes half-way (a file size limit, as a full disk would).
  file->SetActiveSheetVisible(engine::facade::TXlsSheetVisible::sv_Visible);
  // 2000 rows make the document larger than the 8192-byte limit set below, so the write fails
  // part-way.
  for (int row = 1; row <= 2000; ++row) file->SetCellValue(row, 1, base::TVariant::FromDouble(row));
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  limited.rlim_cur = 8192;
  ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string message = RaisedMessage([&] { file->Save(true, name, {}, {}, nullptr); });
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, SIG_DFL);
  // The limit and the signal handler are restored before these checks. The message is the
  // file-error text for EFBIG, the old file keeps its bytes, and no partial file remains.
  EXPECT_EQ(message, base::FileErrorMessage(EFBIG));
  EXPECT_EQ(ReadBytes(name), old);
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(XlsFileSave, TextFormatsOfAnAdapterWriteNothingButKeepTheOverwriteTest) {
  testing_support::TTempDir dir;
  TXLSAdapter adapter;
  // The CSV format writes no file. But when a file of that name exists and overwriting is off, the
  // save still raises the overwrite message. With overwriting allowed, it leaves the existing file
  // untouched.
  adapter.SetSaveFormat({TExcelSaveFormatNative::snCSVComma});
  auto file = Connected(false, &adapter);
  file->NewFile(1);
  file->Save(true, dir.File("book.csv"), {}, {}, nullptr);
  EXPECT_EQ(FilesIn(dir.Path()), 0u);

  WriteBytes(dir.File("book.csv"), std::vector<std::uint8_t>{'x'});
  EXPECT_EQ(RaisedMessage([&] { file->Save(true, dir.File("book.csv"), {}, {}, nullptr); }),
            "Can't write to file \"" + dir.File("book.csv") +
                "\". Check it is not in use by another user");
  file->SetAllowOverwritingFiles(true);
  file->Save(true, dir.File("book.csv"), {}, {}, nullptr);
  EXPECT_EQ(ReadBytes(dir.File("book.csv")), std::vector<std::uint8_t>{'x'});

  // Both formats: the stream callback is asked for each, in format order.
  adapter.SetSaveFormat({TExcelSaveFormatNative::snTabDelimited, TExcelSaveFormatNative::snXLS});
  std::vector<int> asked;
  base::TMemoryStream output;
  // The stream callback is asked with formats 0 and 3 in that order, and both times it hands back
  // the same stream. Only the XLS bytes end up in the stream, equal to a plain save.
  file->Save(
      true, "", {},
      [&](engine::facade::TExcelFile&, int AFormat, base::TByteStream*& AStream) {
        asked.push_back(AFormat);
        AStream = &output;
      },
      nullptr);
  EXPECT_EQ(asked, (std::vector<int>{0, 3}));
  EXPECT_EQ(output.Data(), Saved(*file));
}

TEST(XlsFileOpen, FilesAreFoundWhereTheAdapterSaysOrComeFromItsStore) {
  testing_support::TTempDir dir;
  auto written = NewWorkbook(2);
  written->Save(true, dir.File("found.xls"), {}, {}, nullptr);

  TXLSAdapter adapter;
  adapter.SetBasePathToOpen(dir.Path().string());
  auto file = Connected(false, &adapter);
  // A relative name is searched under the adapter's base path. A missing file is reported with the
  // full path, whether it was asked for by a relative or an absolute name.
  file->OpenFileAndSearch("found.xls");
  EXPECT_EQ(file->SheetCount(), 2);
  EXPECT_FALSE(file->InvalidateFormulas());
  EXPECT_EQ(RaisedMessage([&] { file->OpenFileAndSearch("none.xls"); }),
            "Can't find the file \"" + dir.File("none.xls") + "\"");
  EXPECT_EQ(RaisedMessage([&] { file->OpenFileAndSearch(dir.File("none.xls")); }),
            "Can't find the file \"" + dir.File("none.xls") + "\"");

  // Without an adapter a missing file is the file system's error.
  auto plain = Connected();
  EXPECT_EQ(RaisedMessage([&] { plain->OpenFileAndSearch(dir.File("none.xls")); }),
            "The specified file was not found");

  // The store records the name it is asked for and answers with the bytes of a new three-sheet
  // workbook. So OpenFile reads three sheets without touching the file system.
  class TStore final : public engine::tmpl::TXlsBaseTemplateStore {
   public:
    std::vector<std::uint8_t> GetStoredFile(std::u16string_view AName) override {
      Asked = std::u16string(AName);
      auto book = NewWorkbook(3);
      return Saved(*book);
    }
    bool IsUpToDate() override { return true; }
    void Refresh() override {}
    std::u16string Asked;
  } store;
  adapter.SetTemplateStore(&store);
  file->OpenFile("stored.xls");
  EXPECT_EQ(store.Asked, u"stored.xls");
  EXPECT_EQ(file->SheetCount(), 3);
}

TEST(XlsFileOpen, MalformedInputRaisesTheEngineMessages) {
  auto file = Connected();
  // 600 bytes of 'x' are not a compound document, and loading raises an engine exception.
  base::TMemoryStream notADocument(std::vector<std::uint8_t>(600, 'x'));
  EXPECT_THROW(file->LoadFromStream(notADocument), base::Exception);

  // A document whose workbook stream has no globals.
  std::vector<std::uint8_t> document = WorkbookWithChart();
  base::TSpanStream source(document);
  base::TMemoryStream broken;
  {
    container::TOle2File ole(source);
    ole.SelectStream(u"Workbook");
    ole.PrepareForWrite(broken, u"Workbook");
    const std::uint8_t eof[] = {0x0A, 0x00, 0x00, 0x00};
    ole.WriteMem(eof, sizeof eof);
    ole.Close();
  }
  // The stream is rewound after writing, or the load would begin at its end.
  broken.SetPosition(0);
  EXPECT_EQ(RaisedMessage([&] { file->LoadFromStream(broken); }),
            "Error reading Excel records. File invalid");

  // A facade built without a workbook raises the Connect message on its first use.
  auto notConnected = std::make_unique<TXLSFile>(nullptr, false, EnUs());
  EXPECT_EQ(RaisedMessage([&] { notConnected->NewFile(1); }),
            "There is no workbook to work on: Connect was not called");
}

TEST(XlsFileModified, ValuesAndRowsMarkTheWorkbookFormatsDoNotAndASaveAsksForRecalculation) {
  base::TMemoryStream stream(Saved(*NewWorkbook()));
  auto file = Connected();
  file->LoadFromStream(stream);
  // A freshly loaded file is not marked. The formula, format, width and merge below leave it
  // unmarked as well.
  EXPECT_FALSE(file->InvalidateFormulas());
  file->SetCellFormulaX(1, 1, u"=1+1");
  file->SetCellFormat(1, 2, 15);
  file->SetColumnWidth(1, 3000);
  file->MergeCells(3, 1, 4, 2);
  EXPECT_FALSE(file->InvalidateFormulas());

  // A save without the flag keeps the formula's cached result (the number 0).
  auto formulaResult = [&] {
    TRecordStream records = WorkbookRecords(Saved(*file));
    return base::ToHex(
        std::span(records[Positions(records, rid::Formula).at(0)].Body).subspan(6, 8));
  };
  EXPECT_EQ(formulaResult(), "00 00 00 00 00 00 00 00");
  file->SetCellValue(2, 1, base::TVariant::FromDouble(1));
  EXPECT_TRUE(file->InvalidateFormulas());
  EXPECT_EQ(formulaResult(), "02 00 00 00 00 00 FF FF");
  // Clearing the flag by hand does not stop the next row deletion from setting it again.
  file->SetInvalidateFormulas(false);
  file->DeleteRows(5, 1);
  EXPECT_TRUE(file->InvalidateFormulas());
}

TEST(XlsFileSheets, TheActiveSheetIsWhereOperationsGoTheSelectedOneWhatTheFileShows) {
  auto file = NewWorkbook(2);
  file->SetActiveSheet(2);
  file->SetCellValue(1, 1, base::TVariant::FromString(u"on Sheet2"));
  file->SetActiveSheet(1);
  EXPECT_TRUE(file->GetCellValue(1, 1).IsEmpty());

  auto selectedTab = [&] {
    TRecordStream records = WorkbookRecords(Saved(*file));
    // Byte 10 of the WINDOW1 body holds the selected tab, counted from 0.
    return records[Positions(records, rid::Window1).at(0)].Body.at(10);
  };
  EXPECT_EQ(selectedTab(), 0) << "writing ActiveSheet changes nothing in the workbook";
  // SelectSheet changes only what the saved file shows (tab 1). ActiveSheet stays 1.
  file->SelectSheet(2);
  EXPECT_EQ(file->ActiveSheet(), 1);
  EXPECT_EQ(selectedTab(), 1);

  // Setting a sheet number beyond the count is accepted. The error comes at the first cell read,
  // naming the valid range 1 to 2.
  file->SetActiveSheet(3);
  EXPECT_EQ(RaisedMessage([&] { file->GetCellValue(1, 1); }),
            "The active sheet 3 is not a sheet of the workbook (1 to 2)");
}

TEST(XlsFileSheets, DeletingSheetsKeepsAnActiveAndSelectedSheet) {
  auto file = NewWorkbook(3);
  file->SetActiveSheet(2);
  // This delete is refused with the visible-sheet message.
  EXPECT_EQ(RaisedMessage([&] { file->DeleteSheet(3); }),
            "There are not visible sheets on the file");
  file->SelectSheet(3);
  file->SetActiveSheet(3);
  file->DeleteSheet(1);
  EXPECT_EQ(file->SheetCount(), 2);
  EXPECT_EQ(file->ActiveSheet(), 2);
  base::TMemoryStream reopened(Saved(*file));
  auto again = Connected();
  again->LoadFromStream(reopened);
  EXPECT_EQ(again->ActiveSheet(), 2) << "the last sheet became the window's active sheet";

  file->SetActiveSheet(1);
  file->ClearSheet();
  // The new name must differ from the other sheets' names. Code names are compared without regard
  // to case, and the message repeats the name as it was given.
  EXPECT_EQ(RaisedMessage([&] { file->SetActiveSheetName(u"Sheet2"); }),
            "Sheet name already exists: Sheet2");
  file->SetActiveSheetCodeName(u"First");
  file->SetActiveSheet(2);
  EXPECT_EQ(RaisedMessage([&] { file->SetActiveSheetCodeName(u"FIRST"); }),
            "Sheet name already exists: FIRST");
}

TEST(XlsFileSheets, FormulasOfALoadedFileFollowRowsInsertedOnTheSheetTheyReferTo) {
  testing_support::TTempDir dir;
  auto written = NewWorkbook(2);
  written->SetCellFormula(1, 1, u"=Sheet!A3*2");
  written->Save(true, dir.File("formulas.xls"), {}, {}, nullptr);

  auto file = Connected();
  file->OpenFile(dir.File("formulas.xls"));
  file->SetActiveSheet(2);
  // After the insert on the second sheet, the reference to A3 on that sheet moves to A5 in the
  // formula on sheet 1.
  file->InsertAndCopyRows(1, 1, 1, 2, false);
  file->SetActiveSheet(1);
  EXPECT_EQ(file->GetCellFormula(1, 1), u"='Sheet'!A5*2");
  file->SetActiveSheet(2);
  // After the sheets are copied, the formula's sheet is at position 2, and its reference still
  // reads 'Sheet'!A5.
  file->InsertAndCopySheets(-1, 1, 1);
  file->SetActiveSheet(2);
  EXPECT_EQ(file->GetCellFormula(1, 1), u"='Sheet'!A5*2") << "the sheets moved along";
}

TEST(XlsFileSheets, OtherKindsOfSheetTakeNoCellsAndReadNeutralValues) {
  std::vector<std::uint8_t> document = WorkbookWithChart();
  base::TSpanStream source(document);
  auto file = Connected();
  file->LoadFromStream(source);
  file->SetActiveSheet(2);
  EXPECT_FALSE(file->IsWorksheet());
  // On the chart sheet, cell, width and grid-line writes are ignored and do not mark the workbook.
  // The reads return the fixed neutral values checked below.
  file->SetCellValue(1, 1, base::TVariant::FromDouble(1));
  file->SetCellString(1, 1, u"12", u"", u"");
  file->SetColumnWidth(1, 5000);
  file->SetShowGridLines(false);
  EXPECT_FALSE(file->InvalidateFormulas());
  EXPECT_EQ(file->GetCellFormat(1, 1), -1);
  EXPECT_EQ(file->GetColumnFormat(1), -1);
  EXPECT_EQ(file->GetRowFormat(1), 0);
  EXPECT_EQ(file->GetColumnWidth(1), 0);
  EXPECT_EQ(file->DefaultColWidth(), 10);
  EXPECT_EQ(file->DefaultRowHeight(), 255);
  EXPECT_EQ(file->MaxRow(), 0);
  EXPECT_TRUE(file->ShowGridLines());
  EXPECT_EQ(file->PrintScale(), 100);
  file->SetActiveSheet(1);
  EXPECT_TRUE(file->IsWorksheet());
  EXPECT_EQ(file->MaxRow(), 0) << "the cell went nowhere";
}

TEST(XlsFileUnsupported, PicturesCommentsAndLinksSaySo) {
  auto file = NewWorkbook();
  // Unsupported calls that return data raise a message naming the method. CopyToClipboard and
  // RefreshPivotTables return without raising.
  EXPECT_EQ(RaisedMessage([&] { file->AddImage({}, engine::facade::TPictureType::Png, {}, {}); }),
            "AddImage is not supported by this workbook engine");
  EXPECT_EQ(RaisedMessage([&] { file->HyperLinkCount(); }),
            "HyperLinkCount is not supported by this workbook engine");
  file->CopyToClipboard();
  file->RefreshPivotTables();
}

}  // namespace
