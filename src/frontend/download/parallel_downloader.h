// Downloads announced answers side by side over up to N connections (libcurl's multi
// interface) and hands each over only when it is asked for, so the caller still takes the
// answers one by one in its own order.
#pragma once

#include <memory>

#include "frontend/download/curl_downloader.h"

namespace frontend {

class TParallelDownloader : public TDownloader {
 public:
  // AConnections is at least 1.
  TParallelDownloader(const TCurlOptions& AOptions, std::size_t AConnections);
  ~TParallelDownloader() override;
  TParallelDownloader(const TParallelDownloader&) = delete;
  TParallelDownloader& operator=(const TParallelDownloader&) = delete;

  // Waits for the announced download with these arguments, or does it now when there is
  // none; announcements before it are given up (the caller went past them). The answer is
  // judged as TCurlDownloader judges it.
  void Download(const std::string& AAddress, const std::string& AFileName) override;
  std::size_t PrefetchWindow() const override;
  void Prefetch(const std::string& AAddress, const std::string& AFileName) override;
  void CancelPrefetches() noexcept override;

 private:
  class TTransfers;
  std::unique_ptr<TTransfers> FTransfers;
};

}  // namespace frontend
