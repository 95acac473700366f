/*
 * Builds a download error's message and detail with the request's key masked.
 */
#include "frontend/download/downloader.h"

#include "frontend/geo_code.h"

namespace frontend {

namespace {

std::string KeyOf(const std::string& AAddress) {
  // Only a "key=" right after "?" or "&" counts, so a parameter such as "monkey=" is skipped.
  std::size_t start = AAddress.find("key=");
  while (start != std::string::npos && start > 0 && AAddress[start - 1] != '?' &&
         AAddress[start - 1] != '&')
    start = AAddress.find("key=", start + 1);
  if (start == std::string::npos) return {};
  start += 4;
  // With no "&" after the key, find gives npos and substr takes the key to the end of the address.
  return AAddress.substr(start, AAddress.find('&', start) - start);
}

std::string WithoutKey(std::string AText, const std::string& AKey) {
  // An empty key would be found at every position, so the loop below would never end.
  if (AKey.empty()) return AText;
  for (std::size_t found; (found = AText.find(AKey)) != std::string::npos;)
    AText.replace(found, AKey.size(), "...");
  return AText;
}

}  // namespace

EDownloadError::EDownloadError(const std::string& AAddress, int AHttpStatus,
                               const std::string& ADetail, TDownloadRetry ARetry)
    : base::Exception(base::Message(base::TMessage::ErrorDownloadingUrl,
                                    {WithoutKey(AddressWithoutKey(AAddress), KeyOf(AAddress))})),
      FHttpStatus(AHttpStatus),
      FDetail(WithoutKey(ADetail, KeyOf(AAddress))),
      FRetry(ARetry) {}

}  // namespace frontend
