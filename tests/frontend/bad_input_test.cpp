// Bad input where a file or a box enters the front end: answers with huge lines, NUL bytes,
// invalid UTF-8 and lone CRs; geography codes of any length and bytes; items that cannot go
// into an address. The run always ends, with a line and a row per geography.
#include <gtest/gtest.h>

#include "form_fixture.h"

namespace {

using frontend_testing::CensusAnswer;
using frontend_testing::FormFixture;
using frontend_testing::WriteBytes;
using TLines = std::vector<std::string>;

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
constexpr const char* kUnsuccessful =
    "message: Unsuccessful; check details in Geocode and Items edit boxes.";

class BadInput : public FormFixture {
 protected:
  BadInput() { FForm->FormShow(); }
};

TEST_F(BadInput, OddAnswersBecomeRowsByTheUsualRules) {
  const std::string longName(kTenMegabytes, 'x');
  std::string manyNames;
  while (manyNames.size() < kTenMegabytes) manyNames += "\"B01001_001E\",";
  struct TCase {
    std::string Clause;
    std::string Body;
    std::string CsvValues;  // after the key fields
    TLines Row;             // the values' cells
    int ColCount;
  };
  const TCase cases[] = {
      {"&for=state:01",
       CensusAnswer(R"("NAME","state")", "\"" + longName + "\",\"01\""),
       "\"" + longName + "\",\"01\"",
       {longName, "01"},
       4 + 49},
      // Every value of a 10 MB header counts; the row is its data line.
      {"&for=state:02",
       CensusAnswer(manyNames + R"("state")", R"("X","02")"),
       R"("X","02")",
       {"X", "02"},
       static_cast<int>(manyNames.size() / 14) + 3 + 49},
      // A NUL ends the text the row is split from; the CSV line keeps every byte.
      {"&for=state:04",
       CensusAnswer(R"("NAME","state")", std::string("\"Ari\0zona\",\"04\"", 15)),
       std::string("\"Ari\0zona\",\"04\"", 15),
       {"Ari"},
       4 + 49},
      // Bytes that are not UTF-8 pass unchanged.
      {"&for=state:05",
       CensusAnswer(R"("NAME","state")", "\"Ark\xFF\xC3(\",\"05\""),
       "\"Ark\xFF\xC3(\",\"05\"",
       {"Ark\xFF\xC3(", "05"},
       4 + 49},
      // Lone CRs are dropped: the answer is one line, its data line empty.
      {"&for=state:06", "[[\"NAME\",\"state\"],\r[\"California\",\"06\"]]\r", "", {}, 6 + 49},
  };
  for (const auto& c : cases) {
    FFake.Add(c.Clause, {200, c.Body});
    UseGeoList("040-23-5-" + c.Clause.substr(c.Clause.size() - 2));
    FUi.Events.clear();
    FForm->Button2Click();
    EXPECT_EQ(FUi.Events.back(), "message: done") << c.Clause;
    TLines lines = CsvLines();
    EXPECT_EQ(lines.back(), R"("040","23","5",)" + c.CsvValues) << c.Clause;
    TLines row = GridRow(1, 4 + static_cast<int>(c.Row.size()) + 1);
    TLines expected{"040", "23", "5", c.Clause.substr(c.Clause.size() - 2)};
    expected.insert(expected.end(), c.Row.begin(), c.Row.end());
    expected.emplace_back();
    EXPECT_EQ(row, expected) << c.Clause;
    EXPECT_EQ(FForm->Grid().ColCount(), c.ColCount) << c.Clause;
  }
}

TEST_F(BadInput, GeographyCodesOfAnyLengthAndBytesGetTheirLines) {
  FFake.Add("&for=state:06", {200, CensusAnswer(R"("NAME","state")", R"("California","06")")});
  const std::string longCode = "040-23-5-06" + std::string(100'000, '7');
  const TLines codes = {
      "040-23-5-06",
      "",
      "0",
      longCode,  // only its first 24 characters are read
      std::string("040-23-5-0\0", 11),
      "040-23-5-0\xFF",
      "040-23-5-0 6",
      "040-23-5-0#",
      "\"04\"0-23-5-06",
  };
  std::string list;
  for (const auto& code : codes) list += code + "\n";
  UseGeoList(list);
  FForm->Boxes().ShowResult = true;
  FForm->Button2Click();
  EXPECT_EQ(FUi.Events.back(), "message: done");
  const std::string answered = R"("040","23","5","California","06")";
  const std::string failed = R"("040","23","5","-1","-1")";
  const std::string failedEmpty = R"("","","","-1","-1")";
  EXPECT_EQ(CsvLines(), (TLines{R"("sumlev","year","acspgm","item1","item2","item3",)", answered,
                                failedEmpty, R"("0","","","-1","-1")", answered, failed, failed,
                                failed, failed, R"("""04","0-","3","-1","-1")"}));
  EXPECT_EQ(FForm->Grid().Cells(3, 4), "06" + std::string(13, '7'));
  EXPECT_EQ(FForm->Grid().Cells(3, 5), std::string("0\0", 2));
  // Addresses that are not URLs never reach the service.
  EXPECT_EQ(FServer.Targets().size(), 5u);
  EXPECT_EQ(std::count(FUi.Events.begin(), FUi.Events.end(), kUnsuccessful), 7);
}

TEST_F(BadInput, ItemsThatCannotGoIntoAnAddressAreAFailedDownload) {
  FFake.Add("&for=state:06", {200, CensusAnswer(R"("NAME","state")", R"("California","06")")});
  for (const char* items : {"NAME,B01001 001E", "NAME,B01001_001\xC3\xA9", "NAME\t", "NAME,%"}) {
    FUi.Events.clear();
    FForm->Boxes().Geocode = "040-23-5-06";
    FForm->Boxes().Items = items;
    FForm->Button1Click();
    EXPECT_EQ(FUi.Events, TLines{kUnsuccessful}) << items;
  }
  // The same from an items file in a batch.
  WriteBytes(FDir.File("items_acs_base.txt"), "NAME        Name\nB01001_001\xC3\xA9 Total\n");
  UseGeoList("040-23-5-06\n040-23-5-06\n");
  FUi.Events.clear();
  FForm->Button2Click();
  EXPECT_EQ(FUi.Events.back(), "message: done");
  EXPECT_EQ(CsvLines().back(), R"("040","23","5","-1","-1")");
  EXPECT_TRUE(FServer.Targets().empty());
}

}  // namespace
