// The command line of vexa2-cli: a command, then options "--name value" (or "--name=value"),
// flags "--name" and the command's arguments (words without "--", all required, in order).
// "--help" after the command, or "--help" or "--version" in its place, asks for a text instead
// and leaves the rest of the line unchecked.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// Bad usage; the program prints the message and the usage text and exits with status 2.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TCommandSyntax {
  std::set<std::string> Options;  // take a value
  std::set<std::string> Flags;
  std::vector<std::string> Arguments;  // their names, for the messages
};

class TCommandLine {
 public:
  // AArguments are the words after the program name; the first is the command.
  TCommandLine(const std::vector<std::string>& AArguments,
               const std::map<std::string, TCommandSyntax>& ACommands);

  // Empty when the line asks for the program's help or version.
  const std::string& Command() const noexcept { return FCommand; }
  bool HelpAsked() const noexcept { return FHelpAsked; }
  bool VersionAsked() const noexcept { return FVersionAsked; }
  std::optional<std::string> Value(const std::string& AOption) const;
  std::string Required(const std::string& AOption) const;
  bool Flag(const std::string& AFlag) const { return FFlags.contains(AFlag); }
  const std::string& Argument(std::size_t AIndex) const { return FArguments.at(AIndex); }

 private:
  std::string FCommand;
  std::map<std::string, std::string> FValues;
  std::set<std::string> FFlags;
  std::vector<std::string> FArguments;
  bool FHelpAsked = false;
  bool FVersionAsked = false;
};

}  // namespace cli
