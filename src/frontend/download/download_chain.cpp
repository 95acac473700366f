/*
 * Builds the downloaders from the network outwards, each holding a reference or pointer to the
 * next, and owns them all.
 */
#include "frontend/download/download_chain.h"

#include <stdexcept>

#include "frontend/download/answer_cache.h"
#include "frontend/download/item_splitting_downloader.h"
#include "frontend/download/parallel_downloader.h"

namespace frontend {

TDownloadChain::TDownloadChain(TDownloadChainOptions AOptions) {
  if (AOptions.Offline && AOptions.CacheFolder.empty())
    throw std::invalid_argument("offline downloads need an answer cache");
  // Stays null offline, so the cache answers from its folder only.
  TDownloader* online = nullptr;
  if (!AOptions.Offline) {
    if (AOptions.Jobs > 1)
      FNetwork = std::make_unique<TParallelDownloader>(AOptions.Curl, AOptions.Jobs);
    else
      FNetwork = std::make_unique<TCurlDownloader>(AOptions.Curl);
    FRetrying = std::make_unique<TRetryingDownloader>(*FNetwork, std::move(AOptions.Pause));
    online = FRetrying.get();
  }
  TDownloader* next = online;
  if (!AOptions.CacheFolder.empty()) {
    FCache = std::make_unique<TCachingDownloader>(AOptions.CacheFolder, online);
    next = FCache.get();
  }
  // Without a cache the splitter sits directly on the retrying downloader. The offline check above
  // keeps next from being null.
  FSplitting = std::make_unique<TItemSplittingDownloader>(*next);
  FFirst = FSplitting.get();
}

// Members are destroyed in reverse order of declaration, the splitter first, so each downloader
// outlives those that point to it.
TDownloadChain::~TDownloadChain() = default;

}  // namespace frontend
