// A batch of 200 geographies against the service stand-in with every kind of fault for one
// geography in five: the run completes, writes one CSV line and one grid row per geography in
// list order, each with its own geography's values or "-1", and reports every failure. One
// connection or four side by side give the same results.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "frontend/download/download_chain.h"
#include "support/fault_server.h"

namespace {

using std::chrono::milliseconds;
using testing_support::TFault;
using testing_support::TFaultPlan;
using testing_support::TFaultServer;
using TLines = std::vector<std::string>;

constexpr int kGeographies = 200;
constexpr int kAlways = TFaultPlan::kAlways;
constexpr const char* kItems = "NAME,B01001_001E,B19013_001E";
constexpr const char* kUnsuccessful =
    "message: Unsuccessful; check details in Geocode and Items edit boxes.";

// What the run should make of a geography's fault.
struct TVariant {
  // How the fault server treats this geography's requests: the fault and how many attempts it
  // hits, with kAlways meaning every attempt.
  TFaultPlan Plan;
  bool Answered;  // in the end
  // Requests the run makes for the geography, checked against the server's count; at most 3.
  int Attempts;
};

// Reset, Stall, TooManyRequests, ServerError and Unavailable faults are retried up to 3 attempts.
// NoContent, BadRequest and NotAnAnswer fail at the first attempt, and a Huge answer is taken at
// once.
const TVariant kVariants[] = {
    {{TFault::Reset, 1}, true, 2},
    {{TFault::Reset, kAlways}, false, 3},
    {{TFault::Stall, 1}, true, 2},
    {{TFault::NoContent, kAlways}, false, 1},
    {{TFault::BadRequest, kAlways}, false, 1},
    {{TFault::TooManyRequests, 1, "3"}, true, 2},
    {{TFault::TooManyRequests, kAlways}, false, 3},
    {{TFault::ServerError, 2}, true, 3},
    {{TFault::ServerError, kAlways}, false, 3},
    {{TFault::Unavailable, 1}, true, 2},
    {{TFault::Unavailable, kAlways}, false, 3},
    {{TFault::NotAnAnswer, kAlways}, false, 1},
    {{TFault::Huge, kAlways}, true, 1},
};

std::string Join(const TLines& AValues) {
  std::string out;
  for (const auto& value : AValues) out += (out.empty() ? "" : ",") + value;
  return out;
}

std::string Unquoted(const std::string& AValue) {
  // Drops the first and last characters, the quotes around a CSV value, so the value must have at
  // least two characters.
  return AValue.substr(1, AValue.size() - 2);
}

class BatchFaults : public frontend_testing::FormFixture,
                    public ::testing::WithParamInterface<std::size_t> {
 protected:
  TFaultServer FService{FDir.Path() / "fault"};
};

TEST_P(BatchFaults, EveryGeographyGetsItsOwnLineAndRowAndEveryFailureIsReported) {
  std::string list;
  TLines expectedCsv{R"("sumlev","year","acspgm","item1","item2","item3",)"};
  std::vector<TLines> expectedRows;
  TLines expectedEvents;
  std::vector<milliseconds> expectedPauses;
  // This count is updated on each answered geography, so a failed geography gets as many "-1"
  // values as the last answer had.
  std::size_t lastCount = 3;  // before any answer: one value per item
  std::size_t requests = 0;
  int faulty = 0;
  for (int i = 0; i < kGeographies; ++i) {
    const std::string county = std::to_string(100 + i);
    const std::string clause = "&for=county:" + county + "&in=state:06";
    list += "050-23-5-06" + county + "\n";
    // Geographies with i % 5 == 2 (the 3rd, 8th, 13th, ...) are faulty, 40 in all. They take the
    // 13 variants in turn, so the first variant comes round four times.
    const TVariant* variant = i % 5 == 2 ? &kVariants[faulty++ % std::size(kVariants)] : nullptr;
    if (variant != nullptr) FService.Plan(clause, variant->Plan);
    requests += variant != nullptr ? static_cast<std::size_t>(variant->Attempts) : 1;

    expectedEvents.push_back("status: " + std::to_string(i + 1));
    TLines values;
    const bool huge = variant != nullptr && variant->Plan.Fault == TFault::Huge;
    if (variant == nullptr || variant->Answered) {
      const TLines answer = TFaultServer::Values(kItems, clause);
      expectedEvents.push_back("message: [" + Join(answer) + (huge ? "]," : "]]"));
      for (const auto& value : answer) values.push_back(Unquoted(value));
      // More rows follow in a huge answer: its data line ends in a comma, an empty value.
      if (huge) values.emplace_back();
      expectedCsv.push_back(R"("050","23","5",)" + Join(answer) + (huge ? "," : ""));
      lastCount = values.size();
    } else {
      expectedEvents.push_back(kUnsuccessful);
      values.assign(lastCount, "-1");
      expectedCsv.push_back(R"("050","23","5",)" + Join(TLines(lastCount, R"("-1")")));
    }
    TLines row{"050", "23", "5", "06" + county};
    row.insert(row.end(), values.begin(), values.end());
    // Four key cells plus six value cells; shorter rows are padded with empty cells.
    row.resize(4 + 6);
    expectedRows.push_back(row);
    if (variant != nullptr) {
      // Before each retry the run should pause for the larger of its own delay (500 ms, then 2000
      // ms) and Retry-After. The TooManyRequests plan with "3" expects max(500, 3000) = 3000 ms,
      // and ServerError twice expects 500 and then 2000.
      const milliseconds retryAfter(
          variant->Plan.RetryAfter.empty() ? 0 : 1000 * std::stoi(variant->Plan.RetryAfter));
      const milliseconds own[] = {milliseconds(500), milliseconds(2000)};
      for (int attempt = 1; attempt < variant->Attempts; ++attempt)
        expectedPauses.push_back(std::max(own[attempt - 1], retryAfter));
    }
  }
  expectedEvents.push_back("message: done");
  ASSERT_EQ(faulty, kGeographies / 5);

  std::vector<milliseconds> pauses;
  frontend::TDownloadChainOptions options;
  options.Curl.CaFile = FService.CaFile();
  // A one-second timeout makes the Stall attempt fail, so the retry is the one that gets the
  // answer.
  options.Curl.Timeout = std::chrono::seconds(1);
  options.Jobs = GetParam();
  // Pauses are recorded rather than waited out, so the test checks each delay without spending it.
  options.Pause = [&](milliseconds APause) { pauses.push_back(APause); };
  frontend::TDownloadChain chain(options);
  frontend::TFormSettings settings = Settings();
  settings.Service.Base = FService.Base();
  frontend::TForm1 form(FUi, chain.Downloader(), settings);
  form.FormShow();
  form.Boxes().GeoListFile = FDir.File("geo_test.txt");
  frontend_testing::WriteBytes(form.Boxes().GeoListFile, list);
  form.Boxes().ShowResult = true;
  form.Button2Click();
  form.FormClose();

  EXPECT_EQ(FUi.Events, expectedEvents);
  EXPECT_EQ(CsvLines(), expectedCsv);
  // A header row plus one row per geography.
  ASSERT_EQ(form.Grid().RowCount(), kGeographies + 1);
  for (int row = 1; row <= kGeographies; ++row) {
    TLines cells;
    for (int col = 0; col < 4 + 6; ++col) cells.push_back(form.Grid().Cells(col, row));
    EXPECT_EQ(cells, expectedRows[static_cast<std::size_t>(row - 1)]) << "row " << row;
  }
  EXPECT_EQ(pauses, expectedPauses);
  faulty = 0;
  // Walks the faulty geographies in the order they were planned, so each is paired with its own
  // variant.
  for (int i = 2; i < kGeographies; i += 5) {
    const TVariant& variant = kVariants[faulty++ % std::size(kVariants)];
    EXPECT_EQ(FService.Attempts("&for=county:" + std::to_string(100 + i) + "&in=state:06"),
              variant.Attempts)
        << "geography " << i + 1;
  }
  // Every request the server saw is covered by the expected attempts, with none extra.
  EXPECT_EQ(FService.Server().Targets().size(), requests);
  for (const auto& entry : std::filesystem::directory_iterator(FDir.Path() / "answers"))
    EXPECT_EQ(entry.path().filename(), "apifile.csv");  // no part file is left behind
}

// One connection and four side by side must give the same lines, rows and pauses.
INSTANTIATE_TEST_SUITE_P(Connections, BatchFaults, ::testing::Values(1, 4));

}  // namespace
