#!/usr/bin/python3
"""Round trips of workbooks written by other programs through vexa2-cli.

usage: real_files.py PRODUCER CLI XLS_CHECK WORK_DIR
  PRODUCER   xlwt (python3-xlwt), writeexcel (libspreadsheet-writeexcel-perl) or libreoffice
             (a flat OpenDocument spreadsheet converted headless)
  CLI        the vexa2-cli program
  XLS_CHECK  the xls-check program (missing: that check SKIPs the test)

The producer writes a workbook with texts, numbers, Booleans, dates, formulas, merged cells,
formats and several sheets (make_workbooks.py, make_writeexcel.pl). Then:
  - `vexa2-cli dump` agrees with xlrd's reading of every cell (formulas: their cached results);
  - `vexa2-cli resave` writes a file that passes xls-check and dumps exactly as the original.
Exit: 0 pass, 1 a difference or a failure, 77 a producer or reader is not installed.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77

try:
    import xlrd
except ImportError as error:
    print(f"SKIP: {error}")
    sys.exit(SKIP)


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def typed(kind, value):
    """A (type, value) pair comparable with xlrd's reading."""
    if kind == "number":
        return ("number", float(value))
    if kind == "bool":
        return ("bool", value == "TRUE")
    if kind == "blank":
        return ("blank", "")
    return (kind, unescape(value))


def dump(cli, path):
    run = subprocess.run([cli, "dump", path], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"vexa2-cli dump {path} failed ({run.returncode}): {run.stderr}")
    return run.stdout


def cells_of_dump(text):
    cells = {}
    for line in text.splitlines():
        fields = line.split("\t")
        key = (int(fields[0]), int(fields[1]), int(fields[2]))
        if fields[3] == "formula":
            cells[key] = typed(fields[5], fields[6])  # the cached result
        else:
            cells[key] = typed(fields[3], fields[4])
    return cells


def cells_of_xlrd(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    cells = {}
    for index, sheet in enumerate(book.sheets()):
        for row in range(sheet.nrows):
            for col in range(sheet.ncols):
                cell = sheet.cell(row, col)
                key = (index + 1, row + 1, col + 1)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                    cells[key] = ("number", float(cell.value))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    cells[key] = ("bool", bool(cell.value))
                elif cell.ctype == xlrd.XL_CELL_ERROR:
                    cells[key] = ("error", xlrd.error_text_from_code[cell.value])
                elif cell.ctype == xlrd.XL_CELL_BLANK:
                    cells[key] = ("blank", "")
                else:
                    cells[key] = ("text", cell.value)
    return cells


def compare(mine, theirs, label):
    faults = []
    for key in sorted(set(mine) | set(theirs)):
        if mine.get(key) != theirs.get(key):
            faults.append(f"{label} sheet {key[0]} row {key[1]} column {key[2]}: "
                          f"vexa2-cli {mine.get(key)!r}, xlrd {theirs.get(key)!r}")
    return faults


def produce(producer, work):
    path = os.path.join(work, producer + ".xls")
    if producer == "xlwt":
        command = ["/usr/bin/python3", os.path.join(HERE, "make_workbooks.py"), "xlwt", path]
    elif producer == "writeexcel":
        command = ["/usr/bin/perl", os.path.join(HERE, "make_writeexcel.pl"), path]
    else:
        command = ["/usr/bin/python3", os.path.join(HERE, "make_workbooks.py"), "libreoffice",
                   path]
    run = subprocess.run(command, capture_output=True, text=True)
    if run.returncode == SKIP:
        print(f"SKIP: {run.stdout.strip()}")
        sys.exit(SKIP)
    if run.returncode != 0 or not os.path.exists(path):
        raise RuntimeError(f"{producer} could not write its workbook: {run.stdout}{run.stderr}")
    return path


def main(producer, cli, xls_check, work):
    os.makedirs(work, exist_ok=True)
    original = produce(producer, work)
    faults = compare(cells_of_dump(dump(cli, original)), cells_of_xlrd(original), "original")
    if not cells_of_xlrd(original):
        faults.append("the producer's workbook has no cells")

    resaved = os.path.join(work, producer + "-resaved.xls")
    if os.path.exists(resaved):
        os.remove(resaved)
    run = subprocess.run([cli, "resave", original, resaved], capture_output=True, text=True)
    if run.returncode != 0:
        faults.append(f"vexa2-cli resave failed ({run.returncode}): {run.stderr}")
    else:
        if dump(cli, resaved) != dump(cli, original):
            faults.append("the resaved workbook dumps differently from the original")
        faults += compare(cells_of_dump(dump(cli, resaved)), cells_of_xlrd(resaved), "resaved")
        if not os.path.exists(xls_check):
            print(f"SKIP: xls-check not found at {xls_check}")
            for fault in faults:
                print("FAIL:", fault)
            return 1 if faults else SKIP
        check = subprocess.run([xls_check, resaved], capture_output=True, text=True)
        print(check.stdout, end="")
        if check.returncode == 3:
            print("SKIP: a reader of xls-check is not installed")
            return 1 if faults else SKIP
        if check.returncode != 0:
            faults.append(f"xls-check refused the resaved workbook ({check.returncode})")

    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
