// The downloaders a run talks to the service through, owned together: long item lists split
// into parts, then the answer cache when there is one, then another attempt after transient
// failures, then the network, one download at a time or several side by side.
#pragma once

#include <memory>
#include <string>

#include "frontend/download/curl_downloader.h"
#include "frontend/download/retrying_downloader.h"

namespace frontend {

struct TDownloadChainOptions {
  TCurlOptions Curl;
  // Connections side by side for announced downloads; 1 keeps to one download at a time.
  std::size_t Jobs = 1;
  std::string CacheFolder;  // empty: no answer cache
  bool Offline = false;     // answers from the cache only; needs a cache folder
  TPause Pause = SleepFor;  // between attempts
};

class TDownloadChain {
 public:
  // Raises std::invalid_argument for Offline without a cache folder.
  explicit TDownloadChain(TDownloadChainOptions AOptions);
  ~TDownloadChain();
  TDownloadChain(const TDownloadChain&) = delete;
  TDownloadChain& operator=(const TDownloadChain&) = delete;

  // The first downloader of the chain, the one a run is given.
  TDownloader& Downloader() noexcept { return *FFirst; }

 private:
  std::unique_ptr<TDownloader> FNetwork;
  std::unique_ptr<TDownloader> FRetrying;
  std::unique_ptr<TDownloader> FCache;
  std::unique_ptr<TDownloader> FSplitting;
  TDownloader* FFirst = nullptr;  // not owned: FSplitting
};

}  // namespace frontend
