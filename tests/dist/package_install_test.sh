#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack, unpacked into a temporary root with
# dpkg -x, and run from there: its control fields, its files, vexa2-cli --version, the offline
# batch of the samples from the installed data folder (with the items file start-up finds
# there), and the window starting offscreen.
# usage: package_install_test.sh CPACK CPackConfig.cmake WORK_DIR SAMPLES_DIR VERSION WINDOW
# (WINDOW: 1 when the window is built, else 0)
set -euo pipefail
cpack=$1 config=$2 work=$3 samples=$4 version=$5 window=$6

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$config" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; fail "cpack did not build the package"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb in $work/out: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# Control fields: dpkg-shlibdeps found the libraries the programs link.
[[ $(dpkg-deb -f "$deb" Package) == vexa2 ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
wanted=(libc6 libstdc++6 libcurl4)
[[ $window == 1 ]] && wanted+=(libqt6core6 libqt6gui6 libqt6widgets6)
for library in "${wanted[@]}"; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "Depends lacks $library (is dpkg-shlibdeps from dpkg-dev installed?)"
done
[[ $depends != *libasan* && $depends != *libubsan* ]] || fail "a sanitizer build was packaged"

# Every entry belongs to root, as dpkg installs it.
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
[[ $owners == root/root ]] || fail "owners in the archive: $owners"

root=$work/root
dpkg -x "$deb" "$root"
expected_files=(usr/bin/vexa2-cli usr/share/man/man1/vexa2-cli.1.gz
                usr/share/vexa2/items_acs_base.txt usr/share/vexa2/geo_irvinesd.txt
                usr/share/vexa2/expected/newfile.csv)
[[ $window == 1 ]] && expected_files+=(usr/bin/vexa2 usr/share/man/man1/vexa2.1.gz
                                       usr/share/applications/vexa2.desktop
                                       usr/share/icons/hicolor/scalable/apps/vexa2.svg)
for file in "${expected_files[@]}"; do
  [[ -s $root/$file ]] || fail "missing: /$file"
done
for page in "$root"/usr/share/man/man1/*.gz; do
  gzip -t "$page" || fail "not a gzip file: $page"
  [[ $(gzip -dc "$page" | head -c 4096) == *".TH "* ]] || fail "not a manual page: $page"
done
[[ -z $(find "$root/usr/bin" -type f ! -perm -u+x) ]] || fail "a data file in /usr/bin"
ls "$root/usr/share/vexa2/cache"/*.json >/dev/null || fail "no stored answers"

# The programs run from the unpacked root.
[[ $("$root/usr/bin/vexa2-cli" --version) == "vexa2-cli $version" ]] || fail "--version"

run=$work/run
mkdir -p "$run"
output=$(cd "$run" && XDG_CACHE_HOME="$work/xdg" "$root/usr/bin/vexa2-cli" run \
  --geo-list "$root/usr/share/vexa2/geo_irvinesd.txt" --cache "$root/usr/share/vexa2/cache" \
  --offline 2>"$work/run.err") || {
  cat "$work/run.err"; fail "the offline batch ended in an error"; }
[[ $output == "done" ]] || fail "the offline batch printed: $output"
cmp "$run/newfile.csv" "$samples/expected/newfile.csv" || fail "newfile.csv is not the expected one"
[[ ! -s $work/run.err ]] || { cat "$work/run.err"; fail "the offline batch wrote to stderr"; }

if [[ $window == 1 ]]; then
  # Started in an empty folder, the window creates newfile.csv there once shown and keeps running.
  desk=$work/window
  mkdir -p "$desk" "$work/xdg-runtime"
  chmod 700 "$work/xdg-runtime"
  (cd "$desk" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/xdg-runtime" \
    XDG_CACHE_HOME="$work/xdg" exec "$root/usr/bin/vexa2" >"$work/window.log" 2>&1) &
  pid=$!
  for _ in $(seq 300); do
    [[ -e $desk/newfile.csv ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  started=0
  [[ -e $desk/newfile.csv ]] && kill -0 "$pid" 2>/dev/null && started=1
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ $started == 1 ]] || { cat "$work/window.log"; fail "the window did not start"; }
fi
echo "the package installs and runs"
