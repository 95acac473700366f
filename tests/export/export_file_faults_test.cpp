// The export through the engine's workbook into folders that refuse the file: the workbook's
// "Can't write to file" refusal reaches the caller and the folder keeps exactly what it held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "base/exception.h"
#include "engine/facade/xls_file.h"
#include "export/grid_excel_io.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace {

using gridexport::TOverwriteMode;
using testing_support::TFolderFault;

// Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string,
// because the stream yields no characters.
std::string ContentOf(const std::filesystem::path& AFile) {
  std::ifstream file(AFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Maps each direct entry's file name to its bytes, without going into subfolders. Because the
// result is a map, two snapshots compare equal whatever order the directory lists them in. The
// directory_iterator throws if the folder itself cannot be listed.
std::map<std::string, std::string> Contents(const std::filesystem::path& AFolder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    files[entry.path().filename().string()] = ContentOf(entry.path());
  return files;
}

class ExportFileFaults : public ::testing::Test {
 protected:
  // The grid holds "NAME" at row 0, column 0 and "42" at row 1, column 1. The factory gives the
  // exporter a fresh engine workbook each time it asks for one, so no state carries over between
  // exports.
  ExportFileFaults() : Grid(2, 2), Exporter([] { return MakeWorkbook(); }) {
    gridexport::UseWindowSettings(Exporter, Grid);
    Grid.SetCells(0, 0, "NAME");
    Grid.SetCells(1, 1, "42");
  }

  static std::unique_ptr<engine::facade::TXLSFile> MakeWorkbook() {
    return std::make_unique<engine::facade::TXLSFile>(nullptr, false, base::TXlsLocaleSettings{});
  }

  // A workbook whose A1 holds AText, saved as AFile.
  static void WriteWorkbook(const std::string& AFile, const std::u16string& AText) {
    auto book = MakeWorkbook();
    book->Connect();
    book->NewFile(1);
    book->SetCellValue(1, 1, base::TVariant::FromString(AText));
    book->Save(true, AFile, {}, {}, nullptr);
  }

  // Opens the saved file in a workbook separate from the exporter's and reads A1 as text. The
  // check therefore sees what reached the disk, not what the exporter held in memory.
  static std::u16string A1Of(const std::string& AFile) {
    auto book = MakeWorkbook();
    book->Connect();
    book->OpenFile(AFile);
    return book->GetCellValue(1, 1).ToText();
  }

  // Declared before Grid and Exporter, so the temporary folder exists before they are built and
  // outlives them on destruction.
  testing_support::TTempDir Dir;
  grid::TSpreadGrid Grid;
  gridexport::TGridExcelIO Exporter;
};

TEST_F(ExportFileFaults, AFolderThatRefusesTheFileKeepsWhatItHeld) {
  struct TCase {
    const char* Name;
    TFolderFault Fault;
    bool FileExists;
    TOverwriteMode Mode;
  };
  // FileExists puts an old workbook in place before the fault is applied. Mode becomes the
  // exporter's ExportOverwrite, so the omNever case reuses the existing name rather than replacing
  // it.
  const TCase cases[] = {
      {"new file, read-only folder", TFolderFault::ReadOnly, false, TOverwriteMode::omAlways},
      {"replaced file, read-only folder", TFolderFault::ReadOnly, true, TOverwriteMode::omAlways},
      {"file reused, read-only folder", TFolderFault::ReadOnly, true, TOverwriteMode::omNever},
      {"replaced file of another user, shared folder", TFolderFault::FileMayNotBeReplaced, true,
       TOverwriteMode::omAlways},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets its own subfolder named after it, so the fault set up for one case cannot
    // affect the next.
    const std::filesystem::path folder = Dir.Path() / c.Name;
    const std::string name = (folder / "items_acs_base.xls").string();
    std::filesystem::create_directory(folder);
    // The old workbook must be written before MakeFaultyFolder, since afterwards the folder no
    // longer accepts writes.
    if (c.FileExists) WriteWorkbook(name, u"old");
    // A returned reason means this machine cannot produce the fault. Only that case is reported
    // and passed over, and the remaining cases still run.
    if (auto reason = testing_support::MakeFaultyFolder(folder, c.Fault)) {
      std::cout << "[ SKIPPED  ] " << c.Name << ": " << *reason << "\n";
      continue;
    }
    const auto before = Contents(folder);
    Exporter.Options().ExportOverwrite = c.Mode;
    // The lambda turns a base::Exception into its message and a normal return into "(nothing
    // raised)", so one text comparison catches both a wrong message and a missing refusal.
    const testing_support::TChildResult exported = testing_support::RunUnprivileged([&] {
      try {
        Exporter.XLSExport(name);
      } catch (const base::Exception& error) {
        return std::string(error.what());
      }
      return std::string("(nothing raised)");
    });
    // GTEST_SKIP returns from the test body, so once the child cannot run, the remaining cases are
    // skipped as well.
    if (!exported.Ran) GTEST_SKIP() << exported.Text;
    // Every case, omNever included, expects the same message, quoting the full path as passed to
    // XLSExport.
    EXPECT_EQ(exported.Text,
              "Can't write to file \"" + name + "\". Check it is not in use by another user");
    // The folder must end byte-for-byte as it began, with no leftover new file and with any old
    // workbook untouched.
    EXPECT_EQ(Contents(folder), before);
  }
}

// A folder is no file to replace: it stays with what it holds, and the save refuses the name.
TEST_F(ExportFileFaults, AFolderOfTheWorkbooksNameStays) {
  const std::filesystem::path name = Dir.Path() / "items_acs_base.xls";
  std::filesystem::create_directory(name);
  std::ofstream(name / "inside.txt") << "kept";
  EXPECT_THROW(Exporter.XLSExport(name.string()), base::Exception);
  // Exactly one entry in the temporary folder means the failed save left no file beside the folder
  // of the same name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
  EXPECT_EQ(Contents(name), (std::map<std::string, std::string>{{"inside.txt", "kept"}}));
}

TEST_F(ExportFileFaults, AnOrdinaryFolderGetsTheNewFileInPlaceOfTheOld) {
  const std::string name = Dir.File("items_acs_base.xls");
  WriteWorkbook(name, u"old");
  // A1 of the saved file must come from grid cell 0,0. A single entry in the folder shows the old
  // workbook was replaced in place, with nothing left beside it.
  ASSERT_TRUE(Exporter.XLSExport(name));
  EXPECT_EQ(A1Of(name), u"NAME");
  EXPECT_EQ(Contents(Dir.Path()).size(), 1u);
}

}  // namespace
