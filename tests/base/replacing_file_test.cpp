// A file that replaces its target only when complete: committed, abandoned, and refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/file_error.h"
#include "base/replacing_file.h"
#include "support/temp_dir.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadText(const std::string& AName) {
  std::ifstream in(AName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::string& AName, const std::string& AText) {
  std::ofstream(AName, std::ios::binary) << AText;
}

// Counts every entry directly in AFolder, folders included, so a temporary file left beside the
// target raises the count.
std::size_t FilesIn(const std::filesystem::path& AFolder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(AFolder)) ++count;
  return count;
}

TEST(ReplacingFile, TheTargetChangesOnlyOnCommit) {
  testing_support::TTempDir dir;
  const std::string target = dir.File("book.xls");
  WriteText(target, "old");
  {
    base::TReplacingFile file(target);
    // 11 is the length of "new content".
    file.Stream().Write(std::string_view("new content").data(), 11);
    EXPECT_EQ(ReadText(target), "old") << "written beside the target";
    // The temporary file lies in the target's own folder, not in a system temporary folder.
    EXPECT_EQ(std::filesystem::path(file.TemporaryName()).parent_path(), dir.Path());
    file.Commit();
  }
  EXPECT_EQ(ReadText(target), "new content");
  // One entry means the temporary file is gone once the commit has replaced the target.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(ReplacingFile, AnAbandonedFileLeavesTheTargetAndNoTemporaryFile) {
  testing_support::TTempDir dir;
  const std::string target = dir.File("book.xls");
  WriteText(target, "old");
  {
    base::TReplacingFile file(target);
    file.Stream().Write(std::string_view("partial").data(), 7);
  }
  EXPECT_EQ(ReadText(target), "old");
  // The partial text reached neither the target nor a leftover file.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);

  // Without a target before, nothing is left at all.
  { base::TReplacingFile file(dir.File("new.xls")); }
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.xls")));
  // The count is still 1 for book.xls: the abandoned file made neither new.xls nor a temporary
  // file.
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(ReplacingFile, AMissingFolderIsAFileError) {
  testing_support::TTempDir dir;
  try {
    base::TReplacingFile file(dir.File("none/book.xls"));
    ADD_FAILURE() << "no error";
  } catch (const base::EFileError& e) {
    EXPECT_EQ(e.Code(), base::kFileNotFound);
  }
  // Zero entries: neither the folder "none" nor a temporary file was created by the failed
  // constructor.
  EXPECT_EQ(FilesIn(dir.Path()), 0u);
}

}  // namespace
