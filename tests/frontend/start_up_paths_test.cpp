/*
 * Checks where StartUpItemsPath finds a start-up items file. Each case puts a file, a folder or
 * nothing beside the program and in the data folder reached from it, then compares the returned
 * path with the one expected.
 */
#include "frontend/start_up_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/build_info.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

enum class TPlace { Nowhere, File, Folder };

TEST(StartUpItemsPath, BesideTheProgramFirstThenTheInstalledDataFolder) {
  struct TCase {
    TPlace Beside;
    TPlace Installed;
    bool ExpectInstalled;
  };
  const TCase cases[] = {
      {TPlace::File, TPlace::Nowhere, false},
      {TPlace::File, TPlace::File, false},        // the program's own folder wins
      {TPlace::Nowhere, TPlace::File, true},      // an installed program
      {TPlace::Nowhere, TPlace::Nowhere, false},  // the run reports the path beside the program
      {TPlace::Nowhere, TPlace::Folder, false},
  };
  for (const TCase& c : cases) {
    testing_support::TTempDir dir;
    const fs::path programs = dir.Path() / "bin";
    // Normalised so that the expected installed path equals, as a string, the path
    // StartUpItemsPath returns.
    const fs::path data = (programs / base::kDataFolderFromPrograms).lexically_normal();
    fs::create_directories(programs);
    fs::create_directories(data);
    const auto place = [](TPlace APlace, const fs::path& APath) {
      if (APlace == TPlace::File) std::ofstream(APath) << "NAME Name\n";
      if (APlace == TPlace::Folder) fs::create_directory(APath);
    };
    place(c.Beside, programs / "items_acs_base.txt");
    place(c.Installed, data / "items_acs_base.txt");

    const std::string found =
        frontend::StartUpItemsPath(programs.string() + "/", "items_acs_base.txt");
    const std::string expected = c.ExpectInstalled ? (data / "items_acs_base.txt").string()
                                                   : programs.string() + "/items_acs_base.txt";
    // The streamed numbers name the failing case: for example 1 then 0 means a file beside the
    // program and nothing installed.
    EXPECT_EQ(found, expected) << static_cast<int>(c.Beside) << static_cast<int>(c.Installed);
  }
}

}  // namespace
