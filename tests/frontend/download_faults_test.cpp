// Downloads meeting the service's faults: what is tried again, how long the pauses between
// attempts are, and what a failed download leaves behind. Every case runs over one
// connection and over several side by side.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>

#include "frontend/download/curl_downloader.h"
#include "frontend/download/parallel_downloader.h"
#include "frontend/download/retrying_downloader.h"
#include "support/fault_server.h"
#include "support/temp_dir.h"

namespace {

using frontend::EDownloadError;
using std::chrono::milliseconds;
using testing_support::TFault;
using testing_support::TFaultPlan;
using TPauses = std::vector<milliseconds>;

// With kAlways, every attempt meets the fault. Any other count is the number of failing attempts
// before the server answers: {Reset, 1} gives 2 attempts.
constexpr int kAlways = TFaultPlan::kAlways;
// These items appear in every address. TFaultServer::Answer uses the same items to build the
// expected answer, so the two must agree.
constexpr const char* kItems = "NAME,B01001_001E";

// Reads the whole file as raw bytes; a file that is not there gives an empty string.
std::string ReadBytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Names come in directory order. Each test compares against a single name or against none, so the
// order does not matter. The tests use it to show that no temporary or part file is left behind.
std::vector<std::string> FilesIn(const std::filesystem::path& AFolder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    names.push_back(entry.path().filename().string());
  return names;
}

// The network downloader of a run: one connection (0) or that many side by side.
std::unique_ptr<frontend::TDownloader> NetworkDownloader(std::size_t AJobs,
                                                         const std::string& ACaFile) {
  frontend::TCurlOptions options;
  options.CaFile = ACaFile;
  options.Timeout = std::chrono::seconds(1);  // a stall is given up after this long
  // A job count of 0 selects the single-connection downloader. Any other count gives a parallel
  // downloader with that many connections.
  if (AJobs == 0) return std::make_unique<frontend::TCurlDownloader>(options);
  return std::make_unique<frontend::TParallelDownloader>(options, AJobs);
}

class DownloadFaults : public ::testing::TestWithParam<std::size_t> {
 protected:
  // Members initialise in the order they are declared. FAnswers needs FDir, FNetwork needs
  // FServer's CA file, and FDownloader needs *FNetwork and FPauses. The constructor body runs
  // after all of them, so the folder is created last.
  DownloadFaults() { std::filesystem::create_directory(FAnswers); }

  // ABase lets a test aim at another port. The clause always sits between the item list and the
  // key, so the key stays last.
  std::string Address(const std::string& AClause, const std::string& ABase = {}) const {
    return (ABase.empty() ? FServer.Base() : ABase) + "/data/2023/acs/acs5?get=" + kItems +
           AClause + "&key=faultkey";
  }
  std::string Target() const { return (FAnswers / "apifile.csv").string(); }

  testing_support::TTempDir FDir;
  std::filesystem::path FAnswers = FDir.Path() / "answers";
  testing_support::TFaultServer FServer{FDir.Path()};
  std::unique_ptr<frontend::TDownloader> FNetwork = NetworkDownloader(GetParam(), FServer.CaFile());
  TPauses FPauses;
  // The callback receives each pause before the next attempt; here it only records the pause.
  frontend::TRetryingDownloader FDownloader{
      *FNetwork, [this](milliseconds APause) { FPauses.push_back(APause); }};
};

// Attempts are the requests the server saw for the clause. A FailedStatus of 0 means a failure
// with no HTTP status, as after a reset. Without Retry-After, the pauses are 500 ms and then 2000
// ms, over at most 3 attempts. Retry-After "7" gives 7000 ms twice, and "60" is capped at 10000
// ms. Status 204, 400 and a 200 that is not an answer fail at once.
TEST_P(DownloadFaults, TransientFailuresAreTriedAgainAndOthersFailAtOnce) {
  struct TCase {
    const char* Clause;
    TFaultPlan Plan;
    int Attempts;
    TPauses Pauses;
    std::optional<int> FailedStatus;  // none: the download succeeds
    // An empty Detail means the detail text is not checked.
    std::string Detail = {};
  };
  const TCase cases[] = {
      {"&for=state:01", {TFault::Reset, 1}, 2, {milliseconds(500)}, {}},
      {"&for=state:02", {TFault::Reset, kAlways}, 3, {milliseconds(500), milliseconds(2000)}, 0},
      {"&for=state:04", {TFault::Stall, 1}, 2, {milliseconds(500)}, {}},
      {"&for=state:05", {TFault::NoContent, kAlways}, 1, {}, 204, "HTTP status 204: "},
      {"&for=state:06",
       {TFault::BadRequest, kAlways},
       1,
       {},
       400,
       "HTTP status 400: error: unknown variable 'B15002_036E'"},
      // Retry-After is honoured, never with less than the own pause, never beyond 10 s.
      {"&for=state:08",
       {TFault::TooManyRequests, 2, "7"},
       3,
       {milliseconds(7000), milliseconds(7000)},
       {}},
      {"&for=state:09", {TFault::TooManyRequests, 1, "60"}, 2, {milliseconds(10000)}, {}},
      {"&for=state:10",
       {TFault::TooManyRequests, kAlways},
       3,
       {milliseconds(500), milliseconds(2000)},
       429,
       "HTTP status 429: Too Many Requests"},
      {"&for=state:11",
       {TFault::ServerError, kAlways},
       3,
       {milliseconds(500), milliseconds(2000)},
       500,
       "HTTP status 500: There was an error while running your query.  We've logged the error "
       "and we'll correct it ASAP.  Sorry for the inconvenience."},
      {"&for=state:12", {TFault::Unavailable, 2}, 3, {milliseconds(500), milliseconds(2000)}, {}},
      {"&for=state:13",
       {TFault::NotAnAnswer, kAlways},
       1,
       {},
       200,
       "HTTP status 200: <html style=\"font-size: 14px;\">"},
      {"&for=state:15", {TFault::Huge, kAlways}, 1, {}, {}},
  };
  for (const auto& c : cases) {
    // Each case has its own clause, so the server's attempt counts do not mix between cases.
    FServer.Plan(c.Clause, c.Plan);
    FPauses.clear();
    // The target holds earlier content, so a failed download is seen to leave it untouched.
    std::ofstream(Target(), std::ios::binary) << "old answer";
    try {
      FDownloader.Download(Address(c.Clause), Target());
      EXPECT_FALSE(c.FailedStatus) << c.Clause << " succeeded";
      const std::string answer = testing_support::TFaultServer::Answer(kItems, c.Clause);
      const std::string stored = ReadBytes(Target());
      // The stored file is longer than the expected answer. Only the part up to the answer's last
      // byte is compared.
      if (c.Plan.Fault == TFault::Huge) {
        EXPECT_GT(stored.size(), 3'000'000u) << c.Clause;
        EXPECT_EQ(stored.substr(0, answer.size() - 1), answer.substr(0, answer.size() - 1));
      } else {
        EXPECT_EQ(stored, answer) << c.Clause;
      }
    } catch (const EDownloadError& error) {
      // This is fatal because the dereference of FailedStatus below needs a value.
      ASSERT_TRUE(c.FailedStatus) << c.Clause << " failed: " << error.Detail();
      EXPECT_EQ(error.HttpStatus(), *c.FailedStatus) << c.Clause;
      if (!c.Detail.empty()) {
        EXPECT_EQ(error.Detail(), c.Detail) << c.Clause;
      }
      EXPECT_EQ(ReadBytes(Target()), "old answer") << c.Clause;
    }
    EXPECT_EQ(FServer.Attempts(c.Clause), c.Attempts) << c.Clause;
    EXPECT_EQ(FPauses, c.Pauses) << c.Clause;
    // After both success and failure, only the target remains in the answers folder.
    EXPECT_EQ(FilesIn(FAnswers), std::vector<std::string>{"apifile.csv"}) << c.Clause;
  }
}

TEST_P(DownloadFaults, ARefusedConnectionIsTriedAgainUntilTheServiceIsBack) {
  // Nothing listens on this port, so every connection is refused. The result is 3 attempts, status
  // 0, and a transient error.
  const int port = testing_support::UnusedPort();
  const std::string base = "https://127.0.0.1:" + std::to_string(port);
  try {
    FDownloader.Download(Address("&for=state:06", base), Target());
    ADD_FAILURE() << "a refused connection gave an answer";
  } catch (const EDownloadError& error) {
    EXPECT_EQ(error.HttpStatus(), 0);
    EXPECT_TRUE(error.Retry().Transient);
    EXPECT_TRUE(error.Detail().starts_with("no answer from the service: ")) << error.Detail();
  }
  EXPECT_EQ(FPauses, (TPauses{milliseconds(500), milliseconds(2000)}));
  // This test wrote no earlier target, so the folder stays empty.
  EXPECT_TRUE(FilesIn(FAnswers).empty());

  // The service comes up during the first pause: the second attempt gets the answer.
  FPauses.clear();
  const std::filesystem::path folder = FDir.Path() / "late";
  std::unique_ptr<testing_support::TFaultServer> late;
  // The CA file path is given before the late server, and so its certificate, exists.
  auto network = NetworkDownloader(GetParam(), (folder / "cert.pem").string());
  // The server starts on the first pause only. The unique_ptr lives until the test ends, so the
  // server keeps running for the second attempt.
  frontend::TRetryingDownloader lateRetrying(*network, [&](milliseconds APause) {
    FPauses.push_back(APause);
    if (!late)
      late = std::make_unique<testing_support::TFaultServer>(
          folder, testing_support::THttpsServerOptions{port});
  });
  lateRetrying.Download(Address("&for=state:06", base), Target());
  EXPECT_EQ(ReadBytes(Target()), testing_support::TFaultServer::Answer(kItems, "&for=state:06"));
  // A single pause shows that the second attempt succeeded.
  EXPECT_EQ(FPauses, TPauses{milliseconds(500)});
}

TEST_P(DownloadFaults, AnAddressThatIsNotAUrlFailsWithoutARequest) {
  struct TCase {
    std::string Clause;
    std::string Detail;
  };
  // The bad byte follows the clause "&for=state:06".
  const std::size_t position = Address("&for=state:06").find("&key=") + 1;
  auto at = [&](const std::string& AByte) {
    return "the address is not a valid URL: byte 0x" + AByte + " at position " +
           std::to_string(position);
  };
  const TCase cases[] = {
      {"&for=state:06 x", at("20")},   {std::string("&for=state:06\0x", 15), at("00")},
      {"&for=state:06\x01", at("01")}, {"&for=state:06\xC3\xA9", at("C3")},
      {"&for=state:06#x", at("23")},  // would cut the key off
      {"&for=state:06%2", at("25")},  // no escape
  };
  for (const auto& c : cases) {
    try {
      FDownloader.Download(Address(c.Clause), Target());
      ADD_FAILURE() << c.Clause;
    } catch (const EDownloadError& error) {
      EXPECT_EQ(error.Detail(), c.Detail);
      EXPECT_FALSE(error.Retry().Transient);
    }
  }
  // Across all cases the server received no request.
  EXPECT_TRUE(FServer.Server().Targets().empty());
  EXPECT_TRUE(FPauses.empty());
  EXPECT_TRUE(FilesIn(FAnswers).empty());
}

// The suite runs with one connection and with three, named "One" and "SideBySide3".
INSTANTIATE_TEST_SUITE_P(Connections, DownloadFaults, ::testing::Values(0, 3),
                         [](const auto& AInfo) {
                           return AInfo.param == 0 ? std::string("One")
                                                   : "SideBySide" + std::to_string(AInfo.param);
                         });

}  // namespace
