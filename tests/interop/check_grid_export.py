#!/usr/bin/python3
"""Checks a workbook exported from the results grid with python3-xlrd.

usage: check_grid_export.py GRID.tsv FILE.xls ROW_HEIGHT COLUMN_WIDTH
GRID.tsv holds the grid's texts, one line per row, tab-separated. The workbook must have the one
sheet "Sheet1" holding exactly the grid: every decimal without a leading zero as a number, every
other non-empty text as that text (codes such as "04" keep their zero), empty texts as blank
cells; every cell in Tahoma at 165 twentieths of a point; every grid row ROW_HEIGHT twips high and
every grid column COLUMN_WIDTH units wide.
Exit: 0 as expected, 1 a difference (each is printed), 77 python3-xlrd is not installed.
"""
import re
import sys

try:
    import xlrd
except ImportError as error:
    print(f"SKIP: {error}")
    sys.exit(77)

NUMBER = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?")


def differences(grid_path, book_path, row_height, col_width):
    with open(grid_path, encoding="utf-8") as grid_file:
        grid = [line.rstrip("\n").split("\t") for line in grid_file]
    book = xlrd.open_workbook(book_path, formatting_info=True)
    if book.sheet_names() != ["Sheet1"]:
        yield f"sheets {book.sheet_names()}"
        return
    sheet = book.sheet_by_index(0)
    cols = max(len(row) for row in grid)
    if (sheet.nrows, sheet.ncols) != (len(grid), cols):
        yield f"{sheet.nrows} x {sheet.ncols} cells instead of {len(grid)} x {cols}"
        return
    for r, row in enumerate(grid):
        height = sheet.rowinfo_map[r].height if r in sheet.rowinfo_map else None
        if height != row_height:
            yield f"row {r + 1}: height {height}"
        for c in range(cols):
            text = row[c] if c < len(row) else ""
            cell = sheet.cell(r, c)
            if text == "":
                expected = (xlrd.XL_CELL_BLANK, "")
            elif NUMBER.fullmatch(text):
                expected = (xlrd.XL_CELL_NUMBER, float(text))
            else:
                expected = (xlrd.XL_CELL_TEXT, text)
            if (cell.ctype, cell.value) != expected:
                yield f"cell {r + 1},{c + 1}: {cell.ctype} {cell.value!r} instead of {expected!r}"
            font = book.font_list[book.xf_list[sheet.cell_xf_index(r, c)].font_index]
            if (font.name, font.height) != ("Tahoma", 165):
                yield f"cell {r + 1},{c + 1}: font {font.name} {font.height}"
    for c in range(cols):
        width = sheet.colinfo_map[c].width if c in sheet.colinfo_map else None
        if width != col_width:
            yield f"column {c + 1}: width {width}"


def main(grid_path, book_path, row_height, col_width):
    found = list(differences(grid_path, book_path, int(row_height), int(col_width)))
    for line in found[:20]:
        print(line)
    if len(found) > 20:
        print(f"... {len(found) - 20} more")
    return 1 if found else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
