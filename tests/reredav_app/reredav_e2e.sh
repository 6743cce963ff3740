#!/usr/bin/env bash
# The Reredav end to end (inside scripts/with-wine): makes small session directories, starts a
# real SMTP server on 127.0.0.1:25 (the program mails to port 25 only), runs the UI-driven test
# against reredav.exe, then checks from outside what the run left: the archive's entries, the
# rewritten control file, the run log, the mail as the server received it, and the screenshots.
# Usage: reredav_e2e.sh BUILD_DIR
set -uo pipefail
build=$1
src=${QEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
py=/usr/bin/python3
dir=$build/tests/reredav_app
work=$dir/e2e-work
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work/shots" "$work/mail" || fail "cannot make $work"
for s in FULL NOMAIL STOP LATE BIGZIP PROOF QUIT SEND; do
  "$py" "$src/tests/reduction/gen_session.py" "$work/$s" --records 1500 --users 12 --seed 27 >/dev/null ||
    fail "cannot make session $s"
done

# A file large enough that packing it takes a while: Stop lands in the middle of it.
head -c 48000000 /dev/urandom >"$work/BIGZIP/big.dat" || fail "cannot make big.dat"

# The run fills the program's profile in the prefix that the other tests share: put it back.
key='HKCU\Software\Qel\reredav'
program_before=$("$wine" reg query "$key\\Program" /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *REG_SZ *//p')
smtp_pid=
restore() {
  [ -n "$smtp_pid" ] && { touch "$work/mail/port.stop"; wait "$smtp_pid" 2>/dev/null; }
  for section in SMTP Reduction; do "$wine" reg delete "$key\\$section" /f >/dev/null 2>&1; done
  if [ -n "$program_before" ]; then
    "$wine" reg add "$key\\Program" /v Path /d "$program_before" /f >/dev/null 2>&1
  else
    "$wine" reg delete "$key\\Program" /v Path /f >/dev/null 2>&1
  fi
}
trap restore EXIT
"$wine" reg delete "$key\\SMTP" /f >/dev/null 2>&1

"$py" "$src/tests/mail/smtp_server.py" "$work/mail/port" "$work/mail" --lifetime 280 &
smtp_pid=$!
for _ in $(seq 200); do [ -s "$work/mail/port" ] && break; sleep 0.05; done
[ -s "$work/mail/port" ] || fail "the SMTP server did not start"
port=$(cat "$work/mail/port")
[ "$port" = 25 ] || { echo "SKIP: port 25 is taken (the SMTP server got $port)"; exit 77; }

QEL_E2E_WORK=$(winpath "$work") QEL_E2E_REREDAV=$(winpath "$build/reredav/app/reredav.exe") \
  "$wine" "$dir/reredav_e2e_test.exe" --gtest_brief=1 || fail "the UI-driven run failed"

query() { "$wine" reg query "$key\\$1" /v "$2" 2>&1 | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"; }
# The server proved good last (the test's own on 127.0.0.5) is remembered, the sender never; the
# last session chosen is kept; an empty program path is filled from the working directory with
# one trailing backslash.
[ "$(query SMTP Server)" = 127.0.0.5 ] || fail "SMTP/Server is '$(query SMTP Server)'"
[ -z "$("$wine" reg query "$key\\SMTP" 2>&1 | tr -d '\r' | grep -i '@')" ] || fail "a sender address went into the profile"
case "$(query Reduction Path)" in
  "$(winpath "$work")\\"*\\) ;;
  *) fail "Reduction/Path is '$(query Reduction Path)'" ;;
esac
if [ -z "$program_before" ]; then
  [ "$(query Program Path)" = "$(winpath "$work")\\" ] || fail "Program/Path is '$(query Program Path)'"
fi

"$py" "$src/tests/reredav_app/check_run.py" "$work" || fail "what the run left"

for shot in main directory wizard_customer wizard_refused wizard_qel wizard_sap wizard_machine main_complete mail_question \
            email smtp_failure advice stop_first main_stopped main_lines splash; do
  f=$work/shots/$shot.png
  [ -s "$f" ] || fail "no screenshot $f"
  if [ -x /usr/bin/identify ]; then
    [ "$(/usr/bin/identify -format '%k' "$f")" -ge 3 ] || fail "screenshot $shot is blank"
  fi
done
echo "reredav end to end: passed"
