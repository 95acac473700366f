// The window's road end to end: the sample batch downloaded from the local HTTPS server (which
// serves the stored sample answers), then "Create XLS"; the workbook beside the output path is
// read by python3-xlrd cell by cell and passes the full xls-check. A missing reader makes the
// test SKIP, never pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontend/download/answer_cache.h"
#include "frontend/download/curl_downloader.h"
#include "frontend/form1.h"
#include "frontend/recording_interface.h"
#include "run_command.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"

namespace {

using interop_testing::RunCommand;
using interop_testing::TRun;

std::string ReadBytes(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stored answer of a request, found by the name the answer cache gives its address.
void ServeSampleAnswer(const httplib::Request& ARequest, httplib::Response& AResponse) {
  const std::filesystem::path stored =
      std::filesystem::path(VEXA2_SAMPLES) / "cache" /
      frontend::TCachingDownloader::CacheFileName("https://127.0.0.1" + ARequest.target);
  if (!std::filesystem::exists(stored)) {
    AResponse.status = 400;
    AResponse.set_content("error: no stored answer", "text/plain");
    return;
  }
  AResponse.set_content(ReadBytes(stored), "application/json;charset=utf-8");
}

class WindowExport : public testing::Test {
 protected:
  WindowExport() {
    std::filesystem::copy_file(std::filesystem::path(VEXA2_SAMPLES) / "items_acs_base.txt",
                               FDir.Path() / "items_acs_base.txt");
    frontend::TFormSettings settings;
    settings.ProgramFolder = FDir.Path().string() + "/";
    settings.BatchAnswerFile = FDir.File("apifile.csv");
    settings.CsvOutputFile = FDir.File("newfile.csv");
    settings.Service = {FServer.Base(), "testkey"};
    FForm = std::make_unique<frontend::TForm1>(FUi, FDownloader, settings);
  }

  // The grid's texts as check_grid_export.py reads them.
  std::string WriteGridTexts() {
    const grid::TSpreadGrid& grid = FForm->Grid();
    std::ofstream out(FDir.File("grid.tsv"), std::ios::binary);
    for (int row = 0; row < grid.RowCount(); ++row)
      for (int col = 0; col < grid.ColCount(); ++col)
        out << grid.Cells(col, row) << (col + 1 < grid.ColCount() ? '\t' : '\n');
    return FDir.File("grid.tsv");
  }

  testing_support::TTempDir FDir;
  testing_support::THttpsTestServer FServer{FDir.Path(), ServeSampleAnswer};
  frontend::TCurlDownloader FDownloader{{FServer.CaFile()}};
  frontend_testing::TRecordingInterface FUi;
  std::unique_ptr<frontend::TForm1> FForm;
};

TEST_F(WindowExport, TheSampleBatchsWorkbookReadsBackInEveryReader) {
  FForm->FormShow();
  FForm->Boxes().GeoListFile = std::string(VEXA2_SAMPLES) + "/geo_irvinesd.txt";
  FForm->Button2Click();
  FForm->Button14Click();
  FForm->FormClose();
  const std::string workbook = FDir.File("items_acs_base.xls");
  ASSERT_EQ(FUi.Events.back(), "message: Saved to XLS: " + workbook);
  ASSERT_EQ(FForm->Grid().RowCount(), 8);  // the header and the seven sample geographies
  EXPECT_EQ(FForm->Grid().Cells(3, 1), "04013216813");

  // 24-pixel rows and 64-pixel columns less their 2-pixel margins.
  TRun run = RunCommand("/usr/bin/python3 " VEXA2_CHECK_GRID_EXPORT " " + WriteGridTexts() + " " +
                        workbook + " 330 2267");
  if (run.ExitCode == 77) GTEST_SKIP() << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;

  if (!std::filesystem::exists(VEXA2_XLS_CHECK))
    GTEST_SKIP() << "xls-check not found at " VEXA2_XLS_CHECK;
  run = RunCommand(std::string(VEXA2_XLS_CHECK) + " --strict " + workbook);
  if (run.ExitCode == 3) GTEST_SKIP() << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
}

}  // namespace
