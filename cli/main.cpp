// vexa2-cli: the window's commands without the window, through the same TForm1 handlers, and
// the workbook engine's reading and writing of files.
//   run-one  "Run One": one geography code, its answer's data line on stdout
//   run      "Run": a geography list file into newfile.csv (or --csv FILE); --jobs N
//            downloads up to N answers side by side, still taken in list order; then with
//            --xls FILE "Create XLS" with FILE in the output path box
//   grid2xls a CSV file read into the grid and exported as "Create XLS" exports it
//   dump     every cell of a workbook, one line each (workbook_dump.h)
//   resave   a workbook opened and saved under another name unchanged
// --help and --version answer on stdout; their texts come from the command table below
// (command_help.h). Exit status: 0 done, 1 an error ended the command (for run-one also a
// failed download), 2 bad usage.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/exception.h"
#include "base/messages.h"
#include "command_help.h"
#include "command_line.h"
#include "engine/facade/xls_file.h"
#include "frontend/csv_reader.h"
#include "frontend/download/download_chain.h"
#include "frontend/form1.h"
#include "frontend/workbook_export.h"
#include "reporting_downloader.h"
#include "terminal_interface.h"
#include "workbook_dump.h"

namespace {

using base::TMessage;

const std::map<std::string, cli::TCommandSyntax> kCommands = {
    {"run-one",
     {{"--geocode", "--items", "--api-base", "--ca-file", "--key", "--cache"}, {"--offline"}, {}}},
    {"run",
     {{"--geo-list", "--items-file", "--csv", "--xls", "--api-base", "--ca-file", "--answer-file",
       "--key", "--cache", "--jobs"},
      {"--show-result", "--offline"},
      {}}},
    {"grid2xls", {{}, {}, {"INPUT.csv", "OUTPUT.xls"}}},
    {"dump", {{}, {}, {"FILE.xls"}}},
    {"resave", {{}, {}, {"IN.xls", "OUT.xls"}}},
};

// An error that ends the command before the form runs; exit status 1.
class ECommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::size_t kMostJobs = 64;

// --jobs N: how many answers a batch downloads side by side.
std::size_t JobsOf(const cli::TCommandLine& ALine) {
  auto text = ALine.Value("--jobs");
  if (!text) return 1;
  std::size_t jobs = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), jobs);
  if (error != std::errc() || end != text->data() + text->size() || jobs < 1 || jobs > kMostJobs)
    throw cli::EUsageError(base::Message(TMessage::CliBadJobs, {kMostJobs}));
  return jobs;
}

// The downloaders a command line asks for, with the reporter in front of them.
class TCommandDownloads {
 public:
  explicit TCommandDownloads(const cli::TCommandLine& ALine) {
    frontend::TDownloadChainOptions options;
    options.Offline = ALine.Flag("--offline");
    options.CacheFolder = ALine.Value("--cache").value_or("");
    if (options.Offline && options.CacheFolder.empty())
      throw cli::EUsageError(base::Message(TMessage::CliMissingOption, {"--offline", "--cache"}));
    options.Jobs = JobsOf(ALine);
    options.Curl.CaFile = ALine.Value("--ca-file").value_or("");
    if (!options.CacheFolder.empty() && !options.Offline) {
      std::error_code error;
      std::filesystem::create_directories(options.CacheFolder, error);
      if (error || !std::filesystem::is_directory(options.CacheFolder))
        throw ECommandError(
            base::Message(TMessage::CliCannotCreateCache,
                          {options.CacheFolder, error ? error.message() : "not a folder"}));
    }
    FChain = std::make_unique<frontend::TDownloadChain>(std::move(options));
    FReporter = std::make_unique<cli::TReportingDownloader>(FChain->Downloader());
  }

  cli::TReportingDownloader& Downloader() { return *FReporter; }

 private:
  std::unique_ptr<frontend::TDownloadChain> FChain;
  std::unique_ptr<cli::TReportingDownloader> FReporter;
};

frontend::TFormSettings SettingsFor(const cli::TCommandLine& ALine) {
  frontend::TFormSettings settings = frontend::DefaultFormSettings();
  if (auto base = ALine.Value("--api-base")) {
    while (!base->empty() && base->back() == '/') base->pop_back();
    settings.Service.Base = *base;
  }
  if (auto key = ALine.Value("--key")) settings.Service.Key = *key;
  if (auto csv = ALine.Value("--csv")) settings.CsvOutputFile = *csv;
  if (auto answer = ALine.Value("--answer-file")) settings.BatchAnswerFile = *answer;
  return settings;
}

int RunOne(const cli::TCommandLine& ALine) {
  std::string geocode = ALine.Required("--geocode");
  TCommandDownloads downloads(ALine);
  cli::TTerminalInterface terminal;
  frontend::TForm1 form(terminal, downloads.Downloader(), SettingsFor(ALine));
  // Start-up is left out on purpose: it would empty newfile.csv in the current folder, which
  // "Run One" never writes.
  form.Boxes().Geocode = geocode;
  if (auto items = ALine.Value("--items")) form.Boxes().Items = *items;
  form.Button1Click();
  return terminal.ErrorShown() || downloads.Downloader().Failures() > 0 ? 1 : 0;
}

int Run(const cli::TCommandLine& ALine) {
  std::string geoList = ALine.Required("--geo-list");
  TCommandDownloads downloads(ALine);
  cli::TTerminalInterface terminal;
  frontend::TForm1 form(terminal, downloads.Downloader(), SettingsFor(ALine));
  form.FormShow();
  if (auto items = ALine.Value("--items-file")) {
    form.Boxes().ItemsFile = *items;
    form.Boxes().OutputFile = frontend::OutputPathFor(*items);
  }
  form.Boxes().GeoListFile = geoList;
  form.Boxes().ShowResult = ALine.Flag("--show-result");
  form.Button2Click();
  // The export follows a run that ended; a run ended by an error leaves no workbook.
  if (auto xls = ALine.Value("--xls"); xls && !terminal.ErrorShown()) {
    form.Boxes().OutputFile = *xls;
    form.Button14Click();
  }
  form.FormClose();
  return terminal.ErrorShown() ? 1 : 0;
}

// The window's export of a grid read from a CSV file, into exactly the file named. The
// window's settings replace an existing file without a question.
int GridToXls(const cli::TCommandLine& ALine) {
  cli::TTerminalInterface terminal;
  try {
    grid::TSpreadGrid grid = frontend::ReadCsvFile(ALine.Argument(0));
    frontend::TInterfaceExportDesktop desktop(terminal);
    frontend::MakeWindowExporter(grid, desktop, base::UserLocaleSettings())
        ->XLSExport(ALine.Argument(1));
    return 0;
  } catch (const base::Exception& error) {
    terminal.ShowErrorBox(frontend::ErrorBoxText(error.what()));
    return 1;
  }
}

// Runs AAction on a workbook object that is connected; an engine error is shown as the window
// shows it and ends the command with status 1.
template <class F>
int WithWorkbook(F&& AAction) {
  cli::TTerminalInterface terminal;
  try {
    engine::facade::TXLSFile workbook(nullptr);
    workbook.Connect();
    AAction(workbook);
    return 0;
  } catch (const base::Exception& error) {
    terminal.ShowErrorBox(frontend::ErrorBoxText(error.what()));
    return 1;
  }
}

int Dump(const cli::TCommandLine& ALine) {
  return WithWorkbook([&](engine::facade::TXLSFile& AWorkbook) {
    AWorkbook.OpenFile(ALine.Argument(0));
    const std::string text = cli::DumpWorkbook(AWorkbook);
    std::fwrite(text.data(), 1, text.size(), stdout);
  });
}

// Opened and saved with nothing changed: the save keeps every record the engine does not
// interpret, and the formulas' results (no recalculation is asked for). An existing OUT.xls is
// refused.
int Resave(const cli::TCommandLine& ALine) {
  return WithWorkbook([&](engine::facade::TXLSFile& AWorkbook) {
    AWorkbook.OpenFile(ALine.Argument(0));
    AWorkbook.Save(true, ALine.Argument(1), {}, {}, nullptr);
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    cli::TCommandLine line(arguments, kCommands);
    if (line.VersionAsked()) return cli::PrintAnswer(cli::VersionText());
    if (line.HelpAsked())
      return cli::PrintAnswer(line.Command().empty() ? cli::ProgramHelp(kCommands)
                                                     : cli::CommandHelp(kCommands, line.Command()));
    if (line.Command() == "dump") return Dump(line);
    if (line.Command() == "resave") return Resave(line);
    if (line.Command() == "grid2xls") return GridToXls(line);
    return line.Command() == "run-one" ? RunOne(line) : Run(line);
  } catch (const cli::EUsageError& error) {
    std::fprintf(stderr, "vexa2-cli: %s\n%s", error.what(), cli::UsageText(kCommands).c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vexa2-cli: %s\n", error.what());
    return 1;
  }
}
