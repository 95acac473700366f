/*
 * Counts and prints each EDownloadError raised by the next downloader, then rethrows it unchanged.
 */
#include "reporting_downloader.h"

#include <cstdio>

namespace cli {

void TReportingDownloader::Download(const std::string& AAddress, const std::string& AFileName) {
  try {
    Next().Download(AAddress, AFileName);
  } catch (const frontend::EDownloadError& error) {
    ++FFailures;
    // Flushing stdout first keeps earlier normal output ahead of the error text.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n  %s\n", error.what(), error.Detail().c_str());
    throw;
  }
}

}  // namespace cli
