/*
 * Carries out the window's commands on the shared boxes and settings. Every handler does its work
 * inside RunCommand, so a std::exception ends only that command and is shown in the error box. Run
 * One, Run and Create XLS also take FBusy through a TBusyScope and return at once when it is
 * already held. Answers come from the injected TDownloader, and the grid, the export desktop and
 * the exporter are built and owned here.
 */
#include "frontend/form1.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "frontend/batch_run.h"
#include "frontend/form_defaults.h"
#include "frontend/start_up_paths.h"

namespace frontend {

// FGrid and FExportDesktop are declared before FExporter, so both exist when MakeWindowExporter
// binds to them; moving FExporter above them would dereference FGrid before it is made.
TForm1::TForm1(TUserInterface& AUserInterface, TDownloader& ADownloader, TFormSettings ASettings)
    : FUserInterface(AUserInterface),
      FDownloader(ADownloader),
      FSettings(std::move(ASettings)),
      FGrid(std::make_unique<grid::TSpreadGrid>(kInitialGridCols, kInitialGridRows)),
      FExportDesktop(AUserInterface),
      FExporter(MakeWindowExporter(*FGrid, FExportDesktop, FSettings.Locale)) {}

TForm1::~TForm1() = default;

template <class TCommand>
void TForm1::RunCommand(TCommand ACommand) {
  try {
    ACommand();
  } catch (const std::exception& error) {
    FUserInterface.ShowErrorBox(ErrorBoxText(error.what()));
  }
}

void TForm1::FormShow() {
  RunCommand([this] {
    // The output path is derived after the items path is settled, so "items_acs_base.txt" gives
    // "items_acs_base.dbf".
    FBoxes.ItemsFile = StartUpItemsPath(FSettings.ProgramFolder, FBoxes.ItemsFile);
    FBoxes.OutputFile = OutputPathFor(FBoxes.ItemsFile);
    // The batch answer's folder is ours to make; when it cannot be made the first batch
    // answer reports it.
    std::error_code ignored;
    std::filesystem::create_directories(
        std::filesystem::path(FSettings.BatchAnswerFile).parent_path(), ignored);
    // If the CSV output cannot be created, the error box reports it and the paths set above are
    // kept.
    FCsvOutput.Open(FSettings.CsvOutputFile);
  });
}

void TForm1::FormClose() {
  RunCommand([this] { FCsvOutput.Close(); });
}

void TForm1::Button1Click() {
  TBusyScope busy(FBusy);
  // A click that arrives while a run holds FBusy does nothing, and no second run starts inside the
  // first.
  if (!busy.Acquired()) return;
  RunCommand([this] { RunOne(); });
}

void TForm1::RunOne() {
  std::string address = BuildRequestAddress(FBoxes.Geocode, FBoxes.Items, FSettings.Service);
  try {
    FDownloader.Download(address, FSettings.SingleAnswerFile);
  } catch (const EDownloadError&) {
    FUserInterface.ShowMessage(base::Message(base::TMessage::Unsuccessful));
    FUserInterface.ProcessMessages();
    return;
  }
  TTextReader answer(FSettings.SingleAnswerFile);
  // The first line is skipped and only the second is shown; an answer with fewer lines shows an
  // empty text, because ReadLine gives one past the end.
  answer.ReadLine();
  std::string dataLine = answer.ReadLine();
  FUserInterface.ShowMessage(dataLine);
  answer.Close();
}

void TForm1::Button2Click() {
  TBusyScope busy(FBusy);
  if (!busy.Acquired()) return;
  RunCommand([this] {
    // A new TBatchRun is built for each click from the current boxes and settings.
    TBatchRun run(*FGrid, FCsvOutput, FUserInterface, FDownloader, FSettings.Service,
                  FSettings.BatchAnswerFile, FBoxes);
    run.Execute();
  });
}

void TForm1::Button3Click() {
  RunCommand([this] {
    auto chosen = FUserInterface.OpenFileDialog(std::string(kItemsFilter),
                                                std::filesystem::current_path().string());
    // Cancelling the dialog leaves both paths unchanged.
    if (!chosen) return;
    FBoxes.ItemsFile = *chosen;
    FBoxes.OutputFile = OutputPathFor(FBoxes.ItemsFile);
  });
}

void TForm1::Button4Click() {
  RunCommand([this] {
    auto chosen = FUserInterface.OpenFileDialog(std::string(kGeoListFilter),
                                                std::filesystem::current_path().string());
    if (chosen) FBoxes.GeoListFile = *chosen;
  });
}

void TForm1::Button9Click() {
  RunCommand([this] {
    std::error_code ignored;
    // A path whose check fails counts as missing and gets the CannotOpenFile message rather than
    // an error.
    if (std::filesystem::exists(FBoxes.ItemsFile, ignored))
      FUserInterface.OpenDocument(FBoxes.ItemsFile);
    else
      FUserInterface.ShowMessage(base::Message(base::TMessage::CannotOpenFile, {FBoxes.ItemsFile}));
  });
}

void TForm1::Button14Click() {
  TBusyScope busy(FBusy);
  if (!busy.Acquired()) return;
  RunCommand([this] {
    const std::string workbook = WorkbookPathFor(FBoxes.OutputFile);
    FUserInterface.ShowMessage(base::Message(base::TMessage::SavedToXls, {workbook}));
    // The saved message comes before the export, and the workbook is opened only when XLSExport
    // reports success and Open XLS is checked.
    if (FExporter->XLSExport(workbook) && FBoxes.OpenXls) FUserInterface.OpenDocument(workbook);
  });
}

void TForm1::Guide1Click() {
  RunCommand([this] { FUserInterface.OpenDocument(std::string(kGuideAddress)); });
}

}  // namespace frontend
