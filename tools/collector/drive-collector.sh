#!/usr/bin/env bash
# Runs collector.exe inside a Wine environment (scripts/with-wine) and, with --scripted, drives it
# through its windows with uidrive.exe as a user would: the information wizard, the logon, the
# connection test (the database is on a server of its own: its collector destination), the data
# folder, a short capture on the program's test clock, Stop (confirmed) and the reduction: accepted
# with --reduce (the Collector then starts reredav.exe from the directory registered for it, and
# ends), else declined. Without --scripted the user drives it. With --reredav-dir DIR, DIR is
# registered as where the Reredav lies (as its own first run does), so the Collector's offer can
# start it. Either way the session directory the program registered is written to
# WORK/session.txt when it ends.
#   drive-collector.sh [--scripted] [--reduce] [--reredav-dir DIR] WIN64_BUILD_DIR WORK_DIR
#   (QEL_RFC_ROUTES set)
set -uo pipefail
scripted=0
reduce=0
reredav_dir=
while (($#)); do
  case "$1" in
    --scripted) scripted=1 ;;
    --reduce) reduce=1 ;;
    --reredav-dir) reredav_dir=${2:?}; shift ;;
    *) break ;;
  esac
  shift
done
build=$1
work=$2
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
collector=$build/collector/app/collector.exe
uidrive=$build/tools/uidriver/uidrive.exe
key='HKCU\Software\Qel\collector'
timeout=20000

say() { echo "main job: $*"; }
fail() { echo "main job: FAILED: $*" >&2; exit 1; }
out_file=$work/uidrive.out
. "$(cd "$(dirname "$0")" && pwd)/uidrive.sh"

session_path() {
  timeout -k 5 60 "$wine" reg query "$key\\Session" /v Path 2>/dev/null | tr -d '\r' | sed -n 's/^ *Path *REG_SZ *//p'
}

cd "$work" || fail "no work folder $work"
if [ -n "$reredav_dir" ]; then
  [ -f "$reredav_dir/reredav.exe" ] || fail "no reredav.exe in $reredav_dir"
  winreredav=Z:${reredav_dir//\//\\}\\
  timeout -k 5 60 "$wine" reg add 'HKCU\Software\Qel\reredav\Program' /v Path /d "$winreredav" /f >/dev/null 2>&1 \
    || fail "cannot register the Reredav's directory"
fi
"$wine" "$collector" </dev/null >"$work/collector.out" 2>&1 &
runner=$!

if ((scripted)); then
  pid=$(window_pid Collector) || fail "the Collector's window did not come up"
  M=(--pid "$pid" --timeout "$timeout")
  say "Collector is up (process $pid); Start"
  must click "${M[@]}" --title Collector --id 1001

  say "information wizard"
  W=("${M[@]}" --title "Information Wizard")
  for pair in 1009="Example Manufacturing Inc." 1013="100 Main Street" 1017="Springfield, IL 62701" \
              1019="USA" 1020="Jane Doe" 1022="+1 555 0100" 1023="jane.doe@example.com"; do
    must set-text "${W[@]}" --id "${pair%%=*}" "${pair#*=}"
  done
  must wizard "${W[@]}" next
  for pair in 1026="John Smith" 1029="Chicago, IL 60601" 1030="USA" 1031="+1 555 0199" \
              1032="john.smith@example.com" 1024="Capacity review"; do
    must set-text "${W[@]}" --id "${pair%%=*}" "${pair#*=}"
  done
  must wizard "${W[@]}" finish

  say "logon"
  L=("${M[@]}" --title "SAP Logon")
  for pair in 1004=qasapp 1007=00 1008=100 1010=QEL 1012=secret 1014=EN; do
    must set-text "${L[@]}" --id "${pair%%=*}" "${pair#*=}"
  done
  must click "${L[@]}" --id 1

  say "connection test"
  text=$(U msgbox-text "${M[@]}") || fail "no question after the connection test"
  [ "$text" = "Is the database on a dedicated server (no SAP instance)?" ] || fail "unexpected box: $text"
  must msgbox-press "${M[@]}" Yes
  say "collector destination $(U text "${M[@]}" --title "Saposcol Destination" --id 1016)"
  must click "${M[@]}" --title "Saposcol Destination" --id 1
  say "data folder $(U text "${M[@]}" --title "Data Directory" --id 1009)"
  must click "${M[@]}" --title "Data Directory" --id 1
  must wait-text "${M[@]}" --title Collector --id 1001 Stop

  say "capturing until both instances have read their statistics"
  deadline=$((SECONDS + 120))
  while :; do
    items=$(U items "${M[@]}" --title Collector --id 1002)
    if grep -q ': qasapp_QAS_00 : captured ' <<<"$items" && grep -q ': qasapp_QAS_01 : captured ' <<<"$items"; then
      break
    fi
    ((SECONDS < deadline)) || { echo "$items"; fail "no statistics read within 120 s"; }
    sleep 2
  done
  grep -E ': captured |capturing cpu' <<<"$items" | tail -n 4 | sed 's/^/  /'

  say "Stop"
  must click "${M[@]}" --title Collector --id 1001
  text=$(U msgbox-text "${M[@]}") || fail "no stop question"
  say "asked: ${text//$'\n'/ }"
  must msgbox-press "${M[@]}" Yes
  text=$(U msgbox-text "${M[@]}") || fail "no reduction question"
  session_path >"$work/session.txt"
  if ((reduce)); then
    say "asked: $text -> Yes"
    must msgbox-press "${M[@]}" Yes
    # The Collector ends once the Reredav is started; one that stays has logged why not.
    for _ in $(seq 1 150); do kill -0 "$runner" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$runner" 2>/dev/null; then
      U items "${M[@]}" --title Collector --id 1002 | tail -n 3 | sed 's/^/  /'
      fail "the Collector did not start the Reredav"
    fi
  else
    say "asked: $text -> No"
    must msgbox-press "${M[@]}" No
    must wait-text "${M[@]}" --title Collector --id 1001 Start
    must click "${M[@]}" --title Collector --id 2
  fi
else
  say "the Collector is on the display; log on to qasapp, system number 00, client 100, user QEL, password secret"
fi

wait "$runner"
session_path >"$work/session.txt.end"
[ -s "$work/session.txt.end" ] && mv "$work/session.txt.end" "$work/session.txt"
rm -f "$work/session.txt.end"
exit 0
