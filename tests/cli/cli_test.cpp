// vexa2-cli run as a program: the offline batch of the samples, the local HTTPS stand-in of the
// service, workbooks dumped and resaved, and bad usage.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "base/build_info.h"
#include "engine/facade/xls_file.h"
#include "engine/formulas/cell_formulas.h"
#include "engine/records/cell_records.h"
#include "support/fault_server.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"

// The current environment, copied into each child with the test's changes.
extern char** environ;

namespace {

using testing_support::TFault;
using testing_support::TFaultPlan;
using testing_support::TTempDir;

std::string ReadBytes(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Status stays -1 when the program could not be started or did not exit normally.
struct TResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs AProgram (looked up in PATH unless it has a "/") in AFolder with the environment
// changed by AEnvironment (an empty value removes the variable).
TResult RunProgram(const std::string& AProgram, const std::filesystem::path& AFolder,
                   const std::vector<std::string>& AArguments,
                   const std::map<std::string, std::string>& AEnvironment = {}) {
  std::vector<std::string> environment;
  // Each inherited variable named in AEnvironment is dropped, so a given value replaces it and an
  // empty value leaves it out.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    if (!AEnvironment.contains(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : AEnvironment)
    if (!value.empty()) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers point into environment's strings, which are not changed again until the spawn has
  // finished.
  for (auto& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);

  // argv[0] is the program as given, followed by the arguments.
  std::vector<std::string> words{AProgram};
  words.insert(words.end(), AArguments.begin(), AArguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The child's stdout and stderr go to files in AFolder, which are read and then removed so no
  // extra entries stay in the folder.
  const std::string out = (AFolder / ".stdout").string(), err = (AFolder / ".stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child starts in AFolder, so relative names such as "book.xls" are found there.
  posix_spawn_file_actions_addchdir_np(&actions, AFolder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  TResult result;
  // posix_spawnp searches PATH; when the spawn fails, no wait happens and Status keeps -1.
  if (posix_spawnp(&pid, AProgram.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal also reports -1.
    result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.Out = ReadBytes(out);
  result.Err = ReadBytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return result;
}

TResult RunCli(const std::filesystem::path& AFolder, const std::vector<std::string>& AArguments,
               const std::map<std::string, std::string>& AEnvironment = {}) {
  // VEXA2_CLI is a macro that names the program under test.
  return RunProgram(VEXA2_CLI, AFolder, AArguments, AEnvironment);
}

TEST(CliOffline, TheSampleBatchReproducesTheExpectedCsvFile) {
  TTempDir dir;
  const std::string samples = VEXA2_SAMPLES;
  TResult result = RunCli(dir.Path(),
                          {"run", "--geo-list", samples + "/geo_irvinesd.txt", "--cache",
                           samples + "/cache", "--offline"},
                          {{"XDG_CACHE_HOME", dir.File("xdg")}});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "done\n");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(ReadBytes(dir.Path() / "newfile.csv"), ReadBytes(samples + "/expected/newfile.csv"));
  // The answers went through the batch answer file, not the cache.
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "xdg" / "vexa2" / "apifile.csv"));
}

// --help and --version answer on stdout with status 0 whatever else the line holds, except as
// the value of an option that takes one.
TEST(CliHelp, HelpAndVersionAnswerOnStdout) {
  TTempDir dir;
  struct TCase {
    std::vector<std::string> Arguments;
    int Status;
    std::string OutStart;
  };
  // "dump --help" needs no file, and --help before --bogus still wins. In "run --csv --help" the
  // word --help is taken as the CSV name, so run lacks --geo-list and exits with 2.
  const TCase cases[] = {
      {{"--help"}, 0, "Usage: vexa2-cli COMMAND [OPTION...] [ARGUMENT...]\n"},
      {{"--version"}, 0, "vexa2-cli " + std::string(base::kProgramVersion) + "\n"},
      {{"dump", "--help"}, 0, "Usage: vexa2-cli dump FILE.xls\n"},  // FILE.xls not needed
      {{"run-one", "--geocode", "040", "--help", "--bogus"},
       0,
       "Usage: vexa2-cli run-one --geocode CODE [OPTION...]\n"},
      {{"run", "--csv", "--help"}, 2, ""},  // --csv takes it: no --geo-list
  };
  for (const TCase& c : cases) {
    const TResult result = RunCli(dir.Path(), c.Arguments);
    const std::string line = testing::PrintToString(c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << line;
    // Only the start of stdout is compared; the rest of the help text may change.
    EXPECT_EQ(result.Out.substr(0, c.OutStart.size()), c.OutStart) << line;
    if (c.Status == 0) {
      EXPECT_EQ(result.Err, "") << line;
    }
  }
  // The version printed has four numeric parts.
  EXPECT_TRUE(std::regex_match(RunCli(dir.Path(), {"--version"}).Out,
                               std::regex("vexa2-cli [0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+\n")));

  // A help nobody can read is a failure, not a success.
  const TResult full = RunProgram("/bin/sh", dir.Path(), {"-c", VEXA2_CLI " --help >/dev/full"});
  EXPECT_EQ(full.Status, 1);
  EXPECT_EQ(full.Err, "vexa2-cli: write error: " + std::string(std::strerror(ENOSPC)) + "\n");
}

// The program's help lists every command; each has a help of its own in which every option has
// its words (an option added to the command table without them shows as "VALUE" and bare).
TEST(CliHelp, EveryCommandAndOptionIsExplained) {
  TTempDir dir;
  const std::string help = RunCli(dir.Path(), {"--help"}).Out;
  std::vector<std::string> commands;
  // 11 is the length of "\nCommands:\n", so the stream starts at the first line after that
  // heading.
  std::istringstream lines(help.substr(help.find("\nCommands:\n") + 11));
  // The list ends at the first empty line; a command line is indented by exactly two spaces, and
  // deeper lines continue the one above.
  for (std::string line; std::getline(lines, line) && !line.empty();)
    if (line.starts_with("  ") && line[2] != ' ')
      commands.push_back(line.substr(2, line.find(' ', 2) - 2));
  EXPECT_GE(commands.size(), 4u) << help;

  // Option summaries start at column 24: either on the option's own line or on the next line
  // indented by exactly 24 spaces.
  constexpr std::size_t kSummaryColumn = 24;
  for (const std::string& command : commands) {
    const TResult result = RunCli(dir.Path(), {command, "--help"});
    ASSERT_EQ(result.Status, 0) << command;
    EXPECT_EQ(result.Out.find("VALUE"), std::string::npos) << result.Out;
    std::vector<std::string> out;
    std::istringstream text(result.Out);
    for (std::string line; std::getline(text, line);) out.push_back(line);
    ASSERT_GE(out.size(), 4u);
    EXPECT_FALSE(out[1].empty()) << command << ": what it does";
    const auto options = std::find(out.begin(), out.end(), "Options:");
    ASSERT_NE(options, out.end()) << result.Out;
    for (auto line = options + 1; line != out.end(); ++line) {
      if (!line->starts_with("  --")) continue;
      const bool wordsAfter = line->size() > kSummaryColumn;
      // The line below counts only if its words start exactly at the summary column.
      const bool wordsBelow = line + 1 != out.end() && (line + 1)->size() > kSummaryColumn &&
                              (line + 1)->find_first_not_of(' ') == kSummaryColumn;
      EXPECT_TRUE(wordsAfter || wordsBelow) << command << ": " << *line;
    }
  }
}

// Runs a local HTTPS server. It answers only targets containing "&for=state:06", with a two-row
// JSON table, and sends every other request a 400 with a two-line text body.
class CliOnline : public ::testing::Test {
 protected:
  CliOnline()
      : FServer(FDir.Path(), [](const httplib::Request& ARequest, httplib::Response& AResponse) {
          if (ARequest.target.find("&for=state:06") == std::string::npos) {
            AResponse.status = 400;
            AResponse.set_content("error: unknown variable 'B15002_036E'\nsecond line",
                                  "text/plain");
            return;
          }
          AResponse.set_content("[[\"NAME\",\"state\"],\n[\"California\",\"06\"]]",
                                "application/json");
        }) {}

  std::vector<std::string> Common() const {
    // Points the program at the local server, with a trailing slash on the base, and at the
    // server's CA file.
    return {"--api-base", FServer.Base() + "/", "--ca-file", FServer.CaFile()};
  }
  std::map<std::string, std::string> Environment() const {
    // The key comes from CENSUS_API_KEY unless --key is given.
    return {{"XDG_CACHE_HOME", FDir.File("xdg")}, {"CENSUS_API_KEY", "envkey0123456789"}};
  }

  // FDir is declared before FServer so that it is built first; FServer's initializer uses
  // FDir.Path().
  TTempDir FDir;
  testing_support::THttpsTestServer FServer;
};

TEST_F(CliOnline, RunOneShowsTheDataLineAndUsesTheEnvironmentKey) {
  std::vector<std::string> arguments{"run-one", "--geocode", "040-23-5-06", "--items", "NAME"};
  for (const auto& word : Common()) arguments.push_back(word);
  TResult result = RunCli(FDir.Path(), arguments, Environment());
  EXPECT_EQ(result.Status, 0) << result.Err;
  // Only the data row of the JSON is printed, not the header row.
  EXPECT_EQ(result.Out, "[\"California\",\"06\"]]\n");
  EXPECT_EQ(FServer.Targets().back(),
            "/data/2023/acs/acs5?get=NAME&for=state:06&key=envkey0123456789");
  EXPECT_FALSE(std::filesystem::exists(FDir.Path() / "newfile.csv"));  // Run One writes none

  // A --key on the command line replaces the environment key in the request.
  arguments.insert(arguments.end(), {"--key", "cli0key"});
  RunCli(FDir.Path(), arguments, Environment());
  EXPECT_TRUE(FServer.Targets().back().ends_with("&key=cli0key"));
}

TEST_F(CliOnline, AFailedDownloadPrintsTheServiceTextButNeverTheKey) {
  std::vector<std::string> arguments{"run-one", "--geocode", "040-23-5-01"};
  for (const auto& word : Common()) arguments.push_back(word);
  TResult result = RunCli(FDir.Path(), arguments, Environment());
  // A failed download exits with 1.
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "Unsuccessful; check details in Geocode and Items edit boxes.\n");
  // Only the first line of the service's body reaches stderr, and the key appears in neither
  // output.
  EXPECT_NE(result.Err.find("HTTP status 400: error: unknown variable 'B15002_036E'\n"),
            std::string::npos)
      << result.Err;
  EXPECT_EQ(result.Err.find("second line"), std::string::npos);
  EXPECT_EQ(result.Err.find("envkey"), std::string::npos) << result.Err;
  EXPECT_EQ(result.Out.find("envkey"), std::string::npos);
}

TEST_F(CliOnline, RunStoresEachAnswerInTheCache) {
  std::filesystem::path cache = FDir.Path() / "cache";
  // State 06 gets an answer and state 01 gets a 400.
  std::ofstream(FDir.File("geo_two.txt")) << "040-23-5-06\n040-23-5-01\n";
  std::vector<std::string> arguments{
      "run",          "--geo-list", FDir.File("geo_two.txt"), "--cache",
      cache.string(), "--csv",      FDir.File("out.csv")};
  for (const auto& word : Common()) arguments.push_back(word);
  TResult result = RunCli(FDir.Path(), arguments, Environment());
  // One failed geography still ends the run with 0 and "done".
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "done\n");
  EXPECT_NE(result.Err.find("HTTP status 400"), std::string::npos);
  std::vector<std::string> stored;
  for (const auto& entry : std::filesystem::directory_iterator(cache))
    stored.push_back(entry.path().filename().string());
  // Only the answer for state 06 is stored.
  ASSERT_EQ(stored.size(), 1u);  // the failed answer is not kept
  // The cache name is built from the request's path and query without the key.
  EXPECT_TRUE(stored[0].starts_with("data_2023_acs_acs5_for_state_06_get_NAME,B01001_001E,"));
  EXPECT_EQ(stored[0].find("envkey"), std::string::npos);
  // The CSV uses quoted fields and CRLF line ends; the failed geography gets "-1" in place of its
  // answers.
  EXPECT_EQ(ReadBytes(FDir.Path() / "out.csv"),
            "\"sumlev\",\"year\",\"acspgm\",\"item1\",\"item2\",\"item3\",\r\n"
            "\"040\",\"23\",\"5\",\"California\",\"06\"\r\n"
            "\"040\",\"23\",\"5\",\"-1\",\"-1\"\r\n");
}

// Runs "run" with forty county geocodes against a server that fails three counties on every
// request. The three failures are a 400, a reply that is not an answer, and a huge reply.
class CliBatch : public ::testing::Test {
 protected:
  CliBatch() {
    std::string list;
    // i = 5 gives "050-23-5-06105", so counties 100 to 139 in list order.
    for (int i = 0; i < 40; ++i) list += "050-23-5-06" + std::to_string(100 + i) + "\n";
    std::ofstream(FDir.File("geo_forty.txt")) << list;
    FService.Plan("&for=county:105&in=state:06", {TFault::BadRequest, TFaultPlan::kAlways});
    FService.Plan("&for=county:117&in=state:06", {TFault::NotAnAnswer, TFaultPlan::kAlways});
    FService.Plan("&for=county:130&in=state:06", {TFault::Huge, TFaultPlan::kAlways});
  }

  TResult Run(const std::vector<std::string>& AExtra) {
    std::vector<std::string> arguments{
        "run",           "--geo-list", FDir.File("geo_forty.txt"), "--api-base",
        FService.Base(), "--ca-file",  FService.CaFile()};
    arguments.insert(arguments.end(), AExtra.begin(), AExtra.end());
    return RunCli(FDir.Path(), arguments, {{"XDG_CACHE_HOME", FDir.File("xdg")}});
  }

  TTempDir FDir;
  // Declared after FDir so its folder exists when it is built.
  testing_support::TFaultServer FService{FDir.Path() / "service"};
};

TEST_F(CliBatch, SideBySideDownloadsWriteWhatOneAtATimeWrites) {
  // The delay makes parallel downloads overlap.
  FService.SetDelay(std::chrono::milliseconds(20));
  TResult one = Run({"--show-result"});
  const std::string csv = ReadBytes(FDir.Path() / "newfile.csv");
  // The count is taken after the first run, so the later difference belongs to the eight-job run.
  const std::size_t connections = FService.Server().ConnectionCount();
  TResult eight = Run({"--show-result", "--jobs", "8"});
  EXPECT_EQ(one.Status, 0) << one.Err;
  EXPECT_EQ(eight.Status, 0) << eight.Err;
  EXPECT_EQ(eight.Out, one.Out);
  EXPECT_EQ(eight.Err, one.Err);
  EXPECT_EQ(ReadBytes(FDir.Path() / "newfile.csv"), csv);
  // 41 newlines: a header plus one row for each of the forty geographies, failed ones included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 41);
  EXPECT_EQ(std::count(one.Err.begin(), one.Err.end(), '\n'), 4);  // two failures, two lines each
  // The one-at-a-time run uses a single connection; eight jobs open more than one.
  EXPECT_EQ(connections, 1u);
  EXPECT_GT(FService.Server().ConnectionCount() - connections, 1u);
}

// The CSV output on a file system of 8 KiB that fills up during the run, made in a mount
// namespace of the test's own where the system allows it.
TEST_F(CliBatch, AFullDiskEndsTheRunAndKeepsTheWholeLinesWritten) {
  std::filesystem::create_directory(FDir.Path() / "small");
  std::string list;
  // i % 10 cycles the counties 140 to 149, so each row's county can be predicted from its place.
  for (int i = 0; i < 400; ++i) list += "050-23-5-06" + std::to_string(140 + i % 10) + "\n";
  std::ofstream(FDir.File("geo_many.txt")) << list;
  const std::string small = FDir.File("small");
  // The 8 KiB tmpfs is mounted in a private mount namespace and is seen only inside it. The CSV is
  // therefore copied out to kept.csv before the script exits, and the CLI's status is passed on.
  // If the mount fails the script exits with 77.
  const std::string script = "mount -t tmpfs -o size=8k vexa2-test " + small + " || exit 77\n" +
                             VEXA2_CLI + " run --geo-list " + FDir.File("geo_many.txt") +
                             " --csv " + small + "/newfile.csv --api-base " + FService.Base() +
                             " --ca-file " + FService.CaFile() + "\nstatus=$?\ncp " + small +
                             "/newfile.csv " + FDir.File("kept.csv") + "\nexit $status";
  TResult result = RunProgram("unshare", FDir.Path(),
                              {"--user", "--map-root-user", "--mount", "sh", "-c", script},
                              {{"XDG_CACHE_HOME", FDir.File("xdg")}});
  // 77 means the mount was refused; an "unshare:" message with status 1 means no namespace could
  // be made.
  if (result.Status == 77 || (result.Status == 1 && result.Err.starts_with("unshare:")))
    GTEST_SKIP() << "no file system of our own here: " << result.Err;
  EXPECT_EQ(result.Status, 1) << result.Err;
  EXPECT_EQ(result.Out, "");  // no "done"
  EXPECT_EQ(result.Err, "Disk full.\n");
  const std::string kept = ReadBytes(FDir.Path() / "kept.csv");
  // More than 4 KiB and at most the 8 KiB of the file system were written.
  EXPECT_GT(kept.size(), 4096u);
  EXPECT_LE(kept.size(), 8192u);
  EXPECT_TRUE(kept.ends_with("\r\n"));
  // Whole lines, each the answer of its geography in list order.
  std::size_t start = kept.find("\r\n") + 2;
  for (int i = 0; start < kept.size(); ++i) {
    const std::size_t end = kept.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    // Row i must hold county 140 + i % 10, so the rows keep the list order.
    const std::string county = std::to_string(140 + i % 10);
    EXPECT_TRUE(kept.substr(start, end - start)
                    .starts_with(R"("050","23","5","Geography 06 )" + county + "\""))
        << i;
    start = end + 2;
  }
}

TEST(CliUsage, BadCommandLinesExitWithTwo) {
  TTempDir dir;
  // Each case must exit with 2 and print usage on stderr. The --jobs value must be a whole number
  // from 1 to 64, so 0, 65 and "4x" are refused.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"export"},
      {"run"},                                            // no --geo-list
      {"run-one", "--geocode"},                           // no value
      {"run-one", "--geocode", "040", "--bogus"},         // unknown option
      {"run-one", "--geocode", "040", "--offline"},       // offline needs a cache
      {"run", "--geo-list", "g.txt", "--items", "NAME"},  // run-one's option
      {"run", "--geo-list", "g.txt", "--jobs", "0"},
      {"run", "--geo-list", "g.txt", "--jobs", "65"},
      {"run", "--geo-list", "g.txt", "--jobs", "4x"},
      {"run-one", "--geocode", "040", "--jobs", "4"},  // batches only
      {"dump"},                                        // no file
      {"dump", "a.xls", "b.xls"},                      // one too many
      {"resave", "a.xls"},                             // no output file
      {"grid2xls", "in.csv"},                          // no output file
  };
  for (const auto& arguments : cases) {
    TResult result = RunCli(dir.Path(), arguments);
    EXPECT_EQ(result.Status, 2) << testing::PrintToString(arguments);
    EXPECT_NE(result.Err.find("Usage: vexa2-cli"), std::string::npos);
  }
}

// A workbook of two sheets with a cell of every kind, saved by the engine.
void WriteWorkbook(const std::string& AName) {
  using base::TVariant;
  // Builds a two-sheet workbook. The facade calls take 1-based rows and columns, while CellList
  // and AssignFormulaX take 0-based ones: the error set at (4, 1) dumps as row 5, column 2.
  engine::facade::TXLSFile file(nullptr, false, base::TXlsLocaleSettings{});
  file.Connect();
  file.NewFile(2);
  file.SetCellValue(1, 1, TVariant::FromString(u"Name\twith tab, \\ and \u00e9"));
  file.SetCellValue(1, 2, TVariant::FromDouble(0.1));
  file.SetCellValue(2, 1, TVariant::FromDouble(-1e20));
  file.SetCellValue(2, 3, TVariant::FromBoolean(false));
  // Setting only a format leaves a blank cell, dumped as "blank".
  file.SetCellFormat(3, 1, 20);
  file.SetCellFormula(4, 1, u"=B1*2");
  engine::workbook::TWorkSheet& sheet = file.GetTWorkbook()->WorkSheets(0);
  // Made at (0, 0) and then placed by SetCellRecord at (4, 1).
  auto error = engine::records::TBoolErrRecord::CreateFromData(0, 0, 15);
  error->SetValue(TVariant::FromString(u"#DIV/0!"));
  sheet.CellList().SetCellRecord(4, 1, std::move(error));
  engine::formulas::TCellFormulas formulas(sheet.CellList(), sheet.FormulaContext(),
                                           file.GetTWorkbook()->Globals().SheetReferences());
  formulas.AssignFormulaX(5, 0, u"=\"a\"&\"b\"", TVariant::FromString(u"ab"), false);
  formulas.AssignFormulaX(5, 1, u"=NA()", TVariant::FromError(0x2A), false);
  // Cells set from here on go to the second sheet.
  file.SetActiveSheet(2);
  file.SetCellValue(3, 2, TVariant::FromDouble(7));
  file.SetInvalidateFormulas(false);  // the formulas keep the results given here
  file.Save(true, AName, {}, {}, nullptr);
}

TEST(CliWorkbook, DumpPrintsEveryCellWithItsType) {
  TTempDir dir;
  WriteWorkbook(dir.File("book.xls"));
  TResult result = RunCli(dir.Path(), {"dump", "book.xls"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // Each line holds sheet, row, column, type and value, separated by tabs. A tab shows as \t, a
  // backslash as \\, and é as its UTF-8 bytes. Formula cells add the type and value of their
  // result.
  EXPECT_EQ(result.Out,
            "1\t1\t1\ttext\tName\\twith tab, \\\\ and \xC3\xA9"
            "\n"
            "1\t1\t2\tnumber\t0.1\n"
            "1\t2\t1\tnumber\t-1e+20\n"
            "1\t2\t3\tbool\tFALSE\n"
            "1\t3\t1\tblank\t\n"
            "1\t4\t1\tformula\t=B1*2\tnumber\t0\n"
            "1\t5\t2\terror\t#DIV/0!\n"
            "1\t6\t1\tformula\t=\"a\"&\"b\"\ttext\tab\n"
            "1\t6\t2\tformula\t=NA()\terror\t#N/A\n"
            "2\t3\t2\tnumber\t7\n");
  EXPECT_EQ(result.Err, "");

  // A missing input file exits with 1 and an error message.
  result = RunCli(dir.Path(), {"dump", "newfile.csv"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "The specified file was not found.\n");
}

TEST(CliWorkbook, ResaveWritesTheWorkbookUnchangedAndNeverOverwrites) {
  TTempDir dir;
  WriteWorkbook(dir.File("book.xls"));
  TResult result = RunCli(dir.Path(), {"resave", "book.xls", "copy.xls"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // The copy is byte for byte the same as the original.
  EXPECT_EQ(ReadBytes(dir.Path() / "copy.xls"), ReadBytes(dir.Path() / "book.xls"));

  // copy.xls now exists, so the second resave is refused with 1.
  result = RunCli(dir.Path(), {"resave", "book.xls", "copy.xls"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err,
            "Can't write to file \"copy.xls\". Check it is not in use by another user.\n");
}

TEST(CliOffline, RunWithXlsExportsTheGridAfterTheBatch) {
  TTempDir dir;
  const std::string samples = VEXA2_SAMPLES;
  TResult result = RunCli(dir.Path(),
                          {"run", "--geo-list", samples + "/geo_irvinesd.txt", "--cache",
                           samples + "/cache", "--offline", "--xls", "sample"},
                          {{"XDG_CACHE_HOME", dir.File("xdg")}});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // ".xls" is added to the name "sample".
  EXPECT_EQ(result.Out, "done\nSaved to XLS: sample.xls\n");
  result = RunCli(dir.Path(), {"dump", "sample.xls"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // Code "04013216813" stays text with its leading zero, while counts such as 4873 become numbers.
  for (const char* line :
       {"1\t1\t1\ttext\tsumlev\n", "1\t3\t1\ttext\t050\n", "1\t2\t2\tnumber\t22\n",
        "1\t2\t4\ttext\t04013216813\n", "1\t2\t6\tnumber\t4873\n", "1\t2\t7\tnumber\t71964\n"})
    EXPECT_NE(result.Out.find(line), std::string::npos) << line;

  // A run ended by an error writes no workbook.
  result = RunCli(dir.Path(),
                  {"run", "--geo-list", "geo_missing.txt", "--cache", samples + "/cache",
                   "--offline", "--xls", "failed.xls"},
                  {{"XDG_CACHE_HOME", dir.File("xdg")}});
  // A missing geography list ends the run with 1.
  EXPECT_EQ(result.Status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "failed.xls"));
}

TEST(CliGridToXls, TypesTheCsvCellsAndReplacesTheOutput) {
  TTempDir dir;
  // The input starts with a UTF-8 byte order mark and mixes CRLF and LF line ends. One quoted
  // field holds a newline and doubled quotes.
  std::ofstream(dir.File("in.csv"), std::ios::binary)
      << "\xEF\xBB\xBFname,code,count,share\r\n"
         "\"Irvine city, California\",0636770,307670,0.25\r\n"
         "\"two\nlines \"\"quoted\"\"\",04,-6,\n";
  // An existing out.xls is replaced.
  std::ofstream(dir.File("out.xls")) << "an older file";
  TResult result = RunCli(dir.Path(), {"grid2xls", "in.csv", "out.xls"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Out, "");
  result = RunCli(dir.Path(), {"dump", "out.xls"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // The byte order mark is not part of "name". Codes with leading zeros ("0636770", "04") stay
  // text, the empty last field is blank, and the newline inside a field shows as \n.
  EXPECT_EQ(result.Out,
            "1\t1\t1\ttext\tname\n"
            "1\t1\t2\ttext\tcode\n"
            "1\t1\t3\ttext\tcount\n"
            "1\t1\t4\ttext\tshare\n"
            "1\t2\t1\ttext\tIrvine city, California\n"
            "1\t2\t2\ttext\t0636770\n"
            "1\t2\t3\tnumber\t307670\n"
            "1\t2\t4\tnumber\t0.25\n"
            "1\t3\t1\ttext\ttwo\\nlines \"quoted\"\n"
            "1\t3\t2\ttext\t04\n"
            "1\t3\t3\tnumber\t-6\n"
            "1\t3\t4\tblank\t\n");
}

TEST(CliGridToXls, BadInputEndsWithOneAndWritesNothing) {
  TTempDir dir;
  std::ofstream(dir.File("bad.csv")) << "a,b\nc,d\"e\n";
  const std::pair<std::string, std::string> cases[] = {
      {"bad.csv", "CSV line 2: a quote inside a field that does not begin with one.\n"},
      {"missing.csv", "The specified file was not found.\n"},
  };
  for (const auto& [input, error] : cases) {
    TResult result = RunCli(dir.Path(), {"grid2xls", input, "out.xls"});
    EXPECT_EQ(result.Status, 1) << input;
    EXPECT_EQ(result.Err, error);
    // Neither failure leaves an out.xls.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.xls"));
  }
}

TEST(CliErrors, AnErrorEndingTheRunExitsWithOne) {
  TTempDir dir;
  TResult result = RunCli(
      dir.Path(),
      {"run", "--geo-list", dir.File("geo_missing.txt"), "--cache", dir.File("cache"), "--offline"},
      {{"XDG_CACHE_HOME", dir.File("xdg")}});
  EXPECT_EQ(result.Status, 1);
  // Only the message is printed, with no usage text.
  EXPECT_EQ(result.Err, "The specified file was not found.\n");
}

}  // namespace
