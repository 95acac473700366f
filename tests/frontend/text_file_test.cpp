/*
 * Tests the text reader and writer, the codes and messages of the file errors they raise, file
 * removal, and the items-file reader, each against files in a fresh temporary folder. The helpers
 * write and read raw bytes so that line endings can be checked exactly. FileErrorOf turns a raised
 * base::EFileError into a code and message pair, or 0 and an empty text when nothing is raised.
 */
#include "frontend/text_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "base/file_error.h"
#include "frontend/items_file.h"
#include "support/temp_dir.h"

namespace {

using frontend::TTextReader;
using frontend::TTextWriter;
using testing_support::TTempDir;

// Binary mode keeps CR and LF bytes exactly as given. The stream is a temporary, so the file is
// closed by the end of the statement.
void WriteBytes(const std::string& APath, std::string_view ABytes) {
  std::ofstream(APath, std::ios::binary) << ABytes;
}

std::string ReadBytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  // Reads to the end as raw bytes, so a file that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The error code and message a call raises.
template <class F>
std::pair<int, std::string> FileErrorOf(F ACall) {
  try {
    ACall();
  } catch (const base::EFileError& error) {
    return {error.Code(), error.Message()};
  }
  // Code 0 means the call raised no file error. Other exception types are not caught and pass on.
  return {0, ""};
}

TEST(TextReader, SplitsLinesAtLfAndCrLfAndDropsLoneCr) {
  TTempDir dir;
  // The lone CR inside tw\ro is dropped, giving two. The blank line gives an empty string, and
  // last needs no line break of its own.
  WriteBytes(dir.File("a.txt"), "one\r\ntw\ro\nthree\n\nlast");
  TTextReader reader(dir.File("a.txt"));
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  EXPECT_EQ(reader.ReadLine(), "");  // past the end: empty, no error
  reader.Close();
}

TEST(TextReader, EndsWhenNoByteIsLeft) {
  TTempDir dir;
  WriteBytes(dir.File("a.txt"), "x\n");
  TTextReader reader(dir.File("a.txt"));
  EXPECT_EQ(reader.ReadLine(), "x");
  EXPECT_TRUE(reader.Eof());  // a final line break opens no further line
  WriteBytes(dir.File("empty.txt"), "");
  EXPECT_TRUE(TTextReader(dir.File("empty.txt")).Eof());
}

TEST(TextWriter, EndsEveryLineWithCrLf) {
  TTempDir dir;
  TTextWriter writer;
  writer.Open(dir.File("out.csv"));
  writer.WriteLine("\"a\",");
  writer.WriteLine("");
  // Read before Close: the lines must already be in the file, so WriteLine does not hold them
  // back.
  EXPECT_EQ(ReadBytes(dir.File("out.csv")), "\"a\",\r\n\r\n");  // handed over at once
  writer.Close();
  writer.Open(dir.File("out.csv"));  // created again: emptied
  writer.Close();
  EXPECT_EQ(ReadBytes(dir.File("out.csv")), "");
}

TEST(TextFiles, RaiseTheConventionsFileErrors) {
  TTempDir dir;
  using TResult = std::pair<int, std::string>;
  EXPECT_EQ(FileErrorOf([&] { TTextReader r(dir.File("missing.txt")); }),
            TResult(2, "The specified file was not found"));
  EXPECT_EQ(FileErrorOf([&] { TTextReader r(dir.File("no-folder/a.txt")); }),
            TResult(3, "Invalid file name - %s"));
  // A 5000-character name is refused with the same code and message as a missing folder.
  EXPECT_EQ(FileErrorOf([&] { TTextReader r(std::string(5000, 'a')); }),
            TResult(3, "Invalid file name - %s"));
  EXPECT_EQ(FileErrorOf([&] {
              TTextWriter w;
              w.Open(dir.File("no-folder/out.csv"));
            }),
            TResult(3, "Invalid file name - %s"));
  EXPECT_EQ(FileErrorOf([&] {
              TTextWriter w;
              // Writing before Open raises an error instead of writing anywhere.
              w.WriteLine("x");
            }),
            TResult(103, "I/O error 103"));
  EXPECT_EQ(FileErrorOf([&] {
              TTextWriter w;
              // /dev/full fails every write as if the disk were full.
              w.Open("/dev/full");
              w.WriteLine("x");
            }),
            TResult(101, "Disk full"));
  // A folder opens but cannot be read.
  EXPECT_EQ(FileErrorOf([&] { TTextReader(dir.Path().string()).ReadLine(); }),
            TResult(EISDIR, "I/O error " + std::to_string(EISDIR)));
}

TEST(TextReader, RefusesAFileItMayNotRead) {
  TTempDir dir;
  WriteBytes(dir.File("geo_secret.txt"), "040-23-5-06\n");
  std::filesystem::permissions(dir.File("geo_secret.txt"), std::filesystem::perms::none);
  auto codeOfOpening = [&] {
    return FileErrorOf([&] { TTextReader r(dir.File("geo_secret.txt")); });
  };
  // Only a user other than the superuser is stopped by the permissions. As superuser, the check
  // moves to a child process.
  if (::geteuid() != 0) {
    EXPECT_EQ(codeOfOpening(), std::make_pair(5, std::string("File access denied")));
    return;
  }
  // The superuser reads everything: try it as nobody.
  std::filesystem::permissions(
      dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child hands back the code raised on opening as its exit status, or 99 when it cannot
  // change its user. The parent expects 5.
  if (child == 0) _exit(::setuid(65534) == 0 ? codeOfOpening().first : 99);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
}

TEST(TextWriter, KeepsWholeLinesOnlyWhenAWriteFails) {
  TTempDir dir;
  TTextWriter writer;
  writer.Open(dir.File("out.csv"));
  writer.WriteLine("\"first\"");
  // The file may not grow past 20 bytes, so the second line is cut short by the system.
  struct sigaction ignore {
  }, previous{};
  // Ignoring SIGXFSZ makes the oversized write fail with EFBIG instead of ending the process. Both
  // settings are restored afterwards because they affect the whole process.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit limit{}, before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  limit = before;
  // The first line takes 9 bytes with CR LF. The second takes 24, so together they pass the
  // 20-byte limit.
  limit.rlim_cur = 20;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  auto error = FileErrorOf([&] { writer.WriteLine("\"second, and too long\""); });
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(error.first, EFBIG);
  // Only the whole first line remains; any bytes the system took from the second line are gone.
  EXPECT_EQ(ReadBytes(dir.File("out.csv")), "\"first\"\r\n");
  // Nothing of the failed line comes back later.
  writer.WriteLine("\"third\"");
  writer.Close();
  EXPECT_EQ(ReadBytes(dir.File("out.csv")), "\"first\"\r\n\"third\"\r\n");
}

TEST(RemoveFileIfPresent, ToleratesAMissingFileButNotAMissingFolder) {
  TTempDir dir;
  WriteBytes(dir.File("a.csv"), "x");
  frontend::RemoveFileIfPresent(dir.File("a.csv"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.csv")));
  EXPECT_NO_THROW(frontend::RemoveFileIfPresent(dir.File("a.csv")));
  // A missing folder still raises, with the code used for an invalid file name.
  EXPECT_EQ(FileErrorOf([&] { frontend::RemoveFileIfPresent(dir.File("gone/a.csv")); }).first, 3);
}

TEST(ItemsFile, GivesCodesAndLabels) {
  struct TCase {
    std::string Content;
    std::string Items;
    std::vector<std::string> Labels;
  };
  const TCase cases[] = {
      // Labels are characters 12 to 21, unchanged: after an 11-character code, the space too.
      {"NAME        Name       Area\nB01001_001E TotPop     Total\nB19013_001E MedHHInc\n",
       "NAME,B01001_001E,B19013_001E",
       {" Name     ", " TotPop   ", " MedHHInc"}},
      {"B01001_001E TotPop", "B01001_001E", {" TotPop"}},
      // A line without a space is all code; a short line has an empty label.
      {"B01001_001E\r\nNAME\r\n", "B01001_001E,NAME", {"", ""}},
      // An empty file still gives one (empty) item; a blank line in the middle does too.
      {"", "", {""}},
      {"A x\n\nB y", "A,,B", {"", "", ""}},
  };
  TTempDir dir;
  for (const auto& c : cases) {
    // The same file name is rewritten for each case, so each case reads only its own content.
    WriteBytes(dir.File("items_x.txt"), c.Content);
    auto list = frontend::ReadItemsFile(dir.File("items_x.txt"));
    // Items are the codes joined by commas in line order. Labels are kept as read, leading space
    // included.
    EXPECT_EQ(list.Items, c.Items) << c.Content;
    EXPECT_EQ(list.Labels, c.Labels) << c.Content;
  }
}

TEST(ItemsFile, HasALabelForEveryLine) {
  TTempDir dir;
  std::string content;
  for (int i = 1; i <= 60; ++i)
    content += "B01001_" + std::to_string(100 + i) + "E Label" + std::to_string(i) + "\n";
  WriteBytes(dir.File("items_many.txt"), content);
  auto list = frontend::ReadItemsFile(dir.File("items_many.txt"));
  // Sixty lines must give sixty labels, and the last label comes from the last line.
  ASSERT_EQ(list.Labels.size(), 60u);
  EXPECT_EQ(list.Labels[59], " Label60");
}

}  // namespace
