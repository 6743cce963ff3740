#!/usr/bin/env bash
# End-to-end run of the sample program: the driver's test, then what it left behind seen from
# outside the program: the profile value through "wine64 reg query" (the wineserver still runs,
# so the value is there before it reaches the prefix files) and the screenshot through ImageMagick.
# Usage: sample_e2e.sh BUILD_DIR   (inside scripts/with-wine)
set -euo pipefail
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
# The test program runs through the Windows test wrapper: a crash fails the run even when Wine
# ends the crashed program with status 0.
wine_run=$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run
dir=$1/tests/ui
fail() { echo "FAIL: $*" >&2; exit 1; }

"$wine_run" "$dir/ui_sample_e2e_test.exe" --gtest_brief=1

out=$("$wine" reg query 'HKCU\Software\Qel\qelsample\Settings' /v Name 2>&1 | tr -d '\r') || fail "reg query: $out"
echo "$out"
echo "$out" | grep -Eq '^ +Name +REG_SZ +Ada Lovelace$' || fail "profile value not found"

shot=$dir/sample_e2e.bmp
[ -s "$shot" ] || fail "no screenshot $shot"
if command -v identify >/dev/null; then
  colours=$(identify -format '%k' "$shot")
  echo "screenshot: $(identify -format '%wx%h' "$shot"), $colours colours"
  [ "$colours" -ge 3 ] || fail "screenshot is blank"
fi
echo "sample end to end: all checks passed"
