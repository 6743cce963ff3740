#!/usr/bin/env bash
# One instance goes down in the middle of a capture: collector.exe under Wine, driven through its
# windows on the test clock (one minute a second) against the simulator with three instances on two
# hosts and a dedicated database. Once the instance qasapp_QAS_01 has written its first buffer
# sample, the simulator resets every call to it (fault table "refuse"), or, with QEL_DOWN_FAULT=hang,
# keeps every call to it without an answer (a hung work process). The others' sample files must go
# on growing (its host's CPU samples too, through its other instance), the window must go on
# answering, Stop must end within seconds and write all seven control files. Each run has a Wine
# session of its own: a server that dies takes only its session.
#   collector_instance_down.sh BUILD_DIR [RUNS]   (QEL_DOWN_HOLD: seconds captured after the fault;
#   QEL_DOWN_SERVER: the instance that goes down, qasapp_QAS_00 being the one the Collector logs on to)
set -uo pipefail
build=$1
runs=${2:-1}
src=${QEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
if [ -z "${QEL_DOWN_IN_SESSION:-}" ]; then
  failed=0
  for ((run = 1; run <= runs; ++run)); do
    QEL_DOWN_IN_SESSION=$run "${QEL_WITH_WINE:-$src/scripts/with-wine}" "$0" "$build" || ((++failed))
  done
  echo "instance down: $((runs - failed)) of $runs runs passed"
  ((failed == 0))
  exit
fi

wine=${QEL_WINE64:-/usr/lib/wine/wine64}
collector=${QEL_COLLECTOR_EXE:-$build/collector/app/collector.exe}
uidrive=$build/tools/uidriver/uidrive.exe
work=$build/tests/faults/instance-down-work/${QEL_DOWN_TAG:-}$QEL_DOWN_IN_SESSION
hold=${QEL_DOWN_HOLD:-8}
down=${QEL_DOWN_SERVER:-qasapp_QAS_01}
fault=${QEL_DOWN_FAULT:-refuse}
say() { echo "run $QEL_DOWN_IN_SESSION: $*"; }
# This session's Wine server: one that aborts leaves every program of the session hung (a program
# started afterwards starts a server of its own, so the first one's process is what tells).
server_pid=
find_server() {
  local p
  for p in /proc/[0-9]*; do
    [[ "$(readlink "$p/exe" 2>/dev/null)" == *wineserver* ]] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && { server_pid=${p#/proc/}; return; }
  done
}
fail() {
  local server="the Wine server runs"
  [ -n "$server_pid" ] && ! kill -0 "$server_pid" 2>/dev/null && server="the Wine server (process $server_pid) is gone"
  echo "run $QEL_DOWN_IN_SESSION: FAIL: $* ($server)" >&2
  exit 1
}
out_file=$work/uidrive.out
. "$src/tools/collector/uidrive.sh"
. "$src/tools/collector/sapsim.sh"

sim=$(sapsim_binary "$src") || fail "no native sapsim binary (build the native tree first or set QEL_SAPSIM)"
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
runner=
finish() {
  [ -n "$runner" ] && kill "$runner" 2>/dev/null
  sapsim_stop
}
trap finish EXIT
sapsim_start "$sim" "$src/tests/faults/instance_down_landscape.txt" "$work/sapsim.ready" 300 \
  || fail "sapsim did not start"

cd "$work" || exit 1
QEL_RFC_ROUTES=$SAPSIM_ROUTES QEL_COLLECTOR_MINUTE_MS=1000 "$wine" "$collector" </dev/null >"$work/collector.out" 2>&1 &
runner=$!
pid=$(window_pid Collector) || fail "the Collector's window did not come up"
find_server
echo "run $QEL_DOWN_IN_SESSION: Wine server process ${server_pid:-not found}"
M=(--pid "$pid" --timeout 20000)
must click "${M[@]}" --title Collector --id 1001
W=("${M[@]}" --title "Information Wizard")
for pair in 1009="Acme Rockets" 1013="1 Launch Road" 1017="Mojave, CA 93501" 1019="USA" 1020="Wile E. Coyote" \
            1022="+1 555 0100" 1023="wile@acme.example"; do
  must set-text "${W[@]}" --id "${pair%%=*}" "${pair#*=}"
done
must wizard "${W[@]}" next
for pair in 1026="Road Runner" 1029="Tucson, AZ 85701" 1030="USA" 1031="+1 555 0199" 1032="beep@qel.example" \
            1024="Month-end sizing"; do
  must set-text "${W[@]}" --id "${pair%%=*}" "${pair#*=}"
done
must wizard "${W[@]}" finish
L=("${M[@]}" --title "SAP Logon")
for pair in 1004=qasapp 1007=00 1008=100 1010=QEL 1012=secret 1014=EN; do
  must set-text "${L[@]}" --id "${pair%%=*}" "${pair#*=}"
done
must click "${L[@]}" --id 1
text=$(U msgbox-text "${M[@]}") || fail "no question after the connection test"
must msgbox-press "${M[@]}" Yes
must click "${M[@]}" --title "Saposcol Destination" --id 1
must set-text "${M[@]}" --title "Data Directory" --id 1009 "Z:${work//\//\\}\\DATA\\"
must click "${M[@]}" --title "Data Directory" --id 1
must wait-text "${M[@]}" --title Collector --id 1001 Stop

session=
deadline=$((SECONDS + 60))
until [ -n "$session" ] && [ -s "$session/$down.st2" ]; do
  ((SECONDS < deadline)) || fail "no buffer sample of $down within 60 s"
  sleep 0.2
  session=$(ls -d "$work"/DATA/*/ 2>/dev/null | head -n 1)
done
[ "$(sapsim_control "fault $down * $fault")" = OK ] || fail "the simulator took no fault"
say "$down: $fault from now on"

# The healthy instances' buffer samples and every host's CPU samples go on growing. The database
# host is sampled through the instance the Collector logs on to until a call of it has failed:
# when that one hangs, the call waits out the RFC time-out first.
growing=(qasapp.cpu qasapp2.cpu)
for f in qasapp_QAS_00 qasapp_QAS_01 qasapp2_QAS_02; do [ "$f" = "$down" ] || growing+=("$f.st2"); done
[ "$down" = qasapp_QAS_00 ] || growing+=(SAPOSCOL_qasdb.cpu)
sizes() { local f; for f in "${growing[@]}"; do stat -c %s "$session/$f" 2>/dev/null || echo 0; done; }
grew_within() { # seconds: every file grew in that time
  local before after i
  mapfile -t before < <(sizes)
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    sleep 1
    mapfile -t after < <(sizes)
    local all=1
    for i in "${!growing[@]}"; do ((after[i] > before[i])) || all=0; done
    ((all)) && return 0
  done
  for i in "${!growing[@]}"; do ((after[i] > before[i])) || echo "${growing[$i]} stayed at ${after[$i]} bytes"; done
  return 1
}
end=$((SECONDS + hold))
while ((SECONDS < end)); do
  why=$(grew_within 12) || fail "the capture froze after $down went down: $why"
done
[ "$(U text "${M[@]}" --title Collector --id 1001)" = Stop ] || fail "the window does not answer"

start=$SECONDS
must click "${M[@]}" --title Collector --id 1001
# The stop question, then (statistics were read) the offer of the reduction, declined.
while :; do
  ((SECONDS - start < 30)) || fail "Stop did not end within 30 s"
  text=$(U msgbox-text --pid "$pid" --timeout 2000) || {
    [ "$(U text "${M[@]}" --title Collector --id 1001)" = Start ] && break
    continue
  }
  case "$text" in
    *"data reduction"*) must msgbox-press "${M[@]}" No; break ;;
    *) must msgbox-press "${M[@]}" Yes ;;
  esac
done
must wait-text "${M[@]}" --title Collector --id 1001 Start
say "Stop took $((SECONDS - start)) s"
must click "${M[@]}" --title Collector --id 2
for _ in $(seq 1 100); do kill -0 "$runner" 2>/dev/null || break; sleep 0.2; done
kill -0 "$runner" 2>/dev/null && fail "the Collector did not end"
runner=
for f in timezone.ctl customer.col qel.col system.col database.col host.col instance.col; do
  [ -s "$session/$f" ] || fail "no control file $f: $(ls "$session")"
done
tr -d '\r' <"$session/$down.log" | grep -q . || fail "$down logged nothing"
say "passed"
