// Another attempt after a transient failure: up to three attempts in all, with a growing
// pause between them (half a second, then two seconds), longer when the service asks for it
// with Retry-After, though never beyond ten seconds. Other failures pass on at once.
#pragma once

#include <chrono>
#include <functional>

#include "frontend/download/downloader.h"

namespace frontend {

// Waits between attempts; tests pass one that only records.
using TPause = std::function<void(std::chrono::milliseconds)>;

void SleepFor(std::chrono::milliseconds ADuration);

class TRetryingDownloader : public TForwardingDownloader {
 public:
  static constexpr int kAttempts = 3;
  static constexpr std::chrono::milliseconds kPauses[kAttempts - 1] = {
      std::chrono::milliseconds(500), std::chrono::milliseconds(2000)};
  static constexpr std::chrono::milliseconds kLongestRetryAfter{10'000};

  // ANext is not owned and must outlive this object.
  explicit TRetryingDownloader(TDownloader& ANext, TPause APause = SleepFor);

  // The last attempt's failure passes on when every attempt failed.
  void Download(const std::string& AAddress, const std::string& AFileName) override;

 private:
  TPause FPause;
};

}  // namespace frontend
