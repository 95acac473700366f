#!/usr/bin/perl
# Writes a workbook with Spreadsheet::WriteExcel (libspreadsheet-writeexcel-perl), for the round
# trips of real_files.py: texts (one beyond Latin-1), numbers with number formats, a Boolean, a
# date, formulas on their own sheet and on another, merged cells, column widths and row heights,
# a cell comment and a hyperlink (records the engine carries without reading them), frozen
# panes, and a second sheet of a few hundred cells.
# usage: make_writeexcel.pl OUT.xls     Exit: 0 written, 77 the module is not installed.
use strict;
use warnings;

if (!eval { require Spreadsheet::WriteExcel; 1 }) {
    print "libspreadsheet-writeexcel-perl is not installed\n";
    exit 77;
}

my $path = shift or die "usage: make_writeexcel.pl OUT.xls\n";
my $book = Spreadsheet::WriteExcel->new($path) or die "cannot write $path: $!\n";
my $data = $book->add_worksheet('Data');
my $other = $book->add_worksheet('Other sheet');

my $money = $book->add_format(num_format => '$#,##0.00');
my $date = $book->add_format(num_format => 'yyyy-mm-dd');
my $title = $book->add_format(bold => 1, align => 'center', bg_color => 'yellow');

$data->write_string(0, 0, 'Geography');
$data->write_string(0, 1, 'Estimate');
$data->write_utf16be_string(1, 0, pack('n*', 0x0049, 0x0072, 0x0076, 0x00E9, 0x4E2D));
$data->write_number(1, 1, 1234.5, $money);
$data->write_number(2, 1, 42);
$data->write_number(3, 1, -7.25e-5);
$data->write_boolean(4, 1, 1) if $data->can('write_boolean');
$data->write_date_time(5, 1, '2023-12-31T00:00:00', $date);
$data->write_formula(6, 1, '=B2*2+B3');
$data->write_formula(7, 1, '=SUM(B2:B4)');
$data->write_formula(8, 1, q{='Other sheet'!A2+1});
$data->write_formula(9, 1, '=IF(B3>40,"big","small")');
$data->merge_range(10, 0, 11, 2, 'Merged title', $title);
$data->write_string(12, 0, "two\nlines");
$data->write_blank(13, 2, $money);
$data->write_comment(2, 1, 'A note on the estimate');
$data->write_url(14, 0, 'http://www.census.gov/', 'Census');
$data->set_column(0, 0, 30);
$data->set_row(1, 25);
$data->freeze_panes(1, 0);

for my $i (0 .. 299) {
    $other->write_number($i, 0, $i * 3);
    $other->write_string($i, 1, "line $i");
}

$book->close() or die "cannot close $path: $!\n";
exit 0;
