// The text vexa2-cli dump prints for a workbook: one line per cell of every worksheet, in sheet,
// row and column order, the fields separated by tabs:
//   sheet  row  column  type  value
// with sheet, row and column counted from 1 and the type one of number, text, bool, error,
// blank or formula. Numbers are written with "." and the shortest digits that read back
// exactly, Booleans as TRUE or FALSE, errors as their text ("#DIV/0!"), blanks with an empty
// value. A formula's value is its text, then its cached result as a type and a value of their
// own:
//   1  2  3  formula  =A1*2  number  25
// where the cached type is number, text, bool, error, or blank when there is none. In texts a
// backslash, a tab, a line feed and a carriage return are written \\, \t, \n and \r.
#pragma once

#include <string>

#include "engine/facade/xls_file.h"

namespace cli {

// The lines of the workbook opened in AFile; each ends with a line feed.
std::string DumpWorkbook(engine::facade::TXLSFile& AFile);

}  // namespace cli
