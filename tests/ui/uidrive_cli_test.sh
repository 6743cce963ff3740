#!/usr/bin/env bash
# uidrive.exe from a shell script, as the run scripts use it: start the fixture, drive it by title
# and control id, check texts, list items, message box, wizard, screenshot and exit code.
# Usage: uidrive_cli_test.sh BUILD_DIR   (inside scripts/with-wine)
set -euo pipefail
bin=$1/tests/ui
uidrive=$1/tools/uidriver/uidrive.exe
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
out=$(mktemp -d)
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT

title="Driver Fixture CLI $$"
ud() { "$wine" "$uidrive" "$@" --title "$title" --timeout 10000; }
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() { # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

"$wine" "$bin/ui_fixture.exe" "$title" &
app=$!

ud wait
expect "title" "$title" "$(ud text | tr -d '\r')"
ud wait-enabled no --id 1002
ud set-text Ada --id 1001
ud wait-enabled --id 1002
ud click --id 1002
ud wait-text "Hello, Ada" --id 1003
expect "greeting" "Hello, Ada" "$(ud text --id 1003 | tr -d '\r')"

ud click --id 1010
ud wait-text done --id 1011
expect "items" "item 1,item 2,item 3,item 4,item 5" "$(ud items --id 1005 | tr -d '\r' | paste -sd,)"
ud select "item 4" --id 1005
expect "list choice" "list: item 4" "$(ud text --id 1007 | tr -d '\r')"
ud select-index 2 --id 1006
expect "combo choice" "combo: blue" "$(ud text --id 1007 | tr -d '\r')"

ud click --id 1008
pid=$(ud list | tr -d '\r' | awk -F'\t' '{print $2; exit}')
expect "message box" "Proceed with the test?" "$("$wine" "$uidrive" msgbox-text --pid "$pid" | tr -d '\r')"
"$wine" "$uidrive" msgbox-press No --pid "$pid"
ud wait-text no --id 1009

ud click --id 1012
"$wine" "$uidrive" wizard next --pid "$pid" --class '#32770'
"$wine" "$uidrive" wizard finish --pid "$pid" --class '#32770'
ud wait-text "wizard 1" --id 1013

# Wrong use is reported, not hung: a missing control times out with exit 1, bad usage exits 2.
set +e
"$wine" "$uidrive" text --title "$title" --id 4242 --timeout 300 2>/dev/null; rc=$?
expect "missing control exit" 1 "$rc"
"$wine" "$uidrive" frobnicate --title x 2>/dev/null; rc=$?
expect "bad action exit" 2 "$rc"
"$wine" "$uidrive" click 2>/dev/null; rc=$?
expect "no selector exit" 2 "$rc"
set -e

size=$(ud screenshot "$(echo "Z:$out/shot.png" | tr / '\\')" | tr -d '\r')
[ -s "$out/shot.png" ] || fail "no screenshot written"
if command -v identify >/dev/null; then
  expect "screenshot size" "$size" "$(identify -format '%wx%h' "$out/shot.png")"
  colours=$(identify -format '%k' "$out/shot.png")
  [ "$colours" -ge 3 ] || fail "screenshot has $colours colours"
fi

ud key ENTER --id 1001
rc=0
wait "$app" || rc=$?
app=
expect "exit code" 7 "$rc"
echo "uidrive CLI: all checks passed"
