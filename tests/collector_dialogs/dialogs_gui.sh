#!/usr/bin/env bash
# Runs the dialogs' GUI test from a clean profile, then reads what the dialogs stored from
# outside the program with "wine64 reg query", and checks the screenshots.
# Usage: dialogs_gui.sh BUILD_DIR   (inside scripts/with-wine)
set -euo pipefail
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
# The test program runs through the Windows test wrapper: a crash fails the run even when Wine
# ends the crashed program with status 0.
wine_run=$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run
dir=$1/tests/collector_dialogs
key='HKCU\Software\Qel\collector_dialogs_app'
fail() { echo "FAIL: $*" >&2; exit 1; }

"$wine" reg delete "$key" /f >/dev/null 2>&1 || true
rm -f "$dir"/*.png
"$wine_run" "$dir/collector_dialogs_gui_test.exe" --gtest_brief=1

query() { "$wine" reg query "$key\\$1" /v "$2" 2>&1 | tr -d '\r'; }
expect() {
  local out; out=$(query "$1" "$2") || fail "reg query $1 $2: $out"
  echo "$out" | grep -Eq "^ +$2 +REG_SZ +$3\$" || fail "$1/$2 is not '$3': $out"
}
expect Customer Company 'Acme Rockets'
expect Customer Industry 'Pharmaceutical'
expect Qel Reason 'Slow month-end close'
expect Logon User 'QEL'
expect Logon AppServer 'sap01'
expect Remote Saposcol 'SAPOSCOL_DBHOST'
pw=$(query Logon Password) || fail "no stored password: $pw"
echo "$pw" | grep -Eq '^ +Password +REG_SZ +' || fail "no stored password: $pw"
echo "$pw" | grep -q secret && fail "the password is stored in clear: $pw"

for shot in wizard_customer wizard_qel logon saposcol dbhost progress; do
  f=$dir/$shot.png
  [ -s "$f" ] || fail "no screenshot $f"
  if command -v identify >/dev/null; then
    [ "$(identify -format '%k' "$f")" -ge 3 ] || fail "screenshot $shot is blank"
  fi
done
echo "collector dialogs: all checks passed"
