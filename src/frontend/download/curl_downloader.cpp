/*
 * Runs each download as one blocking libcurl transfer on the single handle held for the object's
 * life.
 */
#include "frontend/download/curl_downloader.h"

#include "frontend/download/curl_transfer.h"

namespace frontend {

TCurlDownloader::TCurlDownloader(TCurlOptions AOptions)
    : FHandle(std::make_unique<TCurlHandle>(AOptions)) {}

TCurlDownloader::~TCurlDownloader() = default;

// Commit runs only after Judge has accepted the answer, so a failure never puts anything under the
// target name.
void TCurlDownloader::Download(const std::string& AAddress, const std::string& AFileName) {
  TCurlTransfer transfer(AAddress, AFileName);
  transfer.Begin(*FHandle);
  transfer.Judge(*FHandle, curl_easy_perform(FHandle->Curl()));
  transfer.Commit();
}

}  // namespace frontend
