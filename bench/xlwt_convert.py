#!/usr/bin/python3
"""Converts a CSV file into an .xls workbook with python3-xlwt, for comparison with
vexa2-cli grid2xls: the same typing (decimals without a leading zero as numbers, everything else
as text), one Tahoma 8.25-point format for every cell, the grid's row heights and column widths.

usage: xlwt_convert.py INPUT.csv OUTPUT.xls     Exit: 0 written, 77 python3-xlwt is missing.
"""
import csv
import re
import sys

try:
    import xlwt
except ImportError as error:
    print(f"python3-xlwt: {error}")
    sys.exit(77)

NUMBER = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?")


def main(source, target):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    style = xlwt.easyxf("font: name Tahoma, height 165")
    with open(source, newline="", encoding="utf-8-sig") as rows:
        width = 0
        for r, row in enumerate(csv.reader(rows)):
            sheet.row(r).height_mismatch = True
            sheet.row(r).height = 330
            width = max(width, len(row))
            for c, text in enumerate(row):
                if text == "":
                    sheet.write(r, c, "", style)
                elif NUMBER.fullmatch(text):
                    sheet.write(r, c, float(text), style)
                else:
                    sheet.write(r, c, text, style)
    for c in range(width):
        sheet.col(c).width = 2267
    book.save(target)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
