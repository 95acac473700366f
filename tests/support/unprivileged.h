// Folders that refuse a file, for the tests of saves that the file system does not allow. The
// superuser may write anywhere, so the saving runs in a child process that first drops to the
// user "nobody"; where that cannot be arranged the test skips with the reason.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

enum class TFolderFault {
  ReadOnly,              // nothing may be created or deleted in the folder
  FileMayNotBeReplaced,  // anyone may add files, but a file of another user stays (sticky bit)
};

// Makes AFolder (created when missing; put its files in first) refuse as AFault says and opens
// the folders above it to other users. Gives the reason when this user cannot arrange the
// fault, else nothing.
std::optional<std::string> MakeFaultyFolder(const std::filesystem::path& AFolder,
                                            TFolderFault AFault);

struct TChildResult {
  bool Ran = false;
  std::string Text;  // what the action returned; otherwise why it did not run
};

// Runs AAction in a child process as a user without privileges (the superuser becomes
// "nobody", any other user stays itself) and gives back the text it returned. An exception
// that leaves AAction, or a child that dies, gives a text saying so.
TChildResult RunUnprivileged(const std::function<std::string()>& AAction);

}  // namespace testing_support
