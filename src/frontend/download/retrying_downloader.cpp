/*
 * Retries the next downloader's Download in a loop, calling FPause between attempts, and rethrows
 * a failure unchanged when it is not transient or comes from the last attempt.
 */
#include "frontend/download/retrying_downloader.h"

#include <algorithm>
#include <thread>

namespace frontend {

void SleepFor(std::chrono::milliseconds ADuration) {
  std::this_thread::sleep_for(ADuration);
}

TRetryingDownloader::TRetryingDownloader(TDownloader& ANext, TPause APause)
    : TForwardingDownloader(ANext), FPause(std::move(APause)) {}

void TRetryingDownloader::Download(const std::string& AAddress, const std::string& AFileName) {
  for (int attempt = 1;; ++attempt) {
    try {
      Next().Download(AAddress, AFileName);
      return;
    } catch (const EDownloadError& error) {
      if (!error.Retry().Transient || attempt == kAttempts) throw;
      std::chrono::milliseconds asked =
          std::min<std::chrono::milliseconds>(error.Retry().RetryAfter, kLongestRetryAfter);
      // Attempt 1 failing with Retry-After 3000 ms pauses max(500, 3000) = 3000 ms, and a request
      // for 60000 ms is capped at 10000 ms. kPauses[attempt - 1] stays in range because the last
      // attempt has already thrown.
      FPause(std::max(kPauses[attempt - 1], asked));
    }
  }
}

}  // namespace frontend
