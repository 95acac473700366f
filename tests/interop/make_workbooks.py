#!/usr/bin/python3
"""Writes a workbook with another program, for the round trips of real_files.py.

usage: make_workbooks.py xlwt|libreoffice OUT.xls
  xlwt         python3-xlwt
  libreoffice  a flat OpenDocument spreadsheet converted to .xls by LibreOffice, headless
Both hold texts (one with a tab and a line break, one beyond Latin-1), numbers with number
formats, a Boolean, a date, formulas on their own sheet and on another, merged cells, column
widths and row heights, and a second sheet of a few hundred cells.
Exit: 0 written, 77 the producer is not installed, 1 it failed.
"""
import datetime
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def with_xlwt(path):
    try:
        import xlwt
    except ImportError as error:
        print(f"python3-xlwt: {error}")
        return SKIP
    book = xlwt.Workbook(encoding="utf-8")
    data = book.add_sheet("Data")
    other = book.add_sheet("Second sheet")
    data.write(0, 0, "Name")
    data.write(0, 1, "Value")
    data.write(1, 0, "Irvine \u00e9\u4e2d")
    data.write(1, 1, 1234.5, xlwt.easyxf(num_format_str="#,##0.00"))
    data.write(2, 1, 42)
    data.write(3, 1, -0.125)
    data.write(4, 1, 1e300)
    data.write(5, 1, True)
    data.write(6, 1, datetime.date(2023, 12, 31), xlwt.easyxf(num_format_str="M/D/YYYY"))
    data.write(7, 1, xlwt.Formula("B2*2+B3"))
    data.write(8, 1, xlwt.Formula('"a"&A1'))
    data.write(9, 1, xlwt.Formula("SUM(B2:B4)"))
    data.write(10, 1, xlwt.Formula("'Second sheet'!A1+1"))
    data.write_merge(11, 12, 0, 2, "merged", xlwt.easyxf("font: bold on; align: horiz center"))
    data.write(13, 0, "tab\there\nnew line")
    data.write(14, 3, "", xlwt.easyxf("pattern: pattern solid, fore_colour yellow"))
    data.col(0).width = 6000
    data.row(1).height = 500
    for i in range(300):
        other.write(i, 0, i * 3)
        other.write(i, 1, "text %d" % i)
    book.save(path)
    return 0


FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:styles>
  <number:number-style style:name="N2"><number:number number:decimal-places="2"
   number:min-integer-digits="1" number:grouping="true"/></number:number-style>
  <number:percentage-style style:name="P1"><number:number number:decimal-places="1"
   number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
  <number:date-style style:name="D1"><number:year number:style="long"/><number:text>-</number:text>
   <number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/>
  </number:date-style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="co1" style:family="table-column"><style:table-column-properties
   style:column-width="4cm"/></style:style>
  <style:style style:name="ro1" style:family="table-row"><style:table-row-properties
   style:row-height="1cm"/></style:style>
  <style:style style:name="num" style:family="table-cell" style:data-style-name="N2"/>
  <style:style style:name="pct" style:family="table-cell" style:data-style-name="P1"/>
  <style:style style:name="date" style:family="table-cell" style:data-style-name="D1"/>
  <style:style style:name="bold" style:family="table-cell"><style:text-properties
   fo:font-weight="bold"/></style:style>
 </office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="Census">
   <table:table-column table:style-name="co1"/><table:table-column/><table:table-column/>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Geography</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Population</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Share</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:style-name="ro1">
    <table:table-cell office:value-type="string"><text:p>Orange County, \u00e9\u4e2d</text:p></table:table-cell>
    <table:table-cell table:style-name="num" office:value-type="float" office:value="3186989.25"><text:p>3,186,989.25</text:p></table:table-cell>
    <table:table-cell table:style-name="pct" office:value-type="percentage" office:value="0.081"><text:p>8.1%</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Total</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[.B2]*2" office:value-type="float" office:value="6373978.5"><text:p>6373978.5</text:p></table:table-cell>
    <table:table-cell table:formula="of:=IF([.B2]&gt;0;&quot;yes&quot;;&quot;no&quot;)" office:value-type="string" office:string-value="yes"><text:p>yes</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:style-name="date" office:value-type="date" office:date-value="2023-12-31"><text:p>2023-12-31</text:p></table:table-cell>
    <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
    <table:table-cell table:formula="of:=[$Other.A3]+1" office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell>
   </table:table-row>
   <table:table-row>
    <table:table-cell table:style-name="bold" table:number-columns-spanned="2" table:number-rows-spanned="1" office:value-type="string"><text:p>Merged title</text:p></table:table-cell>
    <table:covered-table-cell/>
    <table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0"><text:p>#DIV/0!</text:p></table:table-cell>
   </table:table-row>
  </table:table>
  <table:table table:name="Other">
{rows}
  </table:table>
 </office:spreadsheet></office:body>
</office:document>
"""


def with_libreoffice(path):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        print("libreoffice-calc is not installed")
        return SKIP
    rows = "\n".join(
        f'   <table:table-row><table:table-cell office:value-type="float" office:value="{i * 3}">'
        f'<text:p>{i * 3}</text:p></table:table-cell><table:table-cell office:value-type="string">'
        f"<text:p>line {i}</text:p></table:table-cell></table:table-row>"
        for i in range(200))
    work = tempfile.mkdtemp(prefix="vexa2-lo-")
    try:
        source = os.path.join(work, "book.fods")
        with open(source, "w", encoding="utf-8") as out:
            out.write(FODS.replace("{rows}", rows))
        profile = os.path.join(work, "profile")
        run = subprocess.run(
            [soffice, "--headless", "--norestore", "--nolockcheck", "--nologo", "--nodefault",
             "-env:UserInstallation=file://" + profile, "--convert-to", "xls:MS Excel 97",
             "--outdir", work, source],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
            timeout=180, env=dict(os.environ, HOME=profile))
        written = os.path.join(work, "book.xls")
        if run.returncode != 0 or not os.path.exists(written):
            print(run.stdout.decode("utf-8", "replace"))
            return 1
        shutil.copyfile(written, path)
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("xlwt", "libreoffice"):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(with_xlwt(sys.argv[2]) if sys.argv[1] == "xlwt" else with_libreoffice(sys.argv[2]))
