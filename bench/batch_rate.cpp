// The batch run's request rate: 1,000 geographies through TForm1's "Run" against a stand-in
// of the census service on a local HTTPS server, once over the one kept-alive connection of
// TCurlDownloader and once with a new connection per geography for comparison. Then against
// a service that answers after 50 ms, as a distant one does, with 1, 4 and 8 downloads side
// by side (vexa2-cli run --jobs N).
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "frontend/download/curl_downloader.h"
#include "frontend/download/download_chain.h"
#include "frontend/form1.h"
#include "support/https_test_server.h"
#include "support/temp_dir.h"

namespace {

// Both the kept-alive and the one-shot measurements read this many lines from the same list file.
constexpr int kGeographies = 1000;

// A user interface for a run with nobody at the screen: only error texts are printed, on stderr,
// and every other call does nothing or gives a fixed answer.
class TQuietInterface : public frontend::TUserInterface {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowErrorBox(const std::string& AText) override {
    std::fprintf(stderr, "error: %s\n", AText.c_str());
  }
  // Every question the form asks is answered no.
  bool Confirm(const std::string&) override { return false; }
  std::optional<std::string> OpenFileDialog(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void ProcessMessages() override {}
  void SetStatusText(const std::string&) override {}
  void SetProgress(int, int) override {}
  void OpenDocument(const std::string&) override {}
};

// A fresh downloader, so a fresh connection, for every geography.
class TOneShotDownloader : public frontend::TDownloader {
 public:
  explicit TOneShotDownloader(std::string ACaFile) : FCaFile(std::move(ACaFile)) {}
  // The downloader is created and destroyed within each call, so no connection carries over to the
  // next geography.
  void Download(const std::string& AAddress, const std::string& AFileName) override {
    frontend::TCurlDownloader({FCaFile}).Download(AAddress, AFileName);
  }

 private:
  std::string FCaFile;
};

void Measure(const char* AMode, const testing_support::TTempDir& ADir,
             const testing_support::THttpsTestServer& AServer, frontend::TDownloader& ADownloader) {
  // The server's request and connection counts add up over every Measure against it, so each
  // figure is taken as the difference from these values.
  std::size_t requestsBefore = AServer.Targets().size();
  std::size_t connectionsBefore = AServer.ConnectionCount();
  TQuietInterface ui;
  frontend::TFormSettings settings;
  settings.ProgramFolder = ADir.Path().string() + "/";
  settings.BatchAnswerFile = ADir.File("apifile.csv");
  settings.CsvOutputFile = ADir.File("newfile.csv");
  settings.Service = {AServer.Base(), "benchkey"};
  frontend::TForm1 form(ui, ADownloader, settings);
  // The list file is set after FormShow, so nothing FormShow puts into the box can replace it.
  form.FormShow();
  form.Boxes().GeoListFile = ADir.File("geo_bench.txt");
  auto start = std::chrono::steady_clock::now();
  form.Button2Click();
  // Only Button2Click is timed; FormClose runs after the clock has stopped.
  std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  form.FormClose();
  // Requests are counted on the server, not assumed to equal kGeographies; for example, 1000
  // requests in 2.00 s are printed as 500 requests/s.
  std::size_t requests = AServer.Targets().size() - requestsBefore;
  std::printf("%-26s %zu requests in %.2f s: %.0f requests/s over %zu connection(s)\n", AMode,
              requests, seconds.count(), static_cast<double>(requests) / seconds.count(),
              AServer.ConnectionCount() - connectionsBefore);
}

// Every request gets the same table whatever its target: a header row with the three items and the
// geography columns, then one county's row.
void Answer(const httplib::Request&, httplib::Response& AResponse) {
  AResponse.set_content(
      "[[\"NAME\",\"B01001_001E\",\"B19013_001E\",\"state\",\"county\"],\n"
      "[\"Orange County, California\",\"3164063\",\"113702\",\"06\",\"059\"]]",
      "application/json;charset=utf-8");
}

}  // namespace

int main() {
  testing_support::TTempDir dir;
  testing_support::THttpsTestServer server(dir.Path(), Answer);
  {
    std::FILE* items = std::fopen(dir.File("items_acs_base.txt").c_str(), "wb");
    std::fputs("NAME        Name\nB01001_001E TotPop\nB19013_001E MedHHInc\n", items);
    std::fclose(items);
    std::FILE* list = std::fopen(dir.File("geo_bench.txt").c_str(), "wb");
    // The same geography on every line, so every answer the server gives fits the request.
    for (int i = 0; i < kGeographies; ++i) std::fputs("050-23-5-06059\n", list);
    std::fclose(list);
  }
  frontend::TCurlDownloader kept({server.CaFile()});
  Measure("one kept-alive connection", dir, server, kept);
  TOneShotDownloader oneShot(server.CaFile());
  Measure("a connection per request", dir, server, oneShot);

  testing_support::THttpsTestServer distant(
      dir.Path() / "distant",
      [](const httplib::Request& ARequest, httplib::Response& AResponse) {
        // The delay is taken inside the handler before each answer, so every request waits at
        // least 50 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Answer(ARequest, AResponse);
      },
      {0, 32});
  // With one job the 50 ms wait allows at most about 20 requests/s; more jobs raise that limit
  // only as far as the server answers requests side by side.
  for (std::size_t jobs : {1, 4, 8}) {
    frontend::TDownloadChainOptions options;
    options.Curl.CaFile = distant.CaFile();
    options.Jobs = jobs;
    frontend::TDownloadChain chain(options);
    const std::string mode = "50 ms answers, --jobs " + std::to_string(jobs);
    Measure(mode.c_str(), dir, distant, chain.Downloader());
  }
  return 0;
}
