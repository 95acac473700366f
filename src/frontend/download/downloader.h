// Downloading one request address into a named file, the way the window's runs need it: the
// call returns when the whole answer is stored under that name, or raises EDownloadError and
// leaves no partial answer there.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "base/exception.h"

namespace frontend {

// How a failed download may go on: a transient failure (no answer, a time-out, a cut
// connection, HTTP 429 or 5xx) is worth another attempt, any other is not.
struct TDownloadRetry {
  bool Transient = false;
  std::chrono::seconds RetryAfter{0};  // what the service asked for; 0 when it said nothing
};

class EDownloadError : public base::Exception {
 public:
  // The message names the address without its key; ADetail (the service's own text, or why
  // there was none) loses any copy of the key too.
  EDownloadError(const std::string& AAddress, int AHttpStatus, const std::string& ADetail,
                 TDownloadRetry ARetry = {});

  // 0 when no HTTP answer came.
  int HttpStatus() const noexcept { return FHttpStatus; }
  const std::string& Detail() const noexcept { return FDetail; }
  const TDownloadRetry& Retry() const noexcept { return FRetry; }

 private:
  int FHttpStatus;
  std::string FDetail;
  TDownloadRetry FRetry;
};

class TDownloader {
 public:
  virtual ~TDownloader() = default;
  virtual void Download(const std::string& AAddress, const std::string& AFileName) = 0;

  // How many downloads a caller may announce ahead of the one it asks for; 0 when announcing
  // gains nothing (one download at a time).
  virtual std::size_t PrefetchWindow() const { return 0; }
  // Announces that Download will be called with these arguments later, in the order of the
  // announcements; the downloader may start on it meanwhile. A download asked for without
  // an announcement, or again, is done then and there.
  virtual void Prefetch(const std::string& /*AAddress*/, const std::string& /*AFileName*/) {}
  // Forgets every announcement that was not asked for yet.
  virtual void CancelPrefetches() noexcept {}
};

// A downloader in front of another one; announcements pass through to it.
class TForwardingDownloader : public TDownloader {
 public:
  // ANext is not owned and must outlive this object.
  explicit TForwardingDownloader(TDownloader& ANext) : FNext(ANext) {}

  std::size_t PrefetchWindow() const override { return FNext.PrefetchWindow(); }
  void Prefetch(const std::string& AAddress, const std::string& AFileName) override {
    FNext.Prefetch(AAddress, AFileName);
  }
  void CancelPrefetches() noexcept override { FNext.CancelPrefetches(); }

 protected:
  TDownloader& Next() const noexcept { return FNext; }

 private:
  TDownloader& FNext;  // not owned
};

}  // namespace frontend
