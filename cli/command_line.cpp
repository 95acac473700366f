/*
 * Parses the words after the program name against the command table in one left-to-right pass,
 * filling the values, flags and arguments that the accessors read. Any word that does not fit the
 * command's syntax throws EUsageError at once. A constructed TCommandLine therefore has a known
 * command and all its arguments, unless help or version was asked.
 */
#include "command_line.h"

#include "base/messages.h"

namespace cli {

using base::TMessage;

TCommandLine::TCommandLine(const std::vector<std::string>& AArguments,
                           const std::map<std::string, TCommandSyntax>& ACommands) {
  if (AArguments.empty()) throw EUsageError(base::Message(TMessage::CliNoCommand));
  // Only the first word is checked for these; the remaining words are left unchecked.
  FHelpAsked = AArguments.front() == "--help";
  FVersionAsked = AArguments.front() == "--version";
  if (FHelpAsked || FVersionAsked) return;
  FCommand = AArguments.front();
  auto syntax = ACommands.find(FCommand);
  if (syntax == ACommands.end())
    throw EUsageError(base::Message(TMessage::CliUnknownCommand, {FCommand}));
  for (std::size_t i = 1; i < AArguments.size(); ++i) {
    std::string word = AArguments[i];
    std::optional<std::string> inlineValue;
    // The split is at the first '=', so "--key=a=b" gives the value "a=b"; a word without "--"
    // keeps its '='.
    if (std::size_t equals = word.find('=');
        word.starts_with("--") && equals != std::string::npos) {
      inlineValue = word.substr(equals + 1);
      word.resize(equals);
    }
    // "--help=x" is not help; it goes through the checks below like any other word.
    if (word == "--help" && !inlineValue) {
      FHelpAsked = true;
      return;
    }
    if (syntax->second.Options.contains(word)) {
      if (!inlineValue) {
        if (i + 1 >= AArguments.size())
          throw EUsageError(base::Message(TMessage::CliMissingValue, {word}));
        // The next word is taken as the value even if it starts with "--": "--key --offline" sets
        // the key to "--offline".
        inlineValue = AArguments[++i];
      }
      // A repeated option keeps its last value.
      FValues[word] = *inlineValue;
    } else if (syntax->second.Flags.contains(word) && !inlineValue) {
      FFlags.insert(word);
    } else if (!word.starts_with("--") && FArguments.size() < syntax->second.Arguments.size()) {
      FArguments.push_back(word);
    } else if (!word.starts_with("--")) {
      throw EUsageError(base::Message(TMessage::CliUnexpectedArgument, {word, FCommand}));
    } else {
      throw EUsageError(base::Message(TMessage::CliUnknownOption, {word, FCommand}));
    }
  }
  // The error names the first missing argument: grid2xls given only INPUT.csv reports OUTPUT.xls.
  if (FArguments.size() < syntax->second.Arguments.size())
    throw EUsageError(base::Message(TMessage::CliMissingOption,
                                    {FCommand, syntax->second.Arguments[FArguments.size()]}));
}

std::optional<std::string> TCommandLine::Value(const std::string& AOption) const {
  auto found = FValues.find(AOption);
  if (found == FValues.end()) return std::nullopt;
  return found->second;
}

std::string TCommandLine::Required(const std::string& AOption) const {
  auto value = Value(AOption);
  // An option that was never given is reported with the command's name, as bad usage.
  if (!value) throw EUsageError(base::Message(TMessage::CliMissingOption, {FCommand, AOption}));
  return *value;
}

}  // namespace cli
