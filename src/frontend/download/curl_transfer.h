// What every libcurl download of the service shares, whether one runs at a time or several
// side by side: the handle's settings, the body's way into a part file beside the target, and
// the judgement of what came back.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "frontend/download/curl_downloader.h"
#include "frontend/download/part_file.h"

namespace frontend {

// libcurl's global set-up, done once per process before the first handle.
void InitCurlOnce();

// An easy handle with the service's settings: HTTPS only with verified certificates, no
// redirects, the options' time-outs. Reused, it keeps its connection alive.
class TCurlHandle {
 public:
  explicit TCurlHandle(const TCurlOptions& AOptions);
  ~TCurlHandle();
  TCurlHandle(const TCurlHandle&) = delete;
  TCurlHandle& operator=(const TCurlHandle&) = delete;

  CURL* Curl() const noexcept { return FCurl; }
  // libcurl's own words for the last failure; empty when it gave none.
  const char* ErrorText() const noexcept { return FErrorText; }

 private:
  friend class TCurlTransfer;
  CURL* FCurl = nullptr;
  char FErrorText[CURL_ERROR_SIZE] = {};
};

// One download on its way from the service to its target file.
class TCurlTransfer {
 public:
  TCurlTransfer(std::string AAddress, std::string AFileName);
  ~TCurlTransfer();
  TCurlTransfer(const TCurlTransfer&) = delete;
  TCurlTransfer& operator=(const TCurlTransfer&) = delete;

  const std::string& Address() const noexcept { return FAddress; }
  const std::string& FileName() const noexcept { return FFileName; }

  // Creates the part file and points AHandle at the address and this transfer's body.
  // Raises EDownloadError when the address is not a URL or the part file cannot be made.
  void Begin(TCurlHandle& AHandle);
  // Judges the finished transfer by libcurl's result, the status and the body's start:
  // anything but a 2xx answer in the service's array notation raises EDownloadError. Leaves
  // AHandle free for another transfer.
  void Judge(TCurlHandle& AHandle, CURLcode AResult);
  // Puts the judged answer under the target name; raises EDownloadError when it cannot.
  void Commit();

 private:
  static std::size_t WriteBody(char* AData, std::size_t ASize, std::size_t ACount, void* AUser);

  std::string FAddress;
  std::string FFileName;
  std::unique_ptr<TPartFile> FPart;
  std::string FHead;  // the body's first bytes, for the judgement and the failure's text
  int FWriteErrno = 0;
  long FStatus = 0;
};

}  // namespace frontend
