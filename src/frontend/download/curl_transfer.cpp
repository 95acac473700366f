/*
 * Sets up libcurl handles with the service's settings and carries one transfer through Begin, the
 * caller's perform, Judge and Commit. Begin checks the address, opens the part file and points the
 * handle's write callback at the transfer. WriteBody then streams the body into the part file
 * while keeping its first bytes. Judge turns a write failure, a libcurl failure, a non-2xx status
 * or a body not starting with "[" into EDownloadError with a transient flag. Commit then puts the
 * judged body under its target name.
 */
#include "frontend/download/curl_transfer.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <new>
#include <string_view>

#include "base/file_error.h"

namespace frontend {

namespace {

constexpr std::size_t kKeptHead = 512;  // enough of the body for its first line

std::string FirstLine(const std::string& AText) {
  // For a text without a newline, find returns npos, which substr takes as the whole text. The
  // trailing carriage return of a CRLF line is dropped.
  std::string line = AText.substr(0, AText.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool IsHexDigit(char AChar) {
  return (AChar >= '0' && AChar <= '9') || (AChar >= 'A' && AChar <= 'F') ||
         (AChar >= 'a' && AChar <= 'f');
}

// Characters a URL's path and query may carry as they are. "#" would cut the query short
// and "[", "]" belong to host names only; "%" must start an escape.
bool IsUrlCharacter(char AChar) {
  if ((AChar >= 'a' && AChar <= 'z') || (AChar >= 'A' && AChar <= 'Z') ||
      (AChar >= '0' && AChar <= '9'))
    return true;
  return std::string_view("-._~:/?@!$&'()*+,;=").find(AChar) != std::string_view::npos;
}

// Raises EDownloadError unless everything after the host can go into a request line as it
// is. Items and geography codes come from files and boxes unencoded, so a space, a control
// character, a NUL or a non-ASCII byte there would change the request or break it.
void CheckRequestAddress(const std::string& AAddress) {
  std::size_t scheme = AAddress.find("://");
  // Checking starts at the first "/" after the host, so the scheme and host are not checked. An
  // address with no path checks nothing.
  std::size_t start = AAddress.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  for (std::size_t i = start == std::string::npos ? AAddress.size() : start; i < AAddress.size();
       ++i) {
    char c = AAddress[i];
    if (IsUrlCharacter(c)) continue;
    // A "%" passes only with two hex digits after it, as in "%2C". "%G1" or a "%" at the end is
    // rejected.
    if (c == '%' && i + 2 < AAddress.size() && IsHexDigit(AAddress[i + 1]) &&
        IsHexDigit(AAddress[i + 2]))
      continue;
    // The message gets the byte as an unsigned value and its 1-based position, so a space at index
    // 30 is reported as 32 at 31.
    throw EDownloadError(AAddress, 0,
                         base::Message(base::TMessage::DownloadInvalidAddress,
                                       {static_cast<unsigned char>(c), i + 1}));
  }
}

// Failures of the connection or of the service's side that another attempt may not meet.
bool IsTransientResult(CURLcode AResult) {
  switch (AResult) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return true;
    default:
      return false;
  }
}

// 429 and every 5xx are worth another attempt. Other statuses are not, including a 2xx whose body
// is not in array notation.
bool IsTransientStatus(long AStatus) {
  return AStatus == 429 || (AStatus >= 500 && AStatus <= 599);
}

}  // namespace

void InitCurlOnce() {
  static std::once_flag once;
  // If the lambda throws, call_once leaves the flag unset, so the next handle tries the set-up
  // again.
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::bad_alloc();
  });
}

TCurlHandle::TCurlHandle(const TCurlOptions& AOptions) {
  InitCurlOnce();
  FCurl = curl_easy_init();
  if (FCurl == nullptr) throw std::bad_alloc();
  // Only https is allowed and redirects are not followed, so the handle never leaves the address
  // it was given.
  curl_easy_setopt(FCurl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(FCurl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(FCurl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!AOptions.CaFile.empty()) curl_easy_setopt(FCurl, CURLOPT_CAINFO, AOptions.CaFile.c_str());
  curl_easy_setopt(FCurl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(FCurl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(AOptions.ConnectTimeout.count()));
  curl_easy_setopt(FCurl, CURLOPT_TIMEOUT_MS, static_cast<long>(AOptions.Timeout.count()));
  // Less than one byte a second for StallSeconds aborts the transfer as a time-out.
  curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(FCurl, CURLOPT_LOW_SPEED_TIME, AOptions.StallSeconds);
  // No signals are used for time-outs, so handles can run on other threads.
  curl_easy_setopt(FCurl, CURLOPT_NOSIGNAL, 1L);
  // An empty string asks for every encoding libcurl supports, and libcurl decodes the body before
  // WriteBody sees it.
  curl_easy_setopt(FCurl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(FCurl, CURLOPT_USERAGENT, "vexa2/1.5.24.2");
  // The buffer is a member, so it stays valid for the handle's whole life, as libcurl needs.
  curl_easy_setopt(FCurl, CURLOPT_ERRORBUFFER, FErrorText);
}

TCurlHandle::~TCurlHandle() {
  curl_easy_cleanup(FCurl);
}

TCurlTransfer::TCurlTransfer(std::string AAddress, std::string AFileName)
    : FAddress(std::move(AAddress)), FFileName(std::move(AFileName)) {}

TCurlTransfer::~TCurlTransfer() = default;

std::size_t TCurlTransfer::WriteBody(char* AData, std::size_t ASize, std::size_t ACount,
                                     void* AUser) {
  auto* transfer = static_cast<TCurlTransfer*>(AUser);
  std::size_t bytes = ASize * ACount;
  // Only the first kKeptHead bytes are kept, however many calls it takes to deliver them.
  if (transfer->FHead.size() < kKeptHead)
    transfer->FHead.append(AData, std::min(bytes, kKeptHead - transfer->FHead.size()));
  if (std::fwrite(AData, 1, bytes, transfer->FPart->File()) != bytes) {
    transfer->FWriteErrno = errno;
    // Returning less than the size makes libcurl stop the transfer with a write error. The saved
    // errno lets Judge report the storing failure instead.
    return 0;
  }
  return bytes;
}

void TCurlTransfer::Begin(TCurlHandle& AHandle) {
  // The address is checked before the part file is made, so a bad address creates no file.
  CheckRequestAddress(FAddress);
  try {
    FPart = std::make_unique<TPartFile>(FFileName);
  } catch (const base::EFileError& error) {
    throw EDownloadError(FAddress, 0,
                         base::Message(base::TMessage::DownloadCannotStore, {error.Message()}));
  }
  // Cleared so that a message left by an earlier transfer on this handle is not reported for this
  // one.
  AHandle.FErrorText[0] = '\0';
  curl_easy_setopt(AHandle.FCurl, CURLOPT_URL, FAddress.c_str());
  curl_easy_setopt(AHandle.FCurl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(AHandle.FCurl, CURLOPT_WRITEDATA, this);
}

void TCurlTransfer::Judge(TCurlHandle& AHandle, CURLcode AResult) {
  CURL* curl = AHandle.FCurl;
  // Once the transfer is judged the handle keeps no pointer to it, so the handle can serve another
  // transfer.
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
  // A write failure is judged first, because libcurl's own result for it would hide the cause.
  if (FWriteErrno != 0)
    throw EDownloadError(
        FAddress, 0,
        base::Message(base::TMessage::DownloadCannotStore,
                      {base::FileErrorMessage(base::FileErrorCodeFromErrno(FWriteErrno))}));
  if (AResult != CURLE_OK) {
    std::string reason =
        AHandle.FErrorText[0] != '\0' ? AHandle.FErrorText : curl_easy_strerror(AResult);
    throw EDownloadError(FAddress, 0, base::Message(base::TMessage::DownloadNoAnswer, {reason}),
                         {IsTransientResult(AResult)});
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &FStatus);
  if (FStatus < 200 || FStatus >= 300 || FHead.empty() || FHead.front() != '[') {
    curl_off_t retryAfter = 0;
    // This is zero when the service sent no Retry-After. A negative value is also turned into zero
    // below.
    curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter);
    throw EDownloadError(
        FAddress, static_cast<int>(FStatus),
        base::Message(base::TMessage::DownloadHttpStatus, {FStatus, FirstLine(FHead)}),
        {IsTransientStatus(FStatus), std::chrono::seconds(retryAfter > 0 ? retryAfter : 0)});
  }
}

void TCurlTransfer::Commit() {
  try {
    FPart->Commit();
  } catch (const base::EFileError& error) {
    throw EDownloadError(FAddress, static_cast<int>(FStatus),
                         base::Message(base::TMessage::DownloadCannotStore, {error.Message()}));
  }
}

}  // namespace frontend
