// Where start-up finds the default items file.
#pragma once

#include <string>

namespace frontend {

// The path of the items file AName for the items box at start-up: beside the program (in
// AProgramFolder, which ends in "/"), where the window has always looked. An installed program
// keeps its samples in its data folder instead (<prefix>/share/vexa2/ for <prefix>/bin/), so
// when the file is not beside it but is there, that copy is taken. When neither exists the
// path beside the program stays, and the first run reports the missing file with it.
std::string StartUpItemsPath(const std::string& AProgramFolder, const std::string& AName);

}  // namespace frontend
