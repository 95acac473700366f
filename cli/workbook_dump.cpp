/*
 * Builds the dump text by walking each worksheet's cell list row by row and turning each cell into
 * tab-separated fields. Formula records are recognised by a dynamic cast and give their formula
 * text plus their cached result. Other cells give their value, and a BoolErr record with its error
 * flag set is typed as an error. IsWorksheet and GetCellFormula take no sheet argument, so each
 * sheet is made active before they are called.
 */
#include "workbook_dump.h"

#include <charconv>

#include "base/utf.h"
#include "engine/formulas/formula_records.h"
#include "engine/records/cell_records.h"

namespace cli {

namespace {

std::string Escaped(std::u16string_view AText) {
  std::string out;
  // Escaping runs over UTF-8 bytes; bytes of multibyte sequences all have the top bit set, so they
  // never match the four escaped ASCII characters.
  for (char c : base::Utf16ToUtf8(AText)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string NumberText(double AValue) {
  char buffer[32];
  // Without a format, to_chars writes the shortest text that reads back exactly, such as "25" or
  // "0.1"; the longest double fits well within 32 bytes.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, AValue);
  return std::string(buffer, result.ptr);
}

// The type and value fields of a value: a cell's, or a formula's cached result.
std::string TypedValue(const base::TVariant& AValue, bool AIsError) {
  if (AIsError) return "error\t" + Escaped(AValue.AsString());
  if (AValue.IsString()) return "text\t" + Escaped(AValue.AsString());
  if (AValue.IsBoolean()) return AValue.AsBoolean() ? "bool\tTRUE" : "bool\tFALSE";
  if (AValue.IsNumber()) return "number\t" + NumberText(AValue.AsDouble());
  return "blank\t";
}

std::string CellFields(engine::facade::TXLSFile& AFile, const engine::biff::TCellRecord& ACell,
                       int ARow, int ACol) {
  if (const auto* formula = dynamic_cast<const engine::formulas::TFormulaRecord*>(&ACell))
    return "formula\t" + Escaped(AFile.GetCellFormula(ARow, ACol)) + "\t" +
           TypedValue(formula->GetValue(), formula->HasErrorResult());
  const auto* boolErr = dynamic_cast<const engine::records::TBoolErrRecord*>(&ACell);
  // boolErr is null for any other record type, so only BoolErr records can be typed as errors
  // here.
  return TypedValue(ACell.GetValue(), boolErr && boolErr->IsError());
}

}  // namespace

std::string DumpWorkbook(engine::facade::TXLSFile& AFile) {
  std::string out;
  engine::workbook::TWorkbook& workbook = *AFile.GetTWorkbook();
  for (int sheet = 1; sheet <= AFile.SheetCount(); ++sheet) {
    AFile.SetActiveSheet(sheet);
    if (!AFile.IsWorksheet()) continue;
    engine::records::TCellList& cells =
        workbook.WorkSheets(static_cast<std::size_t>(sheet - 1)).CellList();
    for (std::size_t row = 0; row < cells.Count(); ++row) {
      engine::records::TCellRecordList& list = cells.GetItems(row);
      // Sorting an unsorted row keeps its cells in column order, as the output promises.
      if (!list.Sorted()) list.Sort();
      for (std::size_t i = 0; i < list.Count(); ++i) {
        // Empty slots in a row's list are skipped.
        if (!list[i]) continue;
        // A row's place in the cell list is its row index, so index 0 is printed as row 1.
        const int rowNumber = static_cast<int>(row) + 1;
        const int colNumber = list[i]->Column() + 1;
        out += std::to_string(sheet) + "\t" + std::to_string(rowNumber) + "\t" +
               std::to_string(colNumber) + "\t" +
               CellFields(AFile, *list[i], rowNumber, colNumber) + "\n";
      }
    }
  }
  return out;
}

}  // namespace cli
