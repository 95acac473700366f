#!/usr/bin/env bash
# Times vexa2-cli grid2xls on the three CSV files of make_export_csvs.py, next to the same files
# converted by python3-xlwt and Spreadsheet::WriteExcel, with /usr/bin/time: the median wall time
# and peak memory of RUNS runs each. A converter that is not installed is left out.
# usage: bench/grid2xls_bench.sh [VEXA2_CLI] [RUNS]     (default build/cli/vexa2-cli, 5 runs)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="${1:-build/cli/vexa2-cli}"
runs="${2:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_export_csvs.py" "$work"

# The median of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# time_runs NAME FILE COMMAND...: RUNS runs of COMMAND, then one line of medians.
time_runs() {
  local name="$1" file="$2"
  shift 2
  : >"$work/times"
  for _ in $(seq "$runs"); do
    rm -f "$work/out.xls"
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || return 0
    cat "$work/time" >>"$work/times"
  done
  local wall peak
  wall=$(cut -d' ' -f1 "$work/times" | median)
  peak=$(cut -d' ' -f2 "$work/times" | median)
  awk -v n="$name" -v f="$file" -v w="$wall" -v p="$peak" \
    'BEGIN { printf "%-12s %-20s %8.3f s %8.1f MiB\n", n, f, w, p / 1024 }'
}

printf '%-12s %-20s %10s %12s\n' writer file "wall" "peak"
for file in census_shaped unique_texts large_numeric; do
  csv="$work/$file.csv"
  time_runs vexa2-cli "$file" "$cli" grid2xls "$csv" "$work/out.xls"
  if /usr/bin/python3 -c 'import xlwt' 2>/dev/null; then
    time_runs xlwt "$file" /usr/bin/python3 "$here/xlwt_convert.py" "$csv" "$work/out.xls"
  fi
  if perl -MSpreadsheet::WriteExcel -e 1 2>/dev/null; then
    time_runs writeexcel "$file" perl "$here/writeexcel_convert.pl" "$csv" "$work/out.xls"
  fi
done
