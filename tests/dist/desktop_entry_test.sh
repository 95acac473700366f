#!/usr/bin/env bash
# The window's desktop entry, checked by the freedesktop validator; SKIP (77) without it.
# usage: desktop_entry_test.sh FILE.desktop
set -euo pipefail
if ! command -v desktop-file-validate >/dev/null; then
  echo "SKIP: desktop-file-validate is not installed (desktop-file-utils)"
  exit 77
fi
# The validator exits 0 on hints too; any line it prints is a finding.
findings=$(desktop-file-validate "$1" 2>&1) || { echo "$findings"; exit 1; }
[[ -z "$findings" ]] || { echo "$findings"; exit 1; }
echo "valid: $1"
