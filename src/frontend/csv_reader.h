// Comma-separated files (RFC 4180) read into the results grid: field c of row r of the file
// becomes cell (c, r); the grid is as wide as the widest row and has one row per line.
//
// Fields are separated by commas and rows end at CR LF or LF; the last row needs no line end.
// A field that begins with a double quote runs to the next single quote, and holds commas, line
// breaks (as they are written) and quotes written twice. Outside quotes a CR not followed by LF
// is dropped, as in the system's other text files. A UTF-8 byte-order mark at the start is
// dropped; the bytes must be UTF-8. A blank line is a row with one empty field.
//
// Malformed input raises base::Exception naming the line of the file: a quote inside a field
// that did not begin with one, anything but a comma or a line end after a closing quote, a
// quoted field still open at the end, bytes that are not UTF-8, more rows or columns than int
// counts.
#pragma once

#include <string>
#include <string_view>

#include "grid/spread_grid.h"

namespace frontend {

grid::TSpreadGrid ReadCsvGrid(std::string_view ACsv);

// The file's bytes read as above; a file that cannot be read raises base::EFileError.
grid::TSpreadGrid ReadCsvFile(const std::string& AFileName);

}  // namespace frontend
