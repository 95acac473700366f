// TWorkbookGlobals: the workbook globals section, the first section of the workbook stream. It
// holds the shared string table, the sheet directory, the formats, fonts and number formats,
// the defined names and the references of formulas to sheets, the drawing group, and every
// other global record in file order. The XF, FONT and FORMAT lists are written where their
// first record stood (a placeholder in the list of other records marks the place); the
// directory, references, names, drawing group and string table are written after all other
// records, in that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/locale_settings.h"
#include "engine/biff/record_lists.h"
#include "engine/formulas/defined_names.h"
#include "engine/formulas/name_records.h"
#include "engine/formulas/named_range.h"
#include "engine/formulas/references.h"
#include "engine/formulas/workbook_formula_context.h"
#include "engine/records/format_lists.h"
#include "engine/records/format_operations.h"
#include "engine/records/workbook_palette.h"
#include "engine/records/workbook_settings.h"
#include "engine/strings/sst.h"
#include "engine/workbook/base_section.h"
#include "engine/workbook/bound_sheets.h"
#include "engine/workbook/drawing.h"

namespace engine::workbook {

class TWorkbookGlobals final : public TBaseSection {
 public:
  // The built-in number formats are worded for ASettings.
  explicit TWorkbookGlobals(const base::TXlsLocaleSettings& ASettings = {});
  ~TWorkbookGlobals() override;

  strings::TSST& SST() noexcept { return FSST; }
  TBoundSheetList& BoundSheets() noexcept { return FBoundSheets; }
  const TBoundSheetList& BoundSheets() const noexcept { return FBoundSheets; }
  biff::TBaseRecordList& MiscRecords() noexcept { return FMiscRecords; }
  const biff::TBaseRecordList& MiscRecords() const noexcept { return FMiscRecords; }
  formulas::TReferences& References() noexcept { return FReferences; }
  formulas::TNameRecordList& Names() noexcept { return FNames; }
  const formulas::TNameRecordList& Names() const noexcept { return FNames; }
  const TDrawingGroup& DrawingGroup() const noexcept { return FDrawingGroup; }
  records::TXFRecordList& XF() noexcept { return FXF; }
  records::TFontRecordList& Fonts() noexcept { return FFonts; }
  records::TFormatRecordList& Formats() noexcept { return FFormats; }
  records::TFormatLists FormatLists() noexcept { return {FXF, FFonts, FFormats}; }
  records::TWorkbookPalette& Palette() noexcept { return FPalette; }
  // WINDOW1, 1904, PRECISION and BOOKBOOL: the active sheet and the workbook's options.
  records::TWorkbookSettings& Settings() noexcept { return FSettings; }
  const records::TWorkbookSettings& Settings() const noexcept { return FSettings; }
  // The sheet references of formulas, for the walks that move them.
  formulas::ISheetReferences* SheetReferences() noexcept { return &FReferences; }
  // What the formulas of names are encoded against.
  formulas::TWorkbookFormulaContext& FormulaContext() noexcept { return FFormulaContext; }

  bool HasMacro() const noexcept { return FHasMacro; }
  bool IsXltTemplate() const noexcept { return FIsXltTemplate; }
  void SetIsXltTemplate(bool AValue) noexcept { FIsXltTemplate = AValue; }
  const std::u16string& CodeName() const noexcept { return FCodeName; }

  // The sheet directory, by position.
  std::size_t SheetCount() const noexcept { return FBoundSheets.Count(); }
  const std::u16string& SheetName(std::size_t AIndex) const {
    return FBoundSheets.BoundSheets().SheetName(AIndex);
  }
  // Renames sheet AIndex to the valid form of AValue; a name in use raises "Sheet name already
  // exists: %s".
  void SetSheetName(std::size_t AIndex, std::u16string_view AValue) {
    FBoundSheets.RenameSheet(AIndex, AValue);
  }
  TXlsSheetVisible SheetVisible(std::size_t AIndex) const {
    return FBoundSheets.BoundSheets().SheetVisible(AIndex);
  }
  void SetSheetVisible(std::size_t AIndex, TXlsSheetVisible AValue) {
    FBoundSheets.BoundSheets().SetSheetVisible(AIndex, AValue);
  }
  std::uint16_t SheetOptionFlags(std::size_t AIndex) const {
    return FBoundSheets.BoundSheets()[AIndex]->OptionFlags();
  }
  int ActiveSheet() const { return FSettings.ActiveSheet(); }

  // Used by the save.
  void SheetSetOffset(std::size_t AIndex, std::uint32_t AOffset) {
    FBoundSheets.BoundSheets()[AIndex]->SetOffset(AOffset);
  }
  void SetFirstSheetVisible(std::size_t AIndex) {
    FSettings.SetFirstSheetVisible(static_cast<std::uint16_t>(AIndex));
  }

  // Inserts ASheetCount directory records at ABeforeSheet, each named uniquely from AName
  // (later ones stand before earlier ones). ACopyFrom is the sheet copied into them, or -1.
  void InsertSheets(int ACopyFrom, std::size_t ABeforeSheet, std::uint16_t AOptionFlags,
                    std::u16string_view AName, int ASheetCount);
  // Deletes ASheetCount directory records from ASheetIndex on; a workbook with a macro project
  // refuses with "Can't delete a sheet on a file containing macros".
  void DeleteSheets(std::size_t ASheetIndex, int ASheetCount);
  // The rows and columns of sheet ASheetNo moved: the names follow.
  void InsertAndCopyRowsAndCols(int ASheetNo, int ARowPos, int ARowCount, int AColPos,
                                int AColCount);
  void DeleteRowsAndCols(int ASheetNo, int ARow, int ARowCount, int ACol, int AColCount) {
    InsertAndCopyRowsAndCols(ASheetNo, ARow, -ARowCount, ACol, -AColCount);
  }

  // Defined names. AddName encodes the name's formula through ACellList (the formula context
  // of the sheet the name is added on); a built-in name takes the COUNTRY record away.
  bool IsValidRangeName(std::u16string_view AName, std::uint32_t& AOptionFlags) const {
    return formulas::IsValidRangeName(AName, AOptionFlags);
  }
  formulas::TNameRecord* AddName(const formulas::TXlsNamedRange& ARange,
                                 formulas::IFormulaContext& ACellList);
  formulas::TNameRecord* GetName(int ASheet, std::u16string_view AName) const {
    return formulas::GetName(FNames, ASheet, AName);
  }
  // A built-in name (option bit 0x20) was added: the COUNTRY record goes (DeleteCountry).
  void CheckInternalNames(std::uint32_t AOptionFlags) {
    formulas::CheckInternalNames(AOptionFlags, FMiscRecords);
  }
  // Deletes the last COUNTRY record of the other records, if any.
  void DeleteCountry() { formulas::DeleteCountry(FMiscRecords); }

  // Palette position AIndex, 1..56; writing the first colour gives the workbook its PALETTE
  // record.
  std::uint32_t ColorPalette(int AIndex) const {
    return records::GetColorPalette(FPalette, AIndex);
  }
  void SetColorPalette(int AIndex, std::uint32_t AValue) {
    records::SetColorPalette(FPalette, FMiscRecords, AIndex, AValue);
  }

  void Clear() override;
  std::int64_t TotalSize() override;
  // As TotalSize with only directory record ASheetIndex and without the drawing group.
  std::int64_t TotalRangeSize(int ASheetIndex, const biff::TXlsCellRange& ACellRange) override;
  void LoadFromStream(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                      std::unique_ptr<TBOFRecord> AFirst, strings::TSST& ASST) override;
  void SaveToStream(biff::TRecordSink& AStream) override;
  void SaveRangeToStream(biff::TRecordSink& AStream, int ASheetIndex,
                         const biff::TXlsCellRange& ACellRange) override;

 private:
  // Stores one record read by LoadFromStream.
  void LoadRecord(biff::TRecordReader& AStream, biff::TRecordHeader& AHeader,
                  std::unique_ptr<biff::TBaseRecord> ARecord);
  void AddSubList(biff::TRecordListCore& AList, std::size_t& APosition);
  // Gives every format list that the file did not have a place among the other records.
  void EnsureSubLists();
  // Everything up to the sheet directory, and everything after it up to the string table.
  std::int64_t SizeAround();
  void SaveHead(biff::TRecordSink& AStream);
  void SaveNamesAndReferences(biff::TRecordSink& AStream);
  void SaveTail(biff::TRecordSink& AStream);

  strings::TSST FSST;
  formulas::TReferences FReferences;
  TBoundSheetList FBoundSheets;
  biff::TBaseRecordList FMiscRecords;
  formulas::TNameRecordList FNames;
  formulas::TWorkbookFormulaContext FFormulaContext{FBoundSheets, FReferences, FNames};
  TDrawingGroup FDrawingGroup;
  records::TWorkbookSettings FSettings;  // references into FMiscRecords
  records::TXFRecordList FXF;
  records::TFontRecordList FFonts;
  records::TFormatRecordList FFormats;
  records::TWorkbookPalette FPalette;  // its PALETTE record sits in FMiscRecords
  // Positions of the placeholders of the XF, FONT and FORMAT lists in FMiscRecords while
  // loading (kNone: not met yet).
  static constexpr std::size_t kNone = SIZE_MAX;
  std::size_t FXFPlace = kNone;
  std::size_t FFontPlace = kNone;
  std::size_t FFormatPlace = kNone;
  bool FHasMacro = false;
  bool FIsXltTemplate = false;
  std::u16string FCodeName;
};

}  // namespace engine::workbook
