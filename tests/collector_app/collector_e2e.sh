#!/usr/bin/env bash
# The Collector end to end (inside scripts/with-wine): starts the simulated SAP system, runs the
# UI-driven test against collector.exe with the test clock, then checks from outside what the
# program left: the profile read back with "wine64 reg query" (password scrambled), the
# session directory read by check_session.py, the log and the screenshots.
# Usage: collector_e2e.sh BUILD_DIR
set -uo pipefail
build=$1
src=${QEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
# The test program runs through the Windows test wrapper: a crash fails the run even when Wine
# ends the crashed program with status 0.
wine_run=$src/scripts/wine-run
dir=$build/tests/collector_app
work=$dir/e2e-work
key='HKCU\Software\Qel\collector'
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$src/tools/collector/sapsim.sh"
sim=$(sapsim_binary "$src") || fail "no native sapsim binary (build the native tree first or set QEL_SAPSIM)"
rm -rf "$work" && mkdir -p "$work/shots" "$work/DATA2" "$work/DATA3" "$work/no-reredav" || fail "cannot make $work"

# The run registers a Reredav and leaves the Collector's profile in the prefix that the other
# tests share: put both back as they were.
reredav_key='HKCU\Software\Qel\reredav\Program'
reredav_before=$("$wine" reg query "$reredav_key" /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *REG_SZ *//p')
restore() {
  sapsim_stop
  "$wine" reg delete "$key" /f >/dev/null 2>&1
  if [ -n "$reredav_before" ]; then
    "$wine" reg add "$reredav_key" /v Path /d "$reredav_before" /f >/dev/null 2>&1
  else
    "$wine" reg delete "$reredav_key" /v Path /f >/dev/null 2>&1
  fi
}
trap restore EXIT
sapsim_start "$sim" "$src/tools/collector/landscape.txt" "$work/sapsim.ready" 300 || fail "sapsim did not start"

"$wine" reg delete "$key" /f >/dev/null 2>&1 || true
QEL_RFC_ROUTES=$SAPSIM_ROUTES QEL_COLLECTOR_MINUTE_MS=1500 QEL_E2E_SIMCONTROL=$SAPSIM_CONTROL \
QEL_E2E_WORK=$(winpath "$work") QEL_E2E_COLLECTOR=$(winpath "$build/collector/app/collector.exe") \
QEL_E2E_REREDAV_DIR=$(winpath "$dir/reredav-stub") \
  "$wine_run" "$dir/collector_e2e_test.exe" --gtest_brief=1 || fail "the UI-driven run failed"

# What reg answers for a section of the profile or one value of it (the status is reg's).
answer() {
  if [ $# -gt 1 ]; then "$wine" reg query "$key\\$1" /v "$2" 2>&1 | tr -d '\r'
  else "$wine" reg query "$key\\$1" 2>&1 | tr -d '\r'; fi
}
query() { answer "$1" "$2" | sed -n "s/^ *$2 *REG_SZ *//p"; }
expect() {
  local raw status got
  raw=$(answer "$1" "$2"); status=$?
  got=$(printf '%s\n' "$raw" | sed -n "s/^ *$2 *REG_SZ *//p")
  # reg's own answer and the section as it is now tell a value that is missing from a read that failed.
  [ "$got" = "$3" ] || fail "profile $1/$2 is '$got', expected '$3' (reg query, status $status: '$raw'; the section now: '$(answer "$1")')"
}
expect Customer Company 'Acme Rockets'
expect Customer Industry 'Aerospace'
expect Qel Reason 'Month-end sizing'
expect Logon AppServer 'qasapp'
expect Logon User 'QEL'
expect Logon Client '100'
expect Remote Saposcol 'SAPOSCOL_qasdb'
expect Data Path "$(winpath "$work")\\DATA3\\"
pw=$(query Logon Password)
[ -n "$pw" ] || fail "no password stored"
[ "$pw" != secret ] || fail "the password is stored in clear"

session=$(query Session Path)
[ -n "$session" ] || fail "no session registered"
session_unix=${session#Z:}
session_unix=${session_unix//\\//}
[ -d "$session_unix" ] || fail "the registered session $session_unix does not exist"
# Every capture of the run left a whole session (the aborted one left none).
sessions=("$work"/DATA/*/ "$work"/DATA2/*/ "$work"/DATA3/*/)
[ ${#sessions[@]} -eq 3 ] || fail "expected three session directories, found: ${sessions[*]}"
for s in "${sessions[@]}"; do
  /usr/bin/python3 "$src/tests/collector_app/check_session.py" "$s" || fail "session directory $s"
done

tr -d '\r' <"$work/connection.log" | grep -q ' : data capture stopped\.$' || fail "connection.log lacks the stop: $(cat "$work/connection.log")"

for shot in main wizard_customer wizard_qel logon logon_refused progress dedicated_question saposcol \
            dbhost data_directory main_capturing stop_question reduction_question; do
  f=$work/shots/$shot.png
  [ -s "$f" ] || fail "no screenshot $f"
  if [ -x /usr/bin/identify ]; then
    [ "$(/usr/bin/identify -format '%k' "$f")" -ge 3 ] || fail "screenshot $shot is blank"
  fi
done
echo "collector end to end: all checks passed (session $session_unix)"
