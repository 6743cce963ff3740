#!/usr/bin/env bash
# The Reredav end to end: makes small session directories, starts a real SMTP server on
# 127.0.0.1:25 (the program mails to port 25 only), runs the UI-driven test against reredav.exe,
# then checks from outside what the run left: the archive's entries, the rewritten control files,
# the run log, the mail as the server received it, and the screenshots.
# The run has a network of its own (scripts/with-private-net), where port 25 is always free, with
# its own Wine session in it; a machine that cannot give it one fails the test, saying why.
# Usage: reredav_e2e.sh BUILD_DIR
set -uo pipefail
build=$1
src=${QEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
if [ -z "${QEL_E2E_OWN_NETWORK:-}" ]; then
  QEL_E2E_OWN_NETWORK=1 exec "$src/scripts/with-private-net" "$src/scripts/with-wine" "$0" "$@"
fi
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
# The test program runs through the Windows test wrapper: a crash fails the run even when Wine
# ends the crashed program with status 0.
wine_run=$src/scripts/wine-run
py=/usr/bin/python3
dir=$build/tests/reredav_app
work=$dir/e2e-work
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/shots" "$work/mail" || fail "cannot make $work"
for s in FULL NOMAIL STOP LATE BIGZIP PROOF QUIT SEND REFUSED; do
  "$py" "$src/tests/reduction/gen_session.py" "$work/$s" --records 1500 --users 12 --seed 27 >/dev/null ||
    fail "cannot make session $s"
done
# The first instance began two days before the capture: left out.
"$py" "$src/tests/reduction/gen_session.py" "$work/PERIOD" --records 1500 --users 12 --seed 27 --first-back 2 \
  >/dev/null || fail "cannot make session PERIOD"
# Two hosts and a database host of its own for the machine page.
"$py" "$src/tests/reduction/gen_session.py" "$work/MACHINES" --records 1500 --users 12 --seed 27 --dedicated \
  >/dev/null || fail "cannot make session MACHINES"

# A file large enough that packing it takes a while: Stop lands in the middle of it.
head -c 48000000 /dev/urandom >"$work/BIGZIP/big.dat" || fail "cannot make big.dat"

# The Wine session is the run's own (a fresh prefix): its profile starts empty.
key='HKCU\Software\Qel\reredav'
smtp_pid=
stop_smtp() { [ -n "$smtp_pid" ] && { touch "$work/mail/port.stop"; wait "$smtp_pid" 2>/dev/null; }; }
trap stop_smtp EXIT

# The server outlives the longest run this test may take (its time-out is 420 s).
"$py" "$src/tests/mail/smtp_server.py" "$work/mail/port" "$work/mail" --lifetime 480 &
smtp_pid=$!
for _ in $(seq 200); do [ -s "$work/mail/port" ] && break; sleep 0.05; done
[ -s "$work/mail/port" ] || fail "the SMTP server did not start"
port=$(cat "$work/mail/port")
[ "$port" = 25 ] || fail "port 25 is taken even in the run's own network (the SMTP server got $port)"

QEL_E2E_WORK=$(winpath "$work") QEL_E2E_REREDAV=$(winpath "$build/reredav/app/reredav.exe") \
  "$wine_run" "$dir/reredav_e2e_test.exe" --gtest_brief=1 || fail "the UI-driven run failed"

query() { "$wine" reg query "$key\\$1" /v "$2" 2>&1 | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
# The server proved good last (the test's own on 127.0.0.6) is remembered, the sender never; the
# last session chosen is kept; an empty program path is filled from the working directory with
# one trailing backslash.
[ "$(query SMTP Server)" = 127.0.0.6 ] || fail "SMTP/Server is '$(query SMTP Server)'"
[ -z "$("$wine" reg query "$key\\SMTP" 2>&1 | tr -d '\r' | grep -i '@')" ] || fail "a sender address went into the profile"
case "$(query Reduction Path)" in
  "$(winpath "$work")\\"*\\) ;;
  *) fail "Reduction/Path is '$(query Reduction Path)'" ;;
esac
[ "$(query Program Path)" = "$(winpath "$work")\\" ] || fail "Program/Path is '$(query Program Path)'"

"$py" "$src/tests/reredav_app/check_run.py" "$work" || fail "what the run left"

# Each screenshot was judged against its window's controls when it was taken (reredav_e2e_test.cpp);
# here only that every one was written.
for shot in main directory wizard_customer wizard_refused wizard_qel wizard_sap wizard_machine \
            wizard_machine_dragged main_complete mail_question email smtp_failure advice stop_first main_stopped \
            main_lines splash; do
  [ -s "$work/shots/$shot.png" ] || fail "no screenshot $work/shots/$shot.png"
done
echo "reredav end to end: passed"
