#include "frontend/text_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/file_error.h"

namespace frontend {

namespace {

bool FolderOfFileExists(const std::string& AFileName) {
  std::filesystem::path parent = std::filesystem::path(AFileName).parent_path();
  if (parent.empty()) return true;
  struct stat info {};
  return ::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int OpenErrorCode(int AErrno, const std::string& AFileName) {
  if (AErrno == ENOTDIR || (AErrno == ENOENT && !FolderOfFileExists(AFileName)))
    return base::kInvalidFileName;
  return base::FileErrorCodeFromErrno(AErrno);
}

void CheckFileNameLength(const std::string& AFileName) {
  if (AFileName.size() > PATH_MAX - 1) base::RaiseFileError(base::kInvalidFileName);
}

void RemoveFileIfPresent(const std::string& AFileName) {
  CheckFileNameLength(AFileName);
  if (std::remove(AFileName.c_str()) == 0) return;
  int error = errno;
  int code = OpenErrorCode(error, AFileName);
  if (error == ENOENT && code != base::kInvalidFileName) return;
  base::RaiseFileError(code);
}

TTextReader::TTextReader(const std::string& AFileName) {
  CheckFileNameLength(AFileName);
  // Not blocking, so that a pipe without a writer cannot hold the open.
  int fd = ::open(AFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) base::RaiseFileError(OpenErrorCode(errno, AFileName));
  struct stat info {};
  int error = ::fstat(fd, &info) != 0 ? errno : 0;
  // Only a file has an end: a device or a pipe may never give one. Reading a folder is
  // refused as the system refuses it.
  if (error == 0 && !S_ISREG(info.st_mode)) error = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
  if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
  if (error == 0 && (FFile = ::fdopen(fd, "rb")) == nullptr) error = errno;
  if (error != 0) {
    ::close(fd);
    base::RaiseFileErrorFromErrno(error);
  }
}

TTextReader::~TTextReader() {
  if (FFile != nullptr) std::fclose(FFile);
}

int TTextReader::Peek() {
  if (FFile == nullptr) base::RaiseFileError(base::kFileNotOpen);
  int c = std::getc(FFile);
  if (c == EOF) {
    if (std::ferror(FFile)) base::RaiseFileErrorFromErrno(errno);
    return EOF;
  }
  std::ungetc(c, FFile);
  return c;
}

bool TTextReader::Eof() {
  return Peek() == EOF;
}

std::string TTextReader::ReadLine() {
  if (FFile == nullptr) base::RaiseFileError(base::kFileNotOpen);
  std::string line;
  for (int c; (c = std::getc(FFile)) != EOF;) {
    if (c == '\n') return line;
    if (c != '\r') line += static_cast<char>(c);
  }
  if (std::ferror(FFile)) base::RaiseFileErrorFromErrno(errno);
  return line;
}

void TTextReader::Close() {
  if (FFile == nullptr) return;
  std::FILE* file = FFile;
  FFile = nullptr;
  if (std::fclose(file) != 0) base::RaiseFileErrorFromErrno(errno);
}

TTextWriter::~TTextWriter() {
  if (FFile != nullptr) std::fclose(FFile);
}

void TTextWriter::Open(const std::string& AFileName) {
  Close();
  CheckFileNameLength(AFileName);
  FFile = std::fopen(AFileName.c_str(), "wb");
  if (FFile == nullptr) base::RaiseFileError(OpenErrorCode(errno, AFileName));
  // Every line goes to the system at once, so nothing is left in a buffer after a failure.
  std::setvbuf(FFile, nullptr, _IONBF, 0);
}

void TTextWriter::WriteLine(const std::string& ALine) {
  if (FFile == nullptr) base::RaiseFileError(base::kFileNotOpen);
  const std::string line = ALine + "\r\n";
  const off_t start = ::ftello(FFile);
  if (std::fwrite(line.data(), 1, line.size(), FFile) == line.size()) return;
  const int error = errno;
  // A line cut short (the disk filled up) is taken back: the file keeps whole lines only.
  if (start >= 0 && ::ftruncate(::fileno(FFile), start) == 0) ::fseeko(FFile, start, SEEK_SET);
  std::clearerr(FFile);
  base::RaiseFileErrorFromErrno(error);
}

void TTextWriter::Close() {
  if (FFile == nullptr) return;
  std::FILE* file = FFile;
  FFile = nullptr;
  if (std::fclose(file) != 0) base::RaiseFileErrorFromErrno(errno);
}

}  // namespace frontend
