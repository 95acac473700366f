/*
 * Splits a request whose item list is too long into several requests, downloads them one after
 * another through the next downloader, and stores their joined answer under the requested name.
 * PartAddresses cuts the list after every kMostItemsPerRequest items. Each part is downloaded into
 * its own numbered file, read back, and handed with its item count to JoinPartAnswers.
 * TPartAnswers removes those numbered files however the download ends. Prefetch announces the same
 * parts under the same names, in the same order that Download then asks for them.
 */
#include "frontend/download/item_splitting_downloader.h"

#include <algorithm>
#include <cstdio>

#include "base/file_error.h"
#include "frontend/download/answer_table.h"
#include "frontend/download/part_file.h"

namespace frontend {

namespace {

constexpr std::string_view kItemsParameter = "?get=";

// The part files of one download, removed when it ends however it ends.
class TPartAnswers {
 public:
  // Holds a reference to the name, which must outlive the object.
  explicit TPartAnswers(const std::string& AFileName) : FFileName(AFileName) {}
  ~TPartAnswers() {
    // Removes every name handed out, including one whose download failed before its file existed.
    // A failed remove in that case is ignored.
    for (std::size_t i = 0; i < FCount; ++i)
      std::remove(TItemSplittingDownloader::PartFileName(FFileName, i).c_str());
  }
  TPartAnswers(const TPartAnswers&) = delete;
  TPartAnswers& operator=(const TPartAnswers&) = delete;

  // The name of the next part's file, which is removed at the end from now on.
  std::string Next() { return TItemSplittingDownloader::PartFileName(FFileName, FCount++); }

 private:
  const std::string& FFileName;
  std::size_t FCount = 0;
};

std::string ReadAnswer(const std::string& AAddress, const std::string& AFileName) {
  std::FILE* file = std::fopen(AFileName.c_str(), "rb");
  if (file == nullptr) {
    throw EDownloadError(
        AAddress, 0,
        base::Message(base::TMessage::DownloadCannotStore,
                      {base::FileErrorMessage(base::FileErrorCodeFromErrno(errno))}));
  }
  std::string text;
  char buffer[65536];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, count);
  const bool failed = std::ferror(file) != 0;
  // errno is saved before fclose, which may change it.
  const int error = errno;
  std::fclose(file);
  if (failed)
    throw EDownloadError(
        AAddress, 0,
        base::Message(base::TMessage::DownloadCannotStore,
                      {base::FileErrorMessage(base::FileErrorCodeFromErrno(error))}));
  return text;
}

void StoreAnswer(const std::string& AAddress, const std::string& AFileName,
                 const std::string& AAnswer) {
  try {
    // The answer is committed only after all of it was written. Any file error becomes
    // EDownloadError.
    TPartFile part(AFileName);
    if (std::fwrite(AAnswer.data(), 1, AAnswer.size(), part.File()) != AAnswer.size())
      base::RaiseFileErrorFromErrno(errno);
    part.Commit();
  } catch (const base::EFileError& error) {
    throw EDownloadError(AAddress, 0,
                         base::Message(base::TMessage::DownloadCannotStore, {error.Message()}));
  }
}

std::size_t CountItems(std::string_view AItems) {
  // Items are separated by commas, so "A,B,C" counts 3 and an empty list 0.
  return AItems.empty()
             ? 0
             : static_cast<std::size_t>(std::count(AItems.begin(), AItems.end(), ',')) + 1;
}

}  // namespace

std::vector<std::string> TItemSplittingDownloader::PartAddresses(const std::string& AAddress) {
  // Only an item list that opens the query as "?get=" is split. Other addresses go through whole.
  std::size_t start = AAddress.find(kItemsParameter);
  if (start == std::string::npos) return {AAddress};
  start += kItemsParameter.size();
  // Without a later "&", the list runs to the end of the address.
  const std::size_t end = std::min(AAddress.find('&', start), AAddress.size());
  const std::string_view items = std::string_view(AAddress).substr(start, end - start);
  if (CountItems(items) <= kMostItemsPerRequest) return {AAddress};

  std::vector<std::string> parts;
  std::size_t from = 0;
  // With a limit of two, items "a,b,c" give "a,b" and then "c". Each pass moves to one past the
  // next comma, or one past the end, and the part drops that last character. Everything before and
  // after the list is copied into each part.
  while (from <= items.size()) {
    std::size_t to = from;
    for (std::size_t taken = 0; taken < kMostItemsPerRequest && to <= items.size(); ++taken)
      to = std::min(items.find(',', to), items.size()) + 1;
    parts.push_back(AAddress.substr(0, start) + std::string(items.substr(from, to - 1 - from)) +
                    AAddress.substr(end));
    from = to;
  }
  return parts;
}

std::string TItemSplittingDownloader::PartFileName(const std::string& AFileName,
                                                   std::size_t APart) {
  return AFileName + ".get-" + std::to_string(APart + 1);
}

void TItemSplittingDownloader::Prefetch(const std::string& AAddress, const std::string& AFileName) {
  const std::vector<std::string> parts = PartAddresses(AAddress);
  // A request that needs no splitting is announced unchanged, under its own name.
  if (parts.size() == 1) {
    Next().Prefetch(AAddress, AFileName);
    return;
  }
  // Parts are announced under the names and in the order that Download later asks for them, as the
  // announcement rule requires.
  for (std::size_t i = 0; i < parts.size(); ++i)
    Next().Prefetch(parts[i], PartFileName(AFileName, i));
}

void TItemSplittingDownloader::Download(const std::string& AAddress, const std::string& AFileName) {
  const std::vector<std::string> parts = PartAddresses(AAddress);
  if (parts.size() == 1) {
    Next().Download(AAddress, AFileName);
    return;
  }
  TPartAnswers files(AFileName);
  std::vector<std::string> answers;
  std::vector<std::size_t> counts;
  for (const std::string& part : parts) {
    // The name is registered before the download, so a part file left by a failed download is
    // still removed.
    const std::string file = files.Next();
    Next().Download(part, file);
    answers.push_back(ReadAnswer(part, file));
    // Each part's own list is counted, so the last, shorter part gets its true count.
    const std::size_t start = part.find(kItemsParameter) + kItemsParameter.size();
    counts.push_back(
        CountItems(std::string_view(part).substr(start, part.find('&', start) - start)));
  }
  TJoinedAnswer joined = JoinPartAnswers(answers, counts);
  // The error names the whole request address.
  if (!joined.Problem.empty()) throw EDownloadError(AAddress, 0, joined.Problem);
  StoreAnswer(AAddress, AFileName, joined.Answer);
}

}  // namespace frontend
