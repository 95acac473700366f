// The help, usage and version texts of vexa2-cli. They are made from the command table the
// parser reads, so a command or an option added there is listed without a second list; the
// words that explain each are in command_help.cpp, and one without them is still listed.
#pragma once

#include <map>
#include <string>

#include "command_line.h"

namespace cli {

using TCommandTable = std::map<std::string, TCommandSyntax>;

// For bad usage: a usage line per command and where to read more.
std::string UsageText(const TCommandTable& ACommands);

// --help: what the program does, its commands, every option with the commands that take it,
// the environment and the exit status.
std::string ProgramHelp(const TCommandTable& ACommands);

// COMMAND --help: the command's usage line, what it does and its options.
std::string CommandHelp(const TCommandTable& ACommands, const std::string& ACommand);

// --version: the program's name and its version.
std::string VersionText();

// AText on stdout for a --help or --version; 0, or 1 with a message on stderr when stdout
// cannot take it (a closed pipe, a full disk).
int PrintAnswer(const std::string& AText);

}  // namespace cli
