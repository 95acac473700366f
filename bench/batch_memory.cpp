// Memory of a long batch: vexa2-cli runs 10,000 geographies against a local stand-in of the
// census service, one download at a time and eight side by side, while its resident size is
// sampled together with the number of CSV lines written so far. From the 1,000th geography to
// the last the size may grow by the grid's rows only; their cost is measured here too, by
// filling a grid with the same cells.
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "grid/spread_grid.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

constexpr int kGeographies = 10'000;
constexpr int kSettled = 1'000;  // geographies after which the process has its working set

// "050-23-5-SSCCC": a county code per geography, all different.
std::string GeographyCode(int AIndex) {
  char code[32];
  std::snprintf(code, sizeof code, "050-23-5-%02d%03d", 1 + AIndex / 1000, AIndex % 1000);
  return code;
}

long ResidentKilobytes(pid_t APid) {
  std::ifstream status("/proc/" + std::to_string(APid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return -1;
}

long CountLines(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::count(std::istreambuf_iterator<char>(in), {}, '\n');
}

struct TSample {
  long Lines;
  long Kilobytes;
};

struct TRun {
  std::vector<TSample> Samples;
  long PeakKilobytes = -1;
};

TRun RunBatch(const testing_support::TTempDir& ADir, const testing_support::TFaultServer& AServer,
              int AJobs) {
  const std::string list = ADir.File("geo_many.txt");
  const std::string csv = ADir.File("newfile.csv");
  std::filesystem::remove(csv);  // the lines of an earlier run must not count
  {
    std::ofstream out(list);
    for (int i = 0; i < kGeographies; ++i) out << GeographyCode(i) << '\n';
  }
  std::vector<std::string> words{VEXA2_CLI,       "run",
                                 "--geo-list",    list,
                                 "--csv",         csv,
                                 "--answer-file", ADir.File("apifile.csv"),
                                 "--api-base",    AServer.Base(),
                                 "--ca-file",     AServer.CaFile(),
                                 "--jobs",        std::to_string(AJobs)};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  TRun run;
  if (posix_spawn(&pid, VEXA2_CLI, &actions, nullptr, argv.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
    const long kilobytes = ResidentKilobytes(pid);
    const long lines = CountLines(csv);
    if (kilobytes > 0) run.Samples.push_back({lines, kilobytes});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.PeakKilobytes = usage.ru_maxrss;
  return run;
}

// What the grid's rows of ACount geographies take on the heap: key columns and the eight
// default items' values, as a run leaves them.
double GridBytesPerRow(int ACount) {
  const std::size_t before = mallinfo2().uordblks;
  {
    grid::TSpreadGrid grid(63, 1);
    for (int row = 1; row <= ACount; ++row) {
      const std::string code = GeographyCode(row);
      grid.SetCells(0, row, "050");
      grid.SetCells(1, row, "23");
      grid.SetCells(2, row, "5");
      grid.SetCells(3, row, code.substr(9));
      grid.SetCells(4, row, "Geography " + code.substr(9, 2) + " " + code.substr(11));
      for (int col = 5; col < 12; ++col) grid.SetCells(col, row, std::to_string(123456 + row));
      grid.SetCells(12, row, code.substr(9, 2));
      grid.SetCells(13, row, code.substr(11));
    }
    grid.SetRowCount(ACount + 1);
    const std::size_t after = mallinfo2().uordblks;
    return static_cast<double>(after - before) / ACount;
  }
}

}  // namespace

int main() {
  testing_support::TTempDir dir;
  testing_support::TFaultServer server(dir.Path() / "service");
  const double gridRow = GridBytesPerRow(kGeographies);
  std::printf("the grid's own rows: %.0f bytes per geography\n", gridRow);
  for (int jobs : {1, 8}) {
    const TRun run = RunBatch(dir, server, jobs);
    auto settled = std::find_if(run.Samples.begin(), run.Samples.end(),
                                [](const TSample& ASample) { return ASample.Lines > kSettled; });
    if (run.PeakKilobytes < 0 || settled == run.Samples.end()) {
      std::fprintf(stderr, "vexa2-cli run --jobs %d failed\n", jobs);
      return 1;
    }
    const TSample& last = run.Samples.back();
    const double perGeography = static_cast<double>(last.Kilobytes - settled->Kilobytes) * 1024 /
                                static_cast<double>(last.Lines - settled->Lines);
    std::printf(
        "--jobs %d: resident %ld KiB after %ld geographies, %ld KiB after %ld (peak %ld KiB): "
        "%.0f bytes per geography, %.2f times a grid row\n",
        jobs, settled->Kilobytes, settled->Lines - 1, last.Kilobytes, last.Lines - 1,
        run.PeakKilobytes, perGeography, perGeography / gridRow);
  }
  return 0;
}
