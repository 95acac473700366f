// An existing file moved out of the way of the file that is to replace it, under a name of its
// own beside it, and put back unless the new file took its place: an export that fails never
// loses the file it was to replace, and one that succeeds leaves nothing else behind.
#pragma once

#include <string>

namespace gridexport {

class TFileSetAside {
 public:
  // Moves AFileName aside ("book.xls.replaced-<process>-<n>") when it exists and may be moved;
  // a file that may not be moved, or a folder, stays where it is (a save then fails on it).
  explicit TFileSetAside(std::string AFileName);
  // Puts the file back unless Discard was called; when another file has taken its name
  // meanwhile, the old one stays under the name it was given.
  ~TFileSetAside();
  TFileSetAside(const TFileSetAside&) = delete;
  TFileSetAside& operator=(const TFileSetAside&) = delete;

  // The new file is in place: the old one is deleted.
  void Discard() noexcept;

 private:
  std::string FFileName;
  std::string FAsideName;  // empty when nothing was moved
};

}  // namespace gridexport
