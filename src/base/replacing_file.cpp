/*
 * Creates the temporary sibling with CreateNew, so an existing file is never reused, and retries
 * with a fresh name on EEXIST. The destructor unlinks the temporary file unless Commit has renamed
 * it over the target.
 */
#include "base/replacing_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "base/file_error.h"

namespace base {

namespace {

// Names already taken by another writer are skipped; this many are tried before giving up.
constexpr int kNameAttempts = 100;

}  // namespace

std::string SiblingNameFor(const std::string& AFileName, std::string_view ATag) {
  // The atomic counter keeps names apart between threads of one process, and the process id keeps
  // them apart between processes.
  static std::atomic<unsigned> counter{0};
  return AFileName + "." + std::string(ATag) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

TReplacingFile::TReplacingFile(std::string ATarget) : FTarget(std::move(ATarget)) {
  for (int attempt = 0;; ++attempt) {
    FTemporaryName = SiblingNameFor(FTarget, "saving");
    try {
      FStream = std::make_unique<TFileStream>(FTemporaryName, TFileStream::TMode::CreateNew);
      return;
    } catch (const EFileError& error) {
      if (error.Code() != EEXIST || attempt + 1 >= kNameAttempts) throw;
    }
  }
}

TReplacingFile::~TReplacingFile() {
  // The stream is closed before its file is unlinked.
  FStream.reset();
  if (!FCommitted) ::unlink(FTemporaryName.c_str());
}

void TReplacingFile::Commit() {
  FStream->Close();
  if (std::rename(FTemporaryName.c_str(), FTarget.c_str()) != 0) RaiseFileErrorFromErrno(errno);
  // Set only after the rename succeeds, so a failed rename still leaves the temporary file to the
  // destructor.
  FCommitted = true;
}

}  // namespace base
