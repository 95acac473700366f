// The service refuses a request for more than 50 variables. A longer item list is asked for
// in parts of at most 50 items, in order, and the parts' answers are joined into the one
// answer a single request would have given: every item in order, then the geography's fields
// once.
#pragma once

#include <string>
#include <vector>

#include "frontend/download/downloader.h"

namespace frontend {

class TItemSplittingDownloader : public TForwardingDownloader {
 public:
  static constexpr std::size_t kMostItemsPerRequest = 50;

  // ANext is not owned and must outlive this object.
  explicit TItemSplittingDownloader(TDownloader& ANext) : TForwardingDownloader(ANext) {}

  // A part that fails fails the whole download with its own error; answers that do not
  // join (another layout, another geography) fail it too. The parts' files are removed.
  void Download(const std::string& AAddress, const std::string& AFileName) override;
  void Prefetch(const std::string& AAddress, const std::string& AFileName) override;

  // The addresses of the parts of AAddress's item list ("get="), each the address with its
  // items replaced by at most 50 of them; just AAddress when its list is short enough.
  static std::vector<std::string> PartAddresses(const std::string& AAddress);
  // Where part APart's answer waits to be joined: beside the target.
  static std::string PartFileName(const std::string& AFileName, std::size_t APart);
};

}  // namespace frontend
