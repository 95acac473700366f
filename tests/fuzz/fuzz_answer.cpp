// Fuzz target: arbitrary bytes as a downloaded answer file, processed into a CSV line and a
// grid row the way the batch run does. Invariant: whatever the answer, processing ends, and
// every cell of the row lies inside the grid, where the next run's clearing reaches it.
// The same bytes are also the answers to two parts of a long item list, joined as the
// download joins them, and the item list of a request split into parts.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/batch_run.h"
#include "frontend/download/answer_table.h"
#include "frontend/download/item_splitting_downloader.h"

namespace {

class TQuietInterface : public frontend::TUserInterface {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowErrorBox(const std::string&) override {}
  bool Confirm(const std::string&) override { return false; }
  std::optional<std::string> OpenFileDialog(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void ProcessMessages() override {}
  void SetStatusText(const std::string&) override {}
  void SetProgress(int, int) override {}
  void OpenDocument(const std::string&) override {}
};

class TNoDownloads : public frontend::TDownloader {
 public:
  void Download(const std::string& AAddress, const std::string&) override {
    throw frontend::EDownloadError(AAddress, 0, "no network while fuzzing");
  }
};

// One answer file per process, removed when it ends.
class TAnswerFile {
 public:
  TAnswerFile() {
    int fd = ::mkstemp(FName.data());
    if (fd < 0) std::abort();
    ::close(fd);
  }
  ~TAnswerFile() { ::unlink(FName.c_str()); }
  const std::string& Name() const { return FName; }

 private:
  std::string FName = "/tmp/vexa2-fuzz-answer-XXXXXX";
};

const std::string& AnswerFile() {
  static const TAnswerFile file;
  return file.Name();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  std::FILE* file = std::fopen(AnswerFile().c_str(), "wb");
  if (file == nullptr || std::fwrite(AData, 1, ASize, file) != ASize || std::fclose(file) != 0)
    std::abort();

  grid::TSpreadGrid grid(5, 10);
  frontend::TTextWriter csv;
  csv.Open("/dev/null");
  TQuietInterface ui;
  TNoDownloads downloads;
  frontend::TServiceEndpoint service;
  frontend::TFormBoxes boxes;
  boxes.ShowResult = ASize > 0 && (AData[0] & 1) != 0;
  frontend::TBatchRun run(grid, csv, ui, downloads, service, AnswerFile(), boxes);
  frontend::TGeoCode geo = frontend::ParseGeoCode("140-22-5-04013216813");
  run.ProcessAnswer(AnswerFile(), geo, true, false);
  run.ProcessAnswer(AnswerFile(), geo, false, false);
  run.ProcessAnswer(AnswerFile(), geo, false, true);
  for (int row = 1; row <= grid.RowCount(); ++row)
    if (!grid.Cells(grid.ColCount(), row).empty()) std::abort();

  // Joined answers keep every row, gain the second part's items in each, and read back as
  // they were written.
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  const std::size_t items = ASize > 0 ? AData[ASize - 1] % 4 : 0;
  const frontend::TJoinedAnswer joined = frontend::JoinPartAnswers({text, text}, {items, items});
  if (joined.Problem.empty()) {
    const auto part = frontend::ParseAnswerTable(text);
    const auto table = frontend::ParseAnswerTable(joined.Answer);
    if (!part || !table || table->size() != part->size()) std::abort();
    for (std::size_t row = 0; row < table->size(); ++row)
      if ((*table)[row].size() != (*part)[row].size() + items) std::abort();
    if (frontend::FormatAnswerTable(*table) != joined.Answer) std::abort();
  }

  // The parts of a long item list hold all its items, in order, at most 50 each.
  const std::string address = frontend::BuildRequestAddress("040-23-5-06", text);
  const std::vector<std::string> parts = frontend::TItemSplittingDownloader::PartAddresses(address);
  if (parts.size() > 1) {
    const std::string start = address.substr(0, address.find("?get=") + 5);
    const std::string end = address.substr(address.find('&', start.size()));
    std::string rejoined;
    for (const std::string& partAddress : parts) {
      if (!partAddress.starts_with(start) || !partAddress.ends_with(end)) std::abort();
      const std::string partItems =
          partAddress.substr(start.size(), partAddress.size() - start.size() - end.size());
      if (std::count(partItems.begin(), partItems.end(), ',') >= 50) std::abort();
      rejoined += (rejoined.empty() ? "" : ",") + partItems;
    }
    if (rejoined != address.substr(start.size(), address.size() - start.size() - end.size()))
      std::abort();
  }
  return 0;
}
