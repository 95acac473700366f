/*
 * Takes the items file from beside the program when anything exists there, else the installed
 * data-folder copy when it is a regular file, else the path beside the program.
 */
#include "frontend/start_up_paths.h"

#include <filesystem>
#include <system_error>

#include "base/build_info.h"

namespace frontend {

std::string StartUpItemsPath(const std::string& AProgramFolder, const std::string& AName) {
  const std::string beside = AProgramFolder + AName;
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  const std::filesystem::path installed =
      (std::filesystem::path(AProgramFolder) / base::kDataFolderFromPrograms / AName)
          .lexically_normal();
  // A failed check counts as not found.
  if (std::filesystem::is_regular_file(installed, error)) return installed.string();
  return beside;
}

}  // namespace frontend
