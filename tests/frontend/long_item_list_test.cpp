// Item lists longer than the service takes in one request: split into parts, answered in
// parts, joined into the answer one request would have given.
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "frontend/download/answer_table.h"
#include "frontend/download/download_chain.h"
#include "frontend/download/item_splitting_downloader.h"
#include "support/fault_server.h"

namespace {

using frontend::TItemSplittingDownloader;
using frontend_testing::WriteBytes;
using TLines = std::vector<std::string>;

// "I1,I2,...,In"
std::string Items(int ACount) {
  std::string items;
  for (int i = 1; i <= ACount; ++i) items += (i > 1 ? ",I" : "I") + std::to_string(i);
  return items;
}

TEST(ItemSplitting, PartsHoldAtMostFiftyItemsInOrder) {
  const std::string head = "https://h/data/2023/acs/acs5?get=";
  const std::string tail = "&for=state:06&key=k";
  EXPECT_EQ(TItemSplittingDownloader::PartAddresses(head + Items(50) + tail),
            TLines{head + Items(50) + tail});
  EXPECT_EQ(TItemSplittingDownloader::PartAddresses(head + Items(51) + tail),
            (TLines{head + Items(50) + tail, head + "I51" + tail}));
  const TLines parts = TItemSplittingDownloader::PartAddresses(head + Items(120) + tail);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], head + "I51,I52" + Items(100).substr(Items(52).size()) + tail);
  EXPECT_TRUE(parts[2].starts_with(head + "I101,") && parts[2].ends_with(",I120" + tail));
  // Empty items count: 51 of them, the last one empty.
  EXPECT_EQ(TItemSplittingDownloader::PartAddresses(head + Items(50) + "," + tail),
            (TLines{head + Items(50) + tail, head + tail}));
  // No item list at all, or a short one without a clause.
  EXPECT_EQ(TItemSplittingDownloader::PartAddresses("https://h/data"), TLines{"https://h/data"});
  EXPECT_EQ(TItemSplittingDownloader::PartAddresses(head + "A,B"), TLines{head + "A,B"});
}

TEST(AnswerTable, ReadsTheServiceLayoutAndNothingElse) {
  const std::string answer =
      "[[\"NAME\",\"B01001_001E\",\"state\"],\n[\"Say \\\"hi\\\", [x]\",null,\"06\"],\n"
      "[\"Texas\",-666666666,\"48\"]]";
  auto table = frontend::ParseAnswerTable(answer);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 3u);
  EXPECT_EQ((*table)[1],
            (std::vector<std::string_view>{"\"Say \\\"hi\\\", [x]\"", "null", "\"06\""}));
  EXPECT_EQ(frontend::FormatAnswerTable(*table), answer);
  EXPECT_TRUE(frontend::ParseAnswerTable(" [ [ ] , [\"a\" ,1] ]\r\n"));

  for (const char* bad : {"", "[]x", "[[\"a\"]", "[[\"a]]", "[[\"a\",]]", "[[{\"a\":1}]]",
                          "[[\"a\"]][[\"b\"]]", "[\"a\"]", "<html>", "[[\"a\"\\]]"})
    EXPECT_FALSE(frontend::ParseAnswerTable(bad)) << bad;
}

TEST(AnswerTable, JoinsPartsOfOneGeographyOnly) {
  const std::string first = "[[\"NAME\",\"A\",\"state\"],\n[\"California\",\"1\",\"06\"]]";
  const std::string second = "[[\"B\",\"state\"],\n[null,\"06\"]]";
  auto joined = frontend::JoinPartAnswers({first, second}, {2, 1});
  EXPECT_EQ(joined.Problem, "");
  EXPECT_EQ(joined.Answer,
            "[[\"NAME\",\"A\",\"B\",\"state\"],\n[\"California\",\"1\",null,\"06\"]]");

  const std::string texas = "[[\"B\",\"state\"],\n[null,\"48\"]]";
  EXPECT_EQ(frontend::JoinPartAnswers({first, texas}, {2, 1}).Problem,
            "the answers for items 1 to 2 and for items 3 to 3 name different geographies");
  const std::string twoRows = "[[\"B\",\"state\"],\n[null,\"06\"],\n[null,\"06\"]]";
  EXPECT_NE(frontend::JoinPartAnswers({first, twoRows}, {2, 1}).Problem, "");
  for (const std::string bad : {"[[\"B\",\"state\"]]", "[[\"state\"],\n[\"06\"]]", "x"})
    EXPECT_EQ(frontend::JoinPartAnswers({first, bad}, {2, 2}).Problem,
              "the answer for items 3 to 4 is not in the service's layout")
        << bad;
}

// A batch of 120 items against a service that takes at most 50 gives the CSV lines and grid
// rows that one request for all items gives a service without that limit.
class LongItemList : public frontend_testing::FormFixture {
 protected:
  LongItemList() {
    std::string items;
    for (int i = 1; i <= 120; ++i)
      items += "B" + std::to_string(10000 + i) + "_001E Label" + std::to_string(i) + "\n";
    WriteBytes(FDir.File("items_acs_base.txt"), "NAME        Name\n" + items);
    WriteBytes(FDir.File("geo_test.txt"), "050-23-5-06059\n140-22-5-04013216813\n");
  }

  // CSV lines and grid rows of a run through ADownloader against the fault server.
  std::pair<TLines, std::vector<TLines>> Run(frontend::TDownloader& ADownloader,
                                             testing_support::TFaultServer& AServer) {
    frontend::TFormSettings settings = Settings();
    settings.Service.Base = AServer.Base();
    frontend::TForm1 form(FUi, ADownloader, settings);
    form.FormShow();
    form.Boxes().GeoListFile = FDir.File("geo_test.txt");
    form.Button2Click();
    form.FormClose();
    std::vector<TLines> rows;
    for (int row = 0; row <= 2; ++row) {
      TLines cells;
      for (int col = 0; col < form.Grid().ColCount(); ++col)
        cells.push_back(form.Grid().Cells(col, row));
      rows.push_back(cells);
    }
    return {CsvLines(), rows};
  }

  testing_support::TFaultServer FService{FDir.Path() / "fault"};
};

TEST_F(LongItemList, IsAskedForInPartsAndJoinedIntoOneAnswer) {
  frontend::TDownloadChainOptions options;
  options.Curl.CaFile = FService.CaFile();
  frontend::TDownloadChain chain(options);
  auto [lines, rows] = Run(chain.Downloader(), FService);
  EXPECT_EQ(FUi.Events.back(), "message: done");
  EXPECT_EQ(FService.Server().Targets().size(), 6u);  // three parts per geography
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(rows[1][4], "Geography 06 059");
  EXPECT_EQ(rows[1][4 + 121], "06");
  EXPECT_EQ(rows[1][4 + 122], "059");
  EXPECT_EQ(rows[0][4 + 120], " Label120");
  // The joined answer is, byte for byte, the one a single request gets.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FDir.Path() / "answers"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, TLines{"apifile.csv"});  // no part answer is left behind

  // One request for all items, from a service without the limit.
  testing_support::TFaultServer unlimited(FDir.Path() / "unlimited");
  unlimited.SetItemLimit(false);
  const std::string joined = frontend_testing::ReadBytes(FDir.File("answers/apifile.csv"));
  frontend::TCurlDownloader single({unlimited.CaFile()});
  auto [singleLines, singleRows] = Run(single, unlimited);
  EXPECT_EQ(unlimited.Server().Targets().size(), 2u);
  EXPECT_EQ(frontend_testing::ReadBytes(FDir.File("answers/apifile.csv")), joined);
  EXPECT_EQ(lines, singleLines);
  EXPECT_EQ(rows, singleRows);
}

// Over several connections the failing geography's later parts were already asked for; the
// next geography's answer is still its own.
TEST_F(LongItemList, AFailingPartFailsTheGeography) {
  FService.Plan("&for=county:059&in=state:06",
                {testing_support::TFault::BadRequest, testing_support::TFaultPlan::kAlways});
  for (std::size_t jobs : {1, 3}) {
    frontend::TDownloadChainOptions options;
    options.Curl.CaFile = FService.CaFile();
    options.Jobs = jobs;
    frontend::TDownloadChain chain(options);
    auto [lines, rows] = Run(chain.Downloader(), FService);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(FUi.Events.back(), "message: done");
    EXPECT_EQ(rows[1][4], "-1") << jobs;
    EXPECT_EQ(rows[1][4 + 120], "-1") << jobs;  // one value per item before any answer
    EXPECT_EQ(rows[1][4 + 121], "") << jobs;
    EXPECT_EQ(rows[2][4], "Geography 04 013 216813") << jobs;
    EXPECT_EQ(rows[2][4 + 121], "04") << jobs;
    for (const auto& entry : std::filesystem::directory_iterator(FDir.Path() / "answers"))
      EXPECT_EQ(entry.path().filename(), "apifile.csv") << jobs;
  }
}

}  // namespace
