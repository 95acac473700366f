// The batch run's files at fault: a geography list or items file that is no file to read
// line by line, and a CSV output whose disk fills up during the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "form_fixture.h"

namespace {

using frontend_testing::FormFixture;
using frontend_testing::ReadBytes;
using frontend_testing::WriteBytes;
using TLines = std::vector<std::string>;

// Points the open descriptor of APath at /dev/full, as if its disk had just filled up: later
// writes fail with "no space left", what was written stays in the file.
void FillTheDiskUnder(const std::string& APath) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) != APath || error) continue;
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    ASSERT_GE(::dup2(full, std::stoi(entry.path().filename().string())), 0);
    ::close(full);
    return;
  }
  FAIL() << APath << " is not open";
}

class BatchFiles : public FormFixture {
 protected:
  BatchFiles() {
    FFake.Add("&for=state:06",
              {200, frontend_testing::CensusAnswer(R"("NAME","B01001_001E","B19013_001E","state")",
                                                   R"("California","39356104","96334","06")")});
    FForm->FormShow();
  }
};

TEST_F(BatchFiles, ListAndItemsFilesThatAreNoTextFilesEndTheRunWithAFileError) {
  ASSERT_EQ(::mkfifo(FDir.File("geo_pipe.txt").c_str(), 0600), 0);
  std::filesystem::create_directory(FDir.Path() / "geo_folder.txt");
  const std::string folderError = "error: I/O error " + std::to_string(EISDIR) + ".";
  struct TCase {
    std::string ItemsFile;
    std::string GeoListFile;
    std::string Error;
  };
  const TCase cases[] = {
      {FDir.File("geo_folder.txt"), FDir.File("geo_test.txt"), folderError},
      {FDir.File("items_acs_base.txt"), FDir.File("geo_folder.txt"), folderError},
      // A pipe without a writer would hold the open, a device would never end.
      {FDir.File("items_acs_base.txt"), FDir.File("geo_pipe.txt"), "error: File access denied."},
      {FDir.File("items_acs_base.txt"), "/dev/zero", "error: File access denied."},
      {"/dev/urandom", FDir.File("geo_test.txt"), "error: File access denied."},
  };
  WriteBytes(FDir.File("geo_test.txt"), "040-23-5-06\n");
  for (const auto& c : cases) {
    FUi.Events.clear();
    FForm->Boxes().ItemsFile = c.ItemsFile;
    FForm->Boxes().GeoListFile = c.GeoListFile;
    FForm->Button2Click();
    EXPECT_EQ(FUi.Events, TLines{c.Error}) << c.ItemsFile << " " << c.GeoListFile;
  }
  EXPECT_TRUE(FServer.Targets().empty());
}

TEST_F(BatchFiles, AFullDiskEndsTheRunAndKeepsTheLinesWrittenBefore) {
  UseGeoList("040-23-5-06\n040-23-5-06\n040-23-5-06\n040-23-5-06\n040-23-5-06\n");
  FUi.OnProcessMessages = [&] {
    if (FUi.Events.back() == "status: 4") FillTheDiskUnder(FDir.File("newfile.csv"));
  };
  FForm->Button2Click();
  EXPECT_EQ(FUi.Events,
            (TLines{"status: 1", "status: 2", "status: 3", "status: 4", "error: Disk full."}));
  const std::string line = "\"040\",\"23\",\"5\",\"California\",\"39356104\",\"96334\",\"06\"\r\n";
  EXPECT_EQ(
      ReadBytes(FDir.File("newfile.csv")),
      "\"sumlev\",\"year\",\"acspgm\",\"item1\",\"item2\",\"item3\",\r\n" + line + line + line);
  // Closing the window finds nothing left over to write.
  FUi.Events.clear();
  FForm->FormClose();
  EXPECT_TRUE(FUi.Events.empty());
}

}  // namespace
