#include "export/file_set_aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/replacing_file.h"

namespace gridexport {

namespace {

// Names already taken are skipped; this many are tried before the file is left in place.
constexpr int kNameAttempts = 100;

// Renames AFrom to ATo unless a file of that name exists.
bool MoveWithoutReplacing(const std::string& AFrom, const std::string& ATo) {
  if (::renameat2(AT_FDCWD, AFrom.c_str(), AT_FDCWD, ATo.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // A file system without the no-replace rename: test, then rename.
  if (errno != EINVAL) return false;
  if (::access(ATo.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return std::rename(AFrom.c_str(), ATo.c_str()) == 0;
}

}  // namespace

TFileSetAside::TFileSetAside(std::string AFileName) : FFileName(std::move(AFileName)) {
  // A folder of that name is no file to replace: it stays, and the save fails on it.
  struct stat info {};
  if (::lstat(FFileName.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string aside = base::SiblingNameFor(FFileName, "replaced");
    if (MoveWithoutReplacing(FFileName, aside)) {
      FAsideName = std::move(aside);
      return;
    }
    if (errno != EEXIST) return;
  }
}

TFileSetAside::~TFileSetAside() {
  if (!FAsideName.empty()) MoveWithoutReplacing(FAsideName, FFileName);
}

void TFileSetAside::Discard() noexcept {
  if (!FAsideName.empty()) ::unlink(FAsideName.c_str());
  FAsideName.clear();
}

}  // namespace gridexport
