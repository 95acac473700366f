// A file written under a temporary name beside its target and renamed to the target only when
// complete: a reader of the target sees the old file or the whole new one, and a write that
// fails leaves the target as it was and no temporary file behind.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/byte_stream.h"

namespace base {

// "book.xls.<tag>-<process>-<n>": a name beside AFileName unique among the names this process
// makes, which tells whoever finds one left by a crash what it was.
std::string SiblingNameFor(const std::string& AFileName, std::string_view ATag);

class TReplacingFile {
 public:
  // Creates the temporary file in the target's folder (with the permissions a new file gets
  // there); raises EFileError when it cannot.
  explicit TReplacingFile(std::string ATarget);
  // Removes the temporary file unless it was committed.
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  TByteStream& Stream() noexcept { return *FStream; }
  const std::string& TemporaryName() const noexcept { return FTemporaryName; }
  // Writes what is pending, closes the file and renames it to the target, replacing a file of
  // that name; raises EFileError on failure (the temporary file then goes with this object).
  void Commit();

 private:
  std::string FTarget;
  std::string FTemporaryName;
  std::unique_ptr<TFileStream> FStream;
  bool FCommitted = false;
};

}  // namespace base
