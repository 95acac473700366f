// Saves that the file system refuses: a read-only folder, and a file that may not be replaced.
// The save raises the facade's overwrite message and the folder keeps exactly what it held.
#include <map>

#include "facade_fixture.h"
#include "support/unprivileged.h"

namespace {

using namespace facade_tests;
using testing_support::TFolderFault;

std::map<std::string, std::vector<std::uint8_t>> Contents(const std::filesystem::path& AFolder) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

TEST(XlsFileSave, AFolderThatRefusesTheFileGivesTheOverwriteMessageAndKeepsItsFiles) {
  struct TCase {
    const char* Name;
    TFolderFault Fault;
    bool FileExists;
  };
  const TCase cases[] = {
      {"new file in a read-only folder", TFolderFault::ReadOnly, false},
      {"existing file in a read-only folder", TFolderFault::ReadOnly, true},
      {"existing file of another user in a shared folder", TFolderFault::FileMayNotBeReplaced,
       true},
  };
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    testing_support::TTempDir dir;
    const std::filesystem::path folder = dir.Path() / "out";
    const std::string name = (folder / "book.xls").string();
    std::filesystem::create_directory(folder);
    if (c.FileExists) WriteBytes(name, old);
    if (auto reason = testing_support::MakeFaultyFolder(folder, c.Fault)) {
      std::cout << "[ SKIPPED  ] " << c.Name << ": " << *reason << "\n";
      continue;
    }
    const auto before = Contents(folder);

    // Allowed to overwrite: the file system alone refuses.
    auto file = Connected(true);
    file->NewFile(1);
    file->SetCellValue(1, 1, base::TVariant::FromDouble(7));
    const testing_support::TChildResult saved = testing_support::RunUnprivileged(
        [&] { return RaisedMessage([&] { file->Save(true, name, {}, {}, nullptr); }); });
    if (!saved.Ran) GTEST_SKIP() << saved.Text;
    EXPECT_EQ(saved.Text,
              "Can't write to file \"" + name + "\". Check it is not in use by another user");
    EXPECT_EQ(Contents(folder), before);
  }
}

}  // namespace
