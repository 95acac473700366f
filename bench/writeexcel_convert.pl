#!/usr/bin/perl
# Converts a CSV file into an .xls workbook with Spreadsheet::WriteExcel
# (libspreadsheet-writeexcel-perl), for comparison with vexa2-cli grid2xls: the same typing
# (decimals without a leading zero as numbers, everything else as text), one Tahoma 8.25-point
# format for every cell, the grid's row heights and column widths. The CSV is read with a small
# RFC 4180 reader of its own (quoted fields, doubled quotes, line breaks inside quotes).
# usage: writeexcel_convert.pl INPUT.csv OUTPUT.xls     Exit: 0 written, 77 the module is missing.
use strict;
use warnings;
use Encode qw(decode);

if (!eval { require Spreadsheet::WriteExcel; 1 }) {
    print "libspreadsheet-writeexcel-perl is not installed\n";
    exit 77;
}

my ($source, $target) = @ARGV;
die "usage: writeexcel_convert.pl INPUT.csv OUTPUT.xls\n" unless defined $target;
open(my $in, '<:raw', $source) or die "cannot read $source: $!\n";
my $text = do { local $/; <$in> };
close $in;
# The bytes are parsed as they are (matching on a decoded string would make each match count
# characters from the start); each field is decoded when it is written.
$text =~ s/^\xEF\xBB\xBF//;

my $book = Spreadsheet::WriteExcel->new($target) or die "cannot write $target: $!\n";
my $sheet = $book->add_worksheet('Sheet1');
my $format = $book->add_format(font => 'Tahoma', size => 8.25);

my ($row, $col, $width) = (0, 0, 0);
my $write = sub {
    my ($field) = @_;
    $field = decode('UTF-8', $field) if $field =~ /[\x80-\xFF]/;
    if ($field =~ /\A-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?\z/) {
        $sheet->write_number($row, $col, $field, $format);
    } elsif ($field eq '') {
        $sheet->write_blank($row, $col, $format);
    } else {
        $sheet->write_string($row, $col, $field, $format);
    }
    $col++;
};
my $end_row = sub {
    $sheet->set_row($row, 16.5);
    $width = $col if $col > $width;
    ($row, $col) = ($row + 1, 0);
};
# Fields are matched where the last one ended (\G with /gc), so the text is read once.
my $length = length $text;
while ((pos($text) // 0) < $length) {
    my $field;
    if ($text =~ /\G"((?:[^"]|"")*)"/gc) {
        ($field = $1) =~ s/""/"/g;
    } else {
        $text =~ /\G([^,\r\n]*)/gc;
        $field = $1;
    }
    $write->($field);
    if ($text =~ /\G,/gc) {
        $write->('') if (pos($text) == $length || $text =~ /\G(?=\r?\n)/gc);
        next;
    }
    $text =~ /\G\r?\n/gc;
    $end_row->();
}
$sheet->set_column(0, $width - 1, 2267 / 256) if $width > 0;
$book->close() or die "cannot write $target: $!\n";
exit 0;
