/*
 * Implements TFileStream over a POSIX descriptor with positioned pread and pwrite, so FPosition
 * alone tracks the stream position and the descriptor's own offset is never relied on. One buffer
 * serves two roles, chosen by FBufferHoldsWrites: read-ahead bytes starting at file offset
 * FBufferStart, or pending writes that belong at FBufferStart. Reading after writing, writing at a
 * position that does not continue the pending bytes, and Close all flush pending writes first.
 * FFileSize holds the size on disk, and Size extends it by pending writes.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "base/byte_stream.h"
#include "base/file_error.h"

namespace base {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TFileStream::TFileStream(const std::string& AFileName, TMode AMode) {
  // Empty names and names too long for the platform are refused before open is tried.
  if (AFileName.empty() || AFileName.size() >= PATH_MAX) RaiseFileError(kInvalidFileName);
  int flags = O_CLOEXEC;
  switch (AMode) {
    case TMode::OpenRead:
      flags |= O_RDONLY;
      break;
    case TMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case TMode::CreateNew:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
    case TMode::OpenReadWrite:
      flags |= O_RDWR;
      break;
  }
  // 0666 is further narrowed by the process umask when the file is created.
  FHandle = ::open(AFileName.c_str(), flags, 0666);
  if (FHandle < 0) RaiseFileErrorFromErrno(errno);
  struct stat info {};
  if (::fstat(FHandle, &info) != 0) {
    // errno is saved because the close below may overwrite it.
    int error = errno;
    ::close(FHandle);
    RaiseFileErrorFromErrno(error);
  }
  // A directory can be opened read-only, so it is refused here after the fact.
  if (S_ISDIR(info.st_mode)) {
    ::close(FHandle);
    RaiseFileError(kFileAccessDenied);
  }
  FFileSize = info.st_size;
  FBuffer.reserve(kBufferSize);
}

TFileStream::~TFileStream() {
  try {
    Close();
  } catch (const Exception&) {
    // A failure here has no one to report to; callers that care call Close() themselves.
  }
}

void TFileStream::Close() {
  if (FHandle < 0) return;
  int handle = FHandle;
  try {
    Flush();
  } catch (...) {
    // The handle is marked closed before rethrowing, so the destructor's Close returns at once
    // instead of closing it twice.
    FHandle = -1;
    ::close(handle);
    throw;
  }
  FHandle = -1;
  // FHandle is already -1, so a failing close is reported once and never retried.
  if (::close(handle) != 0) RaiseFileErrorFromErrno(errno);
}

void TFileStream::Flush() {
  if (FBufferHoldsWrites && !FBuffer.empty()) WriteAt(FBuffer.data(), FBuffer.size(), FBufferStart);
  FBuffer.clear();
  FBufferHoldsWrites = false;
}

void TFileStream::SetPosition(std::int64_t APosition) {
  // Only negative positions are refused; a position past the end is allowed.
  if (APosition < 0) RaiseFileError(kReadBeyondEnd);
  FPosition = APosition;
}

std::int64_t TFileStream::Size() const {
  // For example, with 50 pending bytes from offset 100 and 120 bytes on disk, the size is 150.
  std::int64_t pending =
      FBufferHoldsWrites ? FBufferStart + static_cast<std::int64_t>(FBuffer.size()) : 0;
  return std::max(FFileSize, pending);
}

std::size_t TFileStream::Read(void* ABuffer, std::size_t ACount) {
  if (FHandle < 0) RaiseFileError(kFileNotOpen);
  // Flushing makes pending writes visible to this read and frees the buffer for read-ahead.
  if (FBufferHoldsWrites) Flush();
  auto* out = static_cast<std::uint8_t*>(ABuffer);
  std::size_t done = 0;
  while (done < ACount) {
    std::int64_t bufferEnd = FBufferStart + static_cast<std::int64_t>(FBuffer.size());
    if (FPosition >= FBufferStart && FPosition < bufferEnd) {
      std::size_t offset = static_cast<std::size_t>(FPosition - FBufferStart);
      std::size_t count = std::min(ACount - done, FBuffer.size() - offset);
      std::memcpy(out + done, FBuffer.data() + offset, count);
      done += count;
      FPosition += static_cast<std::int64_t>(count);
      continue;
    }
    // The end is taken from FFileSize.
    if (FPosition >= FFileSize) break;
    // Large reads go straight to the caller; small ones refill the read-ahead buffer.
    bool direct = ACount - done >= kBufferSize;
    std::uint8_t* target = direct ? out + done : FBuffer.data();
    std::size_t wanted = direct ? ACount - done : kBufferSize;
    if (!direct) FBuffer.resize(kBufferSize);
    ssize_t got;
    do {
      got = ::pread(FHandle, target, wanted, FPosition);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      int error = errno;
      FBuffer.clear();
      RaiseFileErrorFromErrno(error);
    }
    if (direct) {
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
      FPosition += got;
    } else {
      // The buffer is cut to the bytes actually read; the next pass of the loop copies from it.
      FBuffer.resize(static_cast<std::size_t>(got));
      FBufferStart = FPosition;
      if (got == 0) break;
    }
  }
  return done;
}

void TFileStream::Write(const void* ABuffer, std::size_t ACount) {
  if (FHandle < 0) RaiseFileError(kFileNotOpen);
  if (ACount == 0) return;
  const auto* data = static_cast<const std::uint8_t*>(ABuffer);
  if (!FBufferHoldsWrites) {
    FBuffer.clear();
    FBufferHoldsWrites = true;
    FBufferStart = FPosition;
  } else if (FPosition != FBufferStart + static_cast<std::int64_t>(FBuffer.size())) {
    Flush();
    FBufferHoldsWrites = true;
    FBufferStart = FPosition;
  }
  // When the new bytes would overflow the buffer, the pending bytes are written out; a write of 64
  // KiB or more then goes straight to the file.
  if (FBuffer.size() + ACount > kBufferSize) {
    Flush();
    if (ACount >= kBufferSize) {
      WriteAt(data, ACount, FPosition);
      FPosition += static_cast<std::int64_t>(ACount);
      return;
    }
    FBufferHoldsWrites = true;
    FBufferStart = FPosition;
  }
  FBuffer.insert(FBuffer.end(), data, data + ACount);
  FPosition += static_cast<std::int64_t>(ACount);
}

void TFileStream::WriteAt(const std::uint8_t* AData, std::size_t ACount, std::int64_t AOffset) {
  std::size_t done = 0;
  while (done < ACount) {
    ssize_t put = ::pwrite(FHandle, AData + done, ACount - done, AOffset + static_cast<std::int64_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A pwrite that writes nothing is reported as ENOSPC.
      int error = put < 0 ? errno : ENOSPC;
      // Dropping the pending bytes keeps a later Close from writing them again.
      FBuffer.clear();
      FBufferHoldsWrites = false;
      RaiseFileErrorFromErrno(error);
    }
    done += static_cast<std::size_t>(put);
  }
  FFileSize = std::max(FFileSize, AOffset + static_cast<std::int64_t>(ACount));
}

}  // namespace base
