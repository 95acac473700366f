#!/usr/bin/python3
"""Reads every cell of the distinct-strings load file with python3-xlrd and checks its text.

usage: read_strings.py FILE.xls ROWS COLS
Cell (r, c), counted from 0, must hold the text "s<r>_<c>".
Exit: 0 every text read back, 1 a text differs or the file is refused, 77 xlrd is not installed.
"""
import sys

try:
    import xlrd
except ImportError as error:
    print(f"SKIP: {error}")
    sys.exit(77)


def main(path, rows, cols):
    book = xlrd.open_workbook(path, on_demand=True)
    sheet = book.sheet_by_index(0)
    if (sheet.nrows, sheet.ncols) != (rows, cols):
        print(f"the sheet has {sheet.nrows} x {sheet.ncols} cells instead of {rows} x {cols}")
        return 1
    wrong = 0
    for row in range(rows):
        for col, cell in enumerate(sheet.row(row)):
            expected = f"s{row}_{col}"
            if cell.ctype != xlrd.XL_CELL_TEXT or cell.value != expected:
                wrong += 1
                if wrong <= 5:
                    print(f"cell ({row}, {col}) holds {cell.value!r} instead of {expected!r}")
    print(f"python3-xlrd read {rows * cols} texts, {wrong} wrong")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
