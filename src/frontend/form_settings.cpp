/*
 * Fills the window's settings from the platform: the running program's folder, the batch answer
 * file under the user's cache folder, the service key from the environment and the user's regional
 * settings. Each lookup falls back to a default instead of failing.
 */
#include "frontend/form_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace frontend {

namespace {

std::string Environment(const char* AName) {
  const char* value = std::getenv(AName);
  return value == nullptr ? std::string() : std::string(value);
}

std::string HomeFolder() {
  std::string home = Environment("HOME");
  if (!home.empty()) return home;
  // When HOME is unset or empty, the password entry's home folder is used, and "/" when there is
  // none.
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

}  // namespace

std::string RunningProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // A name in the current folder stands in for the program, so its parent is the current folder.
  if (error) program = std::filesystem::current_path(error) / "vexa2";
  std::string folder = program.parent_path().string();
  // "/usr/bin/vexa2" gives "/usr/bin/"; a parent that already ends in "/", such as "/", gets no
  // second one.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string DefaultBatchAnswerFile() {
  std::string cache = Environment("XDG_CACHE_HOME");
  // Relative values are invalid by the base directory convention and are ignored.
  std::filesystem::path folder = !cache.empty() && cache.front() == '/'
                                     ? std::filesystem::path(cache)
                                     : std::filesystem::path(HomeFolder()) / ".cache";
  // With XDG_CACHE_HOME unset and HOME=/home/u, this is /home/u/.cache/vexa2/apifile.csv.
  return (folder / "vexa2" / "apifile.csv").string();
}

TServiceEndpoint ServiceEndpointFromEnvironment() {
  TServiceEndpoint endpoint;
  std::string key = Environment("CENSUS_API_KEY");
  // An empty or unset key leaves the endpoint's built-in key in place.
  if (!key.empty()) endpoint.Key = key;
  return endpoint;
}

TFormSettings DefaultFormSettings() {
  TFormSettings settings;
  settings.ProgramFolder = RunningProgramFolder();
  settings.BatchAnswerFile = DefaultBatchAnswerFile();
  settings.Service = ServiceEndpointFromEnvironment();
  settings.Locale = base::UserLocaleSettings();
  return settings;
}

}  // namespace frontend
