// TXLSFile: its life cycle, opening and saving, the active sheet and the checks every operation
// makes before it reaches the workbook.
#include "engine/facade/xls_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/exception.h"
#include "base/file_error.h"
#include "base/replacing_file.h"
#include "base/utf.h"
#include "container/ole2_file.h"
#include "engine/facade/excel_adapter.h"
#include "engine/template/empty_workbook.h"

namespace engine::facade {

namespace {

using base::TMessage;

// The folder of the running program, with a trailing "/"; empty when it cannot be told.
std::string ProgramFolder() {
  // The error-code overload of read_symlink never throws: where /proc/self/exe cannot be read the
  // result is empty, and OpenFileAndSearch then looks for the bare name relative to the working
  // folder.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string() + "/";
}

// True for an empty text as well, so an unset BasePathToOpen and one of only blanks both fall
// through to the program folder.
bool IsBlank(const std::string& AText) {
  return AText.find_first_not_of(" \t\r\n") == std::string::npos;
}

// An error while checking, such as a folder that may not be read, counts as a missing file instead
// of throwing.
bool FileExists(const std::string& AName) {
  std::error_code error;
  return std::filesystem::exists(AName, error);
}

}  // namespace

TXLSFile::TXLSFile(TXLSAdapter* aAdapter, bool aAllowOverwritingFiles)
    : TXLSFile(aAdapter, aAllowOverwritingFiles, base::UserLocaleSettings()) {}

// FDefaultSettings is built over FNoRecords, so FNoRecords must stay declared before it in the
// class: members are initialised in declaration order.
TXLSFile::TXLSFile(TXLSAdapter* aAdapter, bool aAllowOverwritingFiles,
                   const base::TXlsLocaleSettings& ASettings)
    : FAdapter(aAdapter),
      FAllowOverwritingFiles(aAllowOverwritingFiles),
      FSettings(ASettings),
      FDefaultSettings(records::TSheetSettings::ForUnsupportedSheet(FNoRecords)) {}

TXLSFile::~TXLSFile() = default;

workbook::TWorkbook& TXLSFile::Workbook() const {
  if (!FWorkbook) base::Raise(TMessage::WorkbookNotConnected);
  return *FWorkbook;
}

// Checks FActiveSheet against the sheet count and makes it 0-based. With 3 sheets, FActiveSheet 2
// gives index 1, while 0 or 4 raises with {0, 3} or {4, 3}.
std::size_t TXLSFile::SheetIndex() const {
  const auto count = static_cast<int>(Workbook().SheetCount());
  if (FActiveSheet < 1 || FActiveSheet > count)
    base::Raise(TMessage::ActiveSheetOutOfRange, {FActiveSheet, count});
  return static_cast<std::size_t>(FActiveSheet - 1);
}

workbook::TSheet& TXLSFile::Sheet() const {
  return Workbook().Sheets(SheetIndex());
}

workbook::TWorkSheet* TXLSFile::WorkSheet() const {
  // Asked for every cell: the sheet's kind, not a cast through the class hierarchy.
  workbook::TSheet& sheet = Sheet();
  // The static_cast is only sound because a sheet whose Kind() is Worksheet is a TWorkSheet
  // object.
  return sheet.Kind() == records::TSheetKind::Worksheet ? static_cast<workbook::TWorkSheet*>(&sheet)
                                                        : nullptr;
}

const records::TSheetSettings& TXLSFile::WorkSheetSettingsToRead() const {
  workbook::TWorkSheet* sheet = WorkSheet();
  return sheet ? sheet->Settings() : FDefaultSettings;
}

// A new TCellFormulas is built on each call, over the sheet's cells and formula context and the
// workbook's sheet references.
formulas::TCellFormulas TXLSFile::Formulas(workbook::TWorkSheet& ASheet) const {
  return formulas::TCellFormulas(ASheet.CellList(), ASheet.FormulaContext(),
                                 Globals().SheetReferences());
}

// Any earlier workbook is dropped, and the format memo is emptied so that no XF index remembered
// for that workbook is used with the new one.
void TXLSFile::Connect() {
  FFormatMemo.Clear();
  FWorkbook = std::make_unique<workbook::TWorkbook>(FSettings);
}

void TXLSFile::Disconnect() {
  FFormatMemo.Clear();
  FWorkbook.reset();
}

// Needs Connect first. The workbook stream is loaded, then the remaining streams are kept as bytes
// in FOtherStreams for WriteDocument.
void TXLSFile::OpenDocument(base::TByteStream& AStream) {
  workbook::TWorkbook& book = Workbook();
  container::TOle2File document(AStream);
  document.SelectStream(tmpl::kWorkbookStreamName);
  book.LoadFromStream(document);
  // The other streams travel into every save unchanged: the document is kept with its workbook
  // stream left to be written.
  base::TMemoryStream image;
  document.PrepareForWrite(image, tmpl::kWorkbookStreamName);
  document.Close();
  FOtherStreams = image.TakeData();
  // The workbook's active tab is 0-based; FActiveSheet is 1-based.
  FActiveSheet = book.ActiveSheet() + 1;
  FIsFileModified = false;
}

// The empty workbook holds one sheet. For SheetCount 3 the call passes count 2 and InsertBefore 2
// (index 1), adding two sheets after "Sheet1". For 1 or less nothing is inserted, but the workbook
// is still marked modified.
void TXLSFile::NewFile(int SheetCount) {
  base::TMemoryStream stream = tmpl::EmptyWorkbookStream();
  OpenDocument(stream);
  InsertAndCopySheets(-1, 2, SheetCount - 1);
}

void TXLSFile::LoadFromStream(base::TByteStream& Stream) {
  OpenDocument(Stream);
}

void TXLSFile::OpenFile(const std::string& FileName) {
  // The name is handed to the store as UTF-16 converted from UTF-8; no file is touched.
  if (tmpl::TXlsBaseTemplateStore* store = FAdapter ? FAdapter->TemplateStore() : nullptr) {
    base::TMemoryStream stored(store->GetStoredFile(base::Utf8ToUtf16(FileName)));
    OpenDocument(stored);
    return;
  }
  base::TFileStream file(FileName, base::TFileStream::TMode::OpenRead);
  OpenDocument(file);
}

void TXLSFile::OpenFileAndSearch(const std::string& FileName) {
  // The search runs only with an adapter that has no template store.
  if (!FAdapter || FAdapter->TemplateStore()) return OpenFile(FileName);
  std::string found;
  if (std::filesystem::path(FileName).is_absolute()) {
    if (!FileExists(FileName)) base::Raise(TMessage::CantFindFile, {FileName});
    found = FileName;
  } else if (const std::string& base = FAdapter->BasePathToOpen(); !IsBlank(base)) {
    // With base "/data" or "/data/" and name "a.xls", both give "/data/a.xls". The error reports
    // this joined path, whereas the program-folder case reports the name as given.
    found = base.back() == '/' ? base + FileName : base + "/" + FileName;
    if (!FileExists(found)) base::Raise(TMessage::CantFindFile, {found});
  } else {
    found = ProgramFolder() + FileName;
    if (!FileExists(found)) base::Raise(TMessage::CantFindFile, {FileName});
  }
  OpenFile(found);
}

bool TXLSFile::SavesFormat(TExcelSaveFormatNative AFormat) const {
  // Without an adapter only the binary format is written.
  if (FAdapter) return FAdapter->SaveFormat().Contains(AFormat);
  return AFormat == TExcelSaveFormatNative::snXLS;
}

void TXLSFile::WriteDocument(base::TByteStream& AOutput) {
  workbook::TWorkbook& book = Workbook();
  // The kept streams are read back from FOtherStreams and written into AOutput together with the
  // new workbook stream. The modified flag goes to SaveToStream so that a changed workbook is
  // saved with its formulas to be recalculated.
  base::TSpanStream image(FOtherStreams);
  container::TOle2File document(image);
  document.PrepareForWrite(AOutput, tmpl::kWorkbookStreamName);
  book.SaveToStream(document, FIsFileModified);
  document.Close();
}

// The file system's refusal to create the file or to put it in place of the old one (a read-only
// folder or file system, a file that may not be replaced) is the refusal to overwrite: the same
// message, and the old file as it was. Other failures (a full disk) keep their own message.
void TXLSFile::WriteFile(const std::string& AName) {
  // Only access-denied becomes CantWriteToFile; for any other EFileError the lambda returns and
  // the caller rethrows the original error.
  auto refused = [&](const base::EFileError& AError) {
    if (AError.Code() == base::kFileAccessDenied) base::Raise(TMessage::CantWriteToFile, {AName});
  };
  std::unique_ptr<base::TReplacingFile> file;
  try {
    file = std::make_unique<base::TReplacingFile>(AName);
  } catch (const base::EFileError& error) {
    refused(error);
    throw;
  }
  // Commit is reached only after WriteDocument returns, so an exception while writing leaves the
  // file uncommitted.
  WriteDocument(file->Stream());
  try {
    file->Commit();
  } catch (const base::EFileError& error) {
    refused(error);
    throw;
  }
}

// AutoClose is unused. Formats are tried in a fixed order, binary first, and each one the adapter
// does not list is skipped. Every listed format, text ones included, gets its own output or name
// and its overwrite check.
void TXLSFile::Save(bool, const std::string& FileName, const TOnGetFileNameEvent& OnGetFileName,
                    const TOnGetOutStreamEvent& OnGetOutStream, base::TByteStream* DataStream) {
  for (const TExcelSaveFormatNative format :
       {TExcelSaveFormatNative::snXLS, TExcelSaveFormatNative::snCSVComma,
        TExcelSaveFormatNative::snCSVSemiColon, TExcelSaveFormatNative::snTabDelimited}) {
    if (!SavesFormat(format)) continue;
    const int formatNumber = static_cast<int>(format);
    std::string name = FileName;
    base::TByteStream* output = DataStream;
    // A DataStream given by the caller takes precedence over the event and is used for every
    // format.
    if (!output && OnGetOutStream) OnGetOutStream(*this, formatNumber, output);
    // Without a stream the file is written: the overwrite test comes before anything else.
    if (!output) {
      if (OnGetFileName) OnGetFileName(*this, formatNumber, name);
      if (!FAllowOverwritingFiles && FileExists(name))
        base::Raise(TMessage::CantWriteToFile, {name});
    }
    // The text formats write nothing.
    if (format != TExcelSaveFormatNative::snXLS) continue;
    if (output)
      WriteDocument(*output);
    else
      WriteFile(name);
  }
}

int TXLSFile::SheetCount() {
  return static_cast<int>(Globals().SheetCount());
}

// Only the workbook's own active tab changes, 0-based; FActiveSheet stays as it was.
void TXLSFile::SelectSheet(int SheetNo) {
  Workbook().SetActiveSheet(SheetNo - 1);
}

std::u16string TXLSFile::ActiveSheetName() {
  return Globals().SheetName(SheetIndex());
}

void TXLSFile::SetActiveSheetName(const std::u16string& Value) {
  Globals().SetSheetName(SheetIndex(), Value);
}

std::u16string TXLSFile::ActiveSheetCodeName() {
  return Sheet().CodeName();
}

void TXLSFile::SetActiveSheetCodeName(const std::u16string& Value) {
  workbook::TSheet& sheet = Sheet();
  // AsciiUpper folds only a-z, so "sheet1" and "SHEET1" clash while other letters compare as they
  // are. Sheets without a code name are skipped.
  auto upper = [](std::u16string AText) {
    for (char16_t& c : AText) c = base::AsciiUpper(c);
    return AText;
  };
  const std::u16string wanted = upper(Value);
  for (std::size_t i = 0; i < Workbook().SheetCount(); ++i) {
    const std::u16string name = Workbook().Sheets(i).CodeName();
    if (!name.empty() && upper(name) == wanted)
      base::Raise(TMessage::SheetNameExists, {std::u16string_view(Value)});
  }
  sheet.SetCodeName(Value);
}

TXlsSheetVisible TXLSFile::ActiveSheetVisible() {
  return Globals().SheetVisible(SheetIndex());
}

void TXLSFile::SetActiveSheetVisible(TXlsSheetVisible Value) {
  Globals().SetSheetVisible(SheetIndex(), Value);
}

bool TXLSFile::IsWorksheet() {
  return WorkSheet() != nullptr;
}

void TXLSFile::InsertAndCopySheets(int CopyFrom, int InsertBefore, int SheetCount) {
  // Numbers are made 0-based; a count of 0 or less inserts nothing but still marks the workbook
  // modified.
  if (SheetCount > 0) Workbook().InsertSheets(CopyFrom - 1, InsertBefore - 1, SheetCount);
  FIsFileModified = true;
}

void TXLSFile::ClearSheet() {
  workbook::TWorkSheet* sheet = WorkSheet();
  if (!sheet) return;
  sheet->ClearValues();
  // Makes the cleared sheet the workbook's active tab as well.
  SelectSheet(FActiveSheet);
  FIsFileModified = true;
}

void TXLSFile::DeleteSheet(int aSheetCount) {
  workbook::TWorkbook& book = Workbook();
  // At least one sheet must remain. Deleting starts at the active sheet.
  if (aSheetCount >= SheetCount()) base::Raise(TMessage::NoVisibleSheets);
  book.DeleteSheets(static_cast<int>(SheetIndex()), aSheetCount);
  FIsFileModified = true;
  const int count = static_cast<int>(book.SheetCount());
  // With 4 sheets and sheet 4 active, deleting 1 leaves 3 sheets and FActiveSheet 3.
  if (FActiveSheet > count) FActiveSheet = count;
  // The workbook's own active tab must stay one of its sheets, and selected: a file whose
  // window shows a sheet that is gone is refused or repaired by its readers.
  const int tab = book.ActiveSheet();
  // A tab of 3 among 3 remaining sheets becomes 2. An in-range tab that is not selected is set
  // again to itself, which selects it.
  if (tab >= count || !book.Sheets(static_cast<std::size_t>(tab)).Selected())
    book.SetActiveSheet(std::min(tab, count - 1));
}

void TXLSFile::InsertAndCopyRows(int FirstRow, int LastRow, int DestRow, int aCount,
                                 bool OnlyFormulas) {
  if (!WorkSheet()) return;
  // The four zeros leave the column part of the operation empty; the row numbers are made 0-based.
  Workbook().InsertAndCopyRowsAndCols(static_cast<int>(SheetIndex()), FirstRow - 1, LastRow - 1,
                                      DestRow - 1, aCount, 0, 0, 0, 0, OnlyFormulas);
  FIsFileModified = true;
}

void TXLSFile::InsertAndCopyCols(int FirstCol, int LastCol, int DestCol, int aCount,
                                 bool OnlyFormulas) {
  if (!WorkSheet()) return;
  // Here the row part is left empty with zeros, and the column numbers are made 0-based.
  Workbook().InsertAndCopyRowsAndCols(static_cast<int>(SheetIndex()), 0, 0, 0, 0, FirstCol - 1,
                                      LastCol - 1, DestCol - 1, aCount, OnlyFormulas);
  FIsFileModified = true;
}

void TXLSFile::DeleteRows(int aRow, int aCount) {
  if (!WorkSheet()) return;
  // A column count of 0 means only rows are deleted.
  Workbook().DeleteRowsAndCols(static_cast<int>(SheetIndex()), aRow - 1, aCount, 0, 0);
  FIsFileModified = true;
}

void TXLSFile::DeleteCols(int aCol, int aCount) {
  if (!WorkSheet()) return;
  Workbook().DeleteRowsAndCols(static_cast<int>(SheetIndex()), 0, 0, aCol - 1, aCount);
  FIsFileModified = true;
}

}  // namespace engine::facade
