// What the export needs from the user's desktop: the Yes/No question before an existing file
// is replaced, and opening the saved workbook with the program associated with it.
#pragma once

#include <string>

namespace gridexport {

class TExportDesktop {
 public:
  virtual ~TExportDesktop() = default;
  // A modal question with Yes and No buttons; true only for Yes.
  virtual bool Confirm(const std::string& AText) = 0;
  // Failures are not reported.
  virtual void OpenDocument(const std::string& AFileName) = 0;
};

}  // namespace gridexport
