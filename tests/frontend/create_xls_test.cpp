// "Create XLS" through TForm1: the workbook's name, the message before the export, a file
// replaced, the grid as it stands before any run, errors, "Open XLS" and the busy flag.
#include <gtest/gtest.h>

#include "engine/facade/xls_file.h"
#include "form_fixture.h"
#include "frontend/workbook_export.h"

namespace {

using frontend_testing::CensusAnswer;
using frontend_testing::FormFixture;
using frontend_testing::ReadBytes;
using frontend_testing::WriteBytes;
using TLines = std::vector<std::string>;

TEST(WorkbookPathFor, ReplacesTheExtensionOfTheFileNameOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"/p/items_acs_base.dbf", "/p/items_acs_base.xls"},
      {"/p/results", "/p/results.xls"},      // no extension: appended
      {"/p.d/results", "/p.d/results.xls"},  // a dot of a folder is no extension
      {"/p/a.b.dbf", "/p/a.b.xls"},          // only the last extension
      {"/p/trailing.", "/p/trailing.xls"},   // an empty extension
      {"relative.csv", "relative.xls"},
      {"", ".xls"},
  };
  for (auto [output, workbook] : cases) EXPECT_EQ(frontend::WorkbookPathFor(output), workbook);
}

class CreateXls : public FormFixture {
 protected:
  CreateXls() { FForm->FormShow(); }

  std::string Workbook() const { return FDir.File("items_acs_base.xls"); }

  // The saved workbook, opened by the engine.
  static std::unique_ptr<engine::facade::TXLSFile> Open(const std::string& AName) {
    auto file =
        std::make_unique<engine::facade::TXLSFile>(nullptr, false, base::TXlsLocaleSettings{});
    file->Connect();
    file->OpenFile(AName);
    return file;
  }
};

TEST_F(CreateXls, BeforeAnyRunSavesTheGridAsItStandsBesideTheOutputPath) {
  bool existedAtMessage = true;
  FUi.OnMessage = [&] { existedAtMessage = std::filesystem::exists(Workbook()); };
  FForm->Button14Click();

  EXPECT_EQ(FUi.Events, (TLines{"message: Saved to XLS: " + Workbook()}));
  EXPECT_FALSE(existedAtMessage);  // the message comes before the export
  auto file = Open(Workbook());
  EXPECT_EQ(file->SheetCount(), 1);
  EXPECT_EQ(file->ActiveSheetName(), u"Sheet1");
  // The empty 5 x 10 grid: its sizes, and cells in the grid's font without values.
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(file->GetRowHeight(row), 330) << row;
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(file->GetColumnWidth(col), 2267) << col;
  EXPECT_EQ(file->MaxRow(), 10);
  EXPECT_EQ(file->MaxCol(), 5);
  EXPECT_TRUE(file->GetCellValue(10, 5).IsEmpty());
  const engine::records::TTabrixFont font = file->GetFormatList(file->GetCellFormat(10, 5)).Font;
  EXPECT_EQ(font.Name, u"Tahoma");
  EXPECT_EQ(font.Size20, 165);
}

TEST_F(CreateXls, ReplacesAnExistingFileWithoutAQuestionAndOpensItWhenAsked) {
  WriteBytes(Workbook(), "an older workbook");
  FForm->Grid().SetCells(0, 0, "Irvine");
  FForm->Grid().SetCells(1, 0, "04");
  FForm->Grid().SetCells(2, 0, "307670");
  FForm->Boxes().OpenXls = true;
  FForm->Button14Click();

  EXPECT_EQ(FUi.Events, (TLines{"message: Saved to XLS: " + Workbook(), "open: " + Workbook()}));
  auto file = Open(Workbook());
  EXPECT_EQ(file->GetCellValue(1, 1).AsString(), u"Irvine");
  EXPECT_EQ(file->GetCellValue(1, 2).AsString(), u"04");
  EXPECT_EQ(file->GetCellValue(1, 3).AsDouble(), 307670);

  FForm->Boxes().OutputFile = FDir.File("results");
  FForm->Button14Click();
  EXPECT_TRUE(std::filesystem::exists(FDir.File("results.xls")));
}

// The window's settings replace a file without asking; under the asking policy the question
// is the user interface's confirmation box, and No leaves the file as it was.
TEST_F(CreateXls, TheOverwriteQuestionGoesToTheUserInterface) {
  WriteBytes(Workbook(), "an older workbook");
  FForm->Exporter().Options().ExportOverwrite = gridexport::TOverwriteMode::omWarn;
  FForm->Boxes().OpenXls = true;
  FForm->Button14Click();
  EXPECT_EQ(FUi.Events,
            (TLines{"message: Saved to XLS: " + Workbook(),
                    "confirm: File " + Workbook() + " already exists\rOk to overwrite ?"}));
  EXPECT_EQ(ReadBytes(Workbook()), "an older workbook");

  FUi.ConfirmAnswer = true;
  FUi.Events.clear();
  FForm->Button14Click();
  EXPECT_EQ(FUi.Events.back(), "open: " + Workbook());
  EXPECT_EQ(Open(Workbook())->SheetCount(), 1);
}

TEST_F(CreateXls, AnErrorEndsTheCommandAfterTheMessageAndOpensNothing) {
  FForm->Boxes().OutputFile = FDir.File("missing/out.dbf");
  FForm->Boxes().OpenXls = true;
  FForm->Button14Click();
  EXPECT_EQ(FUi.Events, (TLines{"message: Saved to XLS: " + FDir.File("missing/out.xls"),
                                "error: The specified file was not found."}));

  // A folder in the workbook's place is never replaced.
  std::filesystem::create_directory(Workbook());
  WriteBytes(Workbook() + "/kept.txt", "kept");
  FForm->Boxes().OutputFile = FDir.File("items_acs_base.dbf");
  FUi.Events.clear();
  FForm->Button14Click();
  EXPECT_EQ(FUi.Events, (TLines{"message: Saved to XLS: " + Workbook(),
                                "error: Can't write to file \"" + Workbook() +
                                    "\". Check it is not in use by another user."}));
  EXPECT_EQ(ReadBytes(Workbook() + "/kept.txt"), "kept");
}

TEST_F(CreateXls, IsKeptOutWhileARunIsInProgress) {
  FFake.Add("&for=state:06", {200, CensusAnswer(R"("NAME","B01001_001E","state")",
                                                R"("California","39538223","06")")});
  UseGeoList("040-23-5-06\n");
  FUi.OnProcessMessages = [&] { FForm->Button14Click(); };
  FForm->Button2Click();
  EXPECT_EQ(FUi.Events, (TLines{"status: 1", "message: done"}));
  EXPECT_FALSE(std::filesystem::exists(Workbook()));

  FUi.OnProcessMessages = nullptr;
  FForm->Button14Click();
  auto file = Open(Workbook());
  EXPECT_EQ(file->GetCellValue(2, 4).AsString(), u"06");  // geoid: text, its zero kept
  EXPECT_EQ(file->GetCellValue(2, 6).AsDouble(), 39538223);
}

}  // namespace
