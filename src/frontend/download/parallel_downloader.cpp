#include "frontend/download/parallel_downloader.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <new>
#include <vector>

#include "frontend/download/curl_transfer.h"

namespace frontend {

namespace {

constexpr int kPollMilliseconds = 1000;

struct TMultiCleanup {
  void operator()(CURLM* AMulti) const noexcept { curl_multi_cleanup(AMulti); }
};

CURLM* NewMulti() {
  InitCurlOnce();
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) throw std::bad_alloc();
  return multi;
}

}  // namespace

// The multi handle, its easy handles and the announced transfers in the caller's order.
class TParallelDownloader::TTransfers {
 public:
  struct TEntry {
    TEntry(const std::string& AAddress, const std::string& AFileName)
        : Transfer(AAddress, AFileName) {}

    TCurlTransfer Transfer;
    TCurlHandle* Handle = nullptr;  // not owned; set while the transfer runs
    bool Done = false;
    std::exception_ptr Failure;  // a finished transfer's EDownloadError
  };

  TTransfers(const TCurlOptions& AOptions, std::size_t AConnections) : FMulti(NewMulti()) {
    curl_multi_setopt(FMulti.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS,
                      static_cast<long>(AConnections));
    curl_multi_setopt(FMulti.get(), CURLMOPT_MAXCONNECTS, static_cast<long>(AConnections));
    for (std::size_t i = 0; i < AConnections; ++i) {
      FHandles.push_back(std::make_unique<TCurlHandle>(AOptions));
      FIdle.push_back(FHandles.back().get());
    }
  }

  ~TTransfers() { Clear(); }

  std::size_t Connections() const noexcept { return FHandles.size(); }

  void Announce(const std::string& AAddress, const std::string& AFileName) {
    FEntries.push_back(std::make_unique<TEntry>(AAddress, AFileName));
    Perform();
  }

  void Clear() noexcept {
    for (auto& entry : FEntries) Stop(*entry);
    FEntries.clear();
  }

  // The finished transfer for these arguments, taken out of the list; announcements before
  // it are dropped.
  std::unique_ptr<TEntry> Take(const std::string& AAddress, const std::string& AFileName) {
    auto announced = std::find_if(FEntries.begin(), FEntries.end(), [&](const auto& AEntry) {
      return AEntry->Transfer.Address() == AAddress && AEntry->Transfer.FileName() == AFileName;
    });
    if (announced == FEntries.end()) {
      FEntries.push_front(std::make_unique<TEntry>(AAddress, AFileName));
    } else {
      for (auto skipped = FEntries.begin(); skipped != announced; ++skipped) Stop(**skipped);
      FEntries.erase(FEntries.begin(), announced);
    }
    Perform();
    while (!FEntries.front()->Done) {
      curl_multi_poll(FMulti.get(), nullptr, 0, kPollMilliseconds, nullptr);
      Perform();
    }
    std::unique_ptr<TEntry> done = std::move(FEntries.front());
    FEntries.pop_front();
    // The next answers go on arriving while the caller works on this one.
    Perform();
    return done;
  }

 private:
  // Starts waiting transfers on free handles, lets every running one go on as far as it
  // can without waiting, and judges those that finished.
  void Perform() {
    StartWaiting();
    int running = 0;
    curl_multi_perform(FMulti.get(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(FMulti.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* entry = static_cast<TEntry*>(owner);
      try {
        entry->Transfer.Judge(*entry->Handle, message->data.result);
      } catch (const EDownloadError&) {
        entry->Failure = std::current_exception();
      }
      entry->Done = true;
      Stop(*entry);
    }
    StartWaiting();
  }

  // Gives the waiting transfers, in order, the handles that are free.
  void StartWaiting() {
    for (auto& entry : FEntries) {
      if (FIdle.empty()) return;
      if (entry->Done || entry->Handle != nullptr) continue;
      TCurlHandle* handle = FIdle.back();
      try {
        entry->Transfer.Begin(*handle);
      } catch (const EDownloadError&) {
        entry->Failure = std::current_exception();
        entry->Done = true;
        continue;
      }
      curl_easy_setopt(handle->Curl(), CURLOPT_PRIVATE, entry.get());
      if (curl_multi_add_handle(FMulti.get(), handle->Curl()) != CURLM_OK) throw std::bad_alloc();
      FIdle.pop_back();
      entry->Handle = handle;
    }
  }

  // Takes the entry's transfer off the running ones; its part file goes with the entry.
  void Stop(TEntry& AEntry) noexcept {
    if (AEntry.Handle == nullptr) return;
    curl_multi_remove_handle(FMulti.get(), AEntry.Handle->Curl());
    FIdle.push_back(AEntry.Handle);
    AEntry.Handle = nullptr;
  }

  // Destroyed last: the easy handles leave it before it goes.
  std::unique_ptr<CURLM, TMultiCleanup> FMulti;
  std::vector<std::unique_ptr<TCurlHandle>> FHandles;
  std::vector<TCurlHandle*> FIdle;               // not owned: members of FHandles
  std::deque<std::unique_ptr<TEntry>> FEntries;  // announced and not handed over, in order
};

TParallelDownloader::TParallelDownloader(const TCurlOptions& AOptions, std::size_t AConnections)
    : FTransfers(std::make_unique<TTransfers>(AOptions, std::max<std::size_t>(AConnections, 1))) {}

TParallelDownloader::~TParallelDownloader() = default;

std::size_t TParallelDownloader::PrefetchWindow() const {
  return FTransfers->Connections();
}

void TParallelDownloader::Prefetch(const std::string& AAddress, const std::string& AFileName) {
  FTransfers->Announce(AAddress, AFileName);
}

void TParallelDownloader::CancelPrefetches() noexcept {
  FTransfers->Clear();
}

void TParallelDownloader::Download(const std::string& AAddress, const std::string& AFileName) {
  std::unique_ptr<TTransfers::TEntry> done = FTransfers->Take(AAddress, AFileName);
  if (done->Failure) std::rethrow_exception(done->Failure);
  done->Transfer.Commit();
}

}  // namespace frontend
