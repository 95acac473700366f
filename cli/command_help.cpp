/*
 * Builds the help, usage and version texts from the command table. Synopses combine each command's
 * syntax with the required-option words of kCommandWords, and the option list is gathered across
 * every command by OptionsOf. Explanations are looked up by name in kCommandWords and
 * kOptionWords; a name missing there gets an empty summary or the placeholder VALUE, but it is
 * still listed. Every entry goes through AppendEntry, which aligns summaries at kSummaryColumn and
 * leaves the wrapping at kWidth to AppendWrapped. PrintAnswer writes a finished text and reports a
 * failed write.
 */
#include "command_help.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/build_info.h"
#include "base/messages.h"

namespace cli {

namespace {

using base::TMessage;

constexpr std::string_view kProgram = "vexa2-cli";

struct TCommandWords {
  // TCommandSyntax does not mark any option as required, so these words are the only source of the
  // required options in a synopsis.
  std::string_view Required;  // the options the command cannot do without, with their values
  std::string_view Summary;
};

struct TOptionWords {
  // A non-flag whose Value is empty is shown by OptionWithValue with the placeholder VALUE.
  std::string_view Value;  // the name of its value; empty for a flag
  std::string_view Summary;
};

// Keyed by string_view over string literals, which live for the whole program, so the keys never
// dangle; a std::string name converts to a view for find.
const std::map<std::string_view, TCommandWords> kCommandWords = {
    {"run-one",
     {"--geocode CODE",
      "Ask the census service for one geography, as the window's \"Run One\" does, and print "
      "the answer's data line as the service sent it. The whole answer goes to apifile.csv in "
      "the current folder."}},
    {"run",
     {"--geo-list FILE",
      "Ask the census service for every geography of a list file, as the window's \"Run\" "
      "does: the CSV output file (newfile.csv in the current folder) is created empty, one "
      "line per geography is appended to it, then \"done\" is printed. A failed download "
      "gives its geography \"-1\" values and the run goes on."}},
    {"grid2xls",
     {"",
      "Read any CSV file into the grid and save the grid as a workbook, as the window's "
      "\"Create XLS\" does."}},
    {"dump",
     {"",
      "Print every cell of a workbook, one line each: sheet, row, column, type and value, "
      "separated by tabs."}},
    {"resave",
     {"",
      "Open a workbook and save it unchanged under another name; an existing OUT.xls is "
      "refused."}},
};

const std::map<std::string_view, TOptionWords> kOptionWords = {
    {"--geocode", {"CODE", "the geography code, sumlev-year-1/5-geocode (140-22-5-04013216813)"}},
    {"--items",
     {"LIST", "the item codes, separated by commas (default: the eight of the window's box)"}},
    {"--geo-list", {"FILE", "the geography list file, one geography code a line"}},
    {"--items-file",
     {"FILE",
      "the items file, one item code and its label a line (default: items_acs_base.txt beside "
      "the program, else in the installed data folder)"}},
    {"--csv", {"FILE", "the CSV output file (default: newfile.csv in the current folder)"}},
    {"--xls",
     {"FILE", "after the run, save the grid as the workbook FILE, as \"Create XLS\" does"}},
    {"--answer-file",
     {"FILE",
      "the file each answer is downloaded into (default: $XDG_CACHE_HOME/vexa2/apifile.csv)"}},
    {"--jobs",
     {"N",
      "download up to N answers side by side, 1 to 64 (default 1); the output keeps the "
      "order of the list"}},
    {"--show-result", {"", "print every answer's data line and every failed download"}},
    {"--api-base", {"URL", "the scheme and host of the service (default: https://api.census.gov)"}},
    {"--ca-file", {"PEM", "trust the certificates in PEM instead of the system's"}},
    {"--key", {"KEY", "the service key (default: $CENSUS_API_KEY, else the built-in one)"}},
    {"--cache",
     {"DIR", "look every address up in DIR first and keep each successful answer there"}},
    {"--offline",
     {"",
      "never use the network: an answer missing from the --cache folder is a failed "
      "download"}},
};

constexpr std::string_view kAbout =
    "The commands of the VEXA2 window without the window: American Community Survey "
    "estimates downloaded from the U.S. Census Bureau's data service into a CSV file, and "
    "workbooks (.xls) read and written by the program's own workbook engine.";

const std::pair<std::string_view, std::string_view> kEnvironment[] = {
    {"CENSUS_API_KEY", "the service key; the service wants a valid one on every request"},
    {"XDG_CACHE_HOME",
     "the folder of vexa2/apifile.csv, the batch answer file (default: ~/.cache)"},
};

constexpr std::string_view kExitStatus =
    "Exit status:\n"
    "  0  done\n"
    "  1  an error ended the command (for run-one also a failed download)\n"
    "  2  bad usage\n";

// Words are moved to a new line before they would pass column 79; a single word longer than a line
// is never broken.
constexpr std::size_t kWidth = 79;
// A left part of up to 20 characters shares its line with the summary, because the two-space
// indent plus at least two spaces of padding must fit before column 24. "--answer-file FILE" (18)
// ends at column 20 and gets 4 spaces of padding.
constexpr std::size_t kSummaryColumn = 24;

// AText after AOut's last line, which is AColumn long, wrapped at kWidth; every further line
// is indented to AIndent.
void AppendWrapped(std::string& AOut, std::string_view AText, std::size_t AColumn,
                   std::size_t AIndent) {
  // Starts at AColumn because the caller has already written that many characters on the current
  // line.
  std::size_t column = AColumn;
  bool lineEmpty = true;
  while (!AText.empty()) {
    const std::size_t end = AText.find(' ');
    const std::string_view word = AText.substr(0, end);
    AText = end == std::string_view::npos ? std::string_view() : AText.substr(end + 1);
    // The +1 counts the separating space. Only a line that already holds a word is broken, so an
    // over-long word stays whole on the line it starts.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      AOut += '\n';
      AOut.append(AIndent, ' ');
      column = AIndent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      AOut += ' ';
      ++column;
    }
    AOut += word;
    column += word.size();
    lineEmpty = false;
  }
  // The newline is added even when AText is empty, so a command without summary words leaves an
  // empty line in CommandHelp.
  AOut += '\n';
}

// "  LEFT  summary", the summary in its column, or on the next line when LEFT reaches it.
void AppendEntry(std::string& AOut, const std::string& ALeft, std::string_view ASummary) {
  AOut += "  " + ALeft;
  std::size_t column = 2 + ALeft.size();
  if (ASummary.empty()) {
    AOut += '\n';
    return;
  }
  // The left part is too wide, so the summary starts on a fresh line, padded with 24 spaces.
  if (column + 2 > kSummaryColumn) {
    AOut += '\n';
    column = 0;
  }
  AOut.append(kSummaryColumn - column, ' ');
  AppendWrapped(AOut, ASummary, kSummaryColumn, kSummaryColumn);
}

// The command, its required options and its arguments: "run --geo-list FILE [OPTION...]".
std::string Synopsis(const std::string& AName, const TCommandSyntax& ASyntax) {
  std::string synopsis = AName;
  const auto words = kCommandWords.find(AName);
  if (words != kCommandWords.end() && !words->second.Required.empty())
    synopsis += " " + std::string(words->second.Required);
  // "[OPTION...]" is shown only when the command takes options or flags; arguments follow it, as
  // in "grid2xls INPUT.csv OUTPUT.xls".
  if (!ASyntax.Options.empty() || !ASyntax.Flags.empty()) synopsis += " [OPTION...]";
  for (const std::string& argument : ASyntax.Arguments) synopsis += " " + argument;
  return synopsis;
}

std::string_view CommandSummary(const std::string& AName) {
  const auto words = kCommandWords.find(AName);
  return words == kCommandWords.end() ? std::string_view() : words->second.Summary;
}

// "--jobs N" or "--offline"; an option without words takes a VALUE.
std::string OptionWithValue(const std::string& AName, bool AFlag) {
  if (AFlag) return AName;
  const auto words = kOptionWords.find(AName);
  const std::string_view value =
      words == kOptionWords.end() || words->second.Value.empty() ? "VALUE" : words->second.Value;
  return AName + " " + std::string(value);
}

std::string_view OptionSummary(const std::string& AName) {
  const auto words = kOptionWords.find(AName);
  return words == kOptionWords.end() ? std::string_view() : words->second.Summary;
}

struct TOptionUse {
  bool Flag = false;
  std::vector<std::string> Commands;  // that take it
};

// Every option and flag of the commands, by name.
std::map<std::string, TOptionUse> OptionsOf(const TCommandTable& ACommands) {
  std::map<std::string, TOptionUse> options;
  for (const auto& [name, syntax] : ACommands) {
    // ACommands is a std::map, so Commands fills in command-name order, and the result lists
    // options in name order.
    for (const std::string& option : syntax.Options) options[option].Commands.push_back(name);
    for (const std::string& flag : syntax.Flags) {
      // Flag becomes true if any command takes the name as a flag.
      options[flag].Flag = true;
      options[flag].Commands.push_back(name);
    }
  }
  return options;
}

}  // namespace

std::string UsageText(const TCommandTable& ACommands) {
  std::string text;
  // "Usage: " and "  or:  " are both seven characters long, so the synopses line up.
  for (const auto& [name, syntax] : ACommands)
    text += (text.empty() ? "Usage: " : "  or:  ") + std::string(kProgram) + " " +
            Synopsis(name, syntax) + "\n";
  return text + base::Message(TMessage::CliTryHelp, {kProgram}) + "\n";
}

std::string ProgramHelp(const TCommandTable& ACommands) {
  const std::string program(kProgram);
  std::string text = "Usage: " + program + " COMMAND [OPTION...] [ARGUMENT...]\n" +
                     "  or:  " + program + " [COMMAND] --help\n" + "  or:  " + program +
                     " --version\n";
  AppendWrapped(text, kAbout, 0, 0);
  text += "\nCommands:\n";
  for (const auto& [name, syntax] : ACommands)
    AppendEntry(text, Synopsis(name, syntax), CommandSummary(name));
  text += "\n" + std::string(kExitStatus);
  text += "\nOptions:\n";
  for (const auto& [option, use] : OptionsOf(ACommands)) {
    std::string takenBy;
    // The leading parentheses name the commands that take the option, e.g. "(run, run-one)" for
    // --api-base.
    for (const std::string& command : use.Commands)
      takenBy += (takenBy.empty() ? "(" : ", ") + command;
    takenBy += ")";
    // The summary is appended only when the option has words; otherwise only the command list is
    // shown.
    if (const std::string_view summary = OptionSummary(option); !summary.empty())
      takenBy += " " + std::string(summary);
    AppendEntry(text, OptionWithValue(option, use.Flag), takenBy);
  }
  // --help and --version are handled by the parser itself and never appear in the table, so they
  // are added by hand.
  AppendEntry(text, "--help", "show this help, or after a command the command's help");
  AppendEntry(text, "--version", "show the program's version");
  text += "\nEnvironment:\n";
  for (const auto& [name, summary] : kEnvironment) AppendEntry(text, std::string(name), summary);
  return text;
}

std::string CommandHelp(const TCommandTable& ACommands, const std::string& ACommand) {
  // at() throws for an unknown command; main only passes a command that the parser has already
  // accepted.
  const TCommandSyntax& syntax = ACommands.at(ACommand);
  std::string text = "Usage: " + std::string(kProgram) + " " + Synopsis(ACommand, syntax) + "\n";
  AppendWrapped(text, CommandSummary(ACommand), 0, 0);
  text += "\nOptions:\n";
  // A one-entry table reuses OptionsOf to merge options and flags in name order; the command lists
  // it gathers go unused here.
  for (const auto& [option, use] : OptionsOf({{ACommand, syntax}}))
    AppendEntry(text, OptionWithValue(option, use.Flag), OptionSummary(option));
  AppendEntry(text, "--help", "show this help");
  return text;
}

std::string VersionText() {
  return std::string(kProgram) + " " + std::string(base::kProgramVersion) + "\n";
}

int PrintAnswer(const std::string& AText) {
  const bool written = std::fwrite(AText.data(), 1, AText.size(), stdout) == AText.size();
  // The flush runs even after a short write. errno is saved at once, because the fprintf below
  // could change it.
  if (std::fflush(stdout) == 0 && written) return 0;
  const int error = errno;
  std::fprintf(stderr, "vexa2-cli: %s\n",
               base::Message(TMessage::CliCannotWrite, {std::strerror(error)}).c_str());
  return 1;
}

}  // namespace cli
