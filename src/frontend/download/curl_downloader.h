// Downloads over HTTPS with libcurl. One connection handle serves every download of the
// object's life, so a batch run talks to the service over one kept-alive connection.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "frontend/download/downloader.h"

namespace frontend {

struct TCurlOptions {
  std::string CaFile;  // certificates to trust instead of the system's; empty: the system's
  std::chrono::milliseconds ConnectTimeout{30'000};
  std::chrono::milliseconds Timeout{300'000};  // for the whole answer
  long StallSeconds = 60;                      // give up when no byte arrives for this long
};

class TCurlHandle;

class TCurlDownloader : public TDownloader {
 public:
  explicit TCurlDownloader(TCurlOptions AOptions = {});
  ~TCurlDownloader() override;

  // A success is a 2xx answer (redirects are not followed) whose body starts with "[", the
  // service's array notation; anything else raises EDownloadError with the status and the
  // body's first line, and says whether another attempt may fare better.
  void Download(const std::string& AAddress, const std::string& AFileName) override;

 private:
  std::unique_ptr<TCurlHandle> FHandle;
};

}  // namespace frontend
