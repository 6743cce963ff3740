#!/usr/bin/env bash
# Runs after the Collector inside the same Wine environment (scripts/with-wine). With --scripted it
# drives the Reredav that the Collector started through its windows as a user would: Start, the
# directory dialog (the session the Collector just captured), the information wizard (the
# Collector's entries, the SAP page's network and users filled in, the machine page as the Collector
# found the hosts), the reduction and the archive,
# the mail offer accepted with the SMTP server on 127.0.0.1, Exit. Without --scripted it waits
# while the user works with a Reredav the Collector started.
#   drive-reredav.sh [--scripted] WIN64_BUILD_DIR WORK_DIR   (WORK_DIR/session.txt written)
set -uo pipefail
scripted=0
[ "${1:-}" = --scripted ] && { scripted=1; shift; }
build=$1
work=$2
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
uidrive=$build/tools/uidriver/uidrive.exe
main_title="QEL Lorvane Vistral Reredav for SAP R/3"
mailbox=lorvane.analysis@qel.com
timeout=20000
run_timeout=180000  # reduction and packing under Wine on a shared machine

say() { echo "main job: $*"; }
fail() { echo "main job: FAILED: $*" >&2; exit 1; }
out_file=$work/uidrive-reredav.out
. "$(cd "$(dirname "$0")/../collector" && pwd)/uidrive.sh"

reredav_pid() { U list | awk -F'\t' -v t="$main_title" '$3 == t { print $2; exit }'; }

# The program's next message box must say TEXT (whole); it is answered with BUTTON.
answer() { # text button timeout
  local shown
  shown=$(U msgbox-text --pid "$pid" --timeout "$3") || fail "no box '$1'"
  [ "$shown" = "$1" ] || fail "the Reredav said '$shown', expected '$1'"
  say "asked: ${shown//$'\n'/ } -> $2"
  must msgbox-press --pid "$pid" --timeout "$timeout" "$2"
}

# Presses a wizard button on the page titled TITLE; then the page titled NEXT must come (or the
# sheet go). A box instead tells which entry was refused.
wizard_step() { # title button next
  must wizard --pid "$pid" --timeout "$timeout" --title "$1" "$2"
  if [ -n "$3" ]; then
    U wait --pid "$pid" --timeout "$timeout" --title "$3" >/dev/null && return 0
  else
    U wait-gone --pid "$pid" --timeout "$timeout" --title "$1" >/dev/null && return 0
  fi
  local box
  box=$(U msgbox-text --pid "$pid" --timeout 1000) && fail "the wizard refused '$1': $box"
  fail "the wizard did not move on from '$1'"
}

session=$(cat "$work/session.txt" 2>/dev/null)

if ((!scripted)); then
  # The user may have declined the reduction: then no Reredav comes up (it shows its splash
  # first, so give it a while).
  pid=
  deadline=$((SECONDS + 12))
  while [ -z "$pid" ] && ((SECONDS < deadline)); do
    pid=$(reredav_pid)
    [ -n "$pid" ] || sleep 1
  done
  [ -n "$pid" ] || exit 0
  say "the Reredav is on the display"
  until U wait-gone --title "$main_title" --timeout 100000 >/dev/null; do :; done
  exit 0
fi

[ -n "$session" ] || fail "the Collector registered no session"
pid=
for _ in $(seq 1 150); do
  pid=$(reredav_pid)
  [ -n "$pid" ] && break
  sleep 0.2
done
[ -n "$pid" ] || fail "the Reredav's window did not come up"
M=(--pid "$pid" --timeout "$timeout")
say "Reredav is up (process $pid); Start"
must click "${M[@]}" --title "$main_title" --id 1000
must wait-text "${M[@]}" --title "$main_title" --id 1000 Stop

D=("${M[@]}" --title "Reduction Directory")
offered=$(U text "${D[@]}" --id 1009) || fail "no directory dialog"
say "directory offered: $offered"
must set-text "${D[@]}" --id 1009 "$session"
must click "${D[@]}" --id 1

say "information wizard (the Collector's entries)"
must wait --pid "$pid" --timeout "$run_timeout" --title "Customer Information"
say "  company $(U text "${M[@]}" --title "Customer Information" --id 1011)"
wizard_step "Customer Information" next "QEL Information"
wizard_step "QEL Information" next "SAP Information"
S=("${M[@]}" --title "SAP Information")
for pair in 1036=Ethernet 1033=250; do
  must set-text "${S[@]}" --id "${pair%%=*}" "${pair#*=}"
done
wizard_step "SAP Information" next "Machine Information"
# The Collector does not find vendor, model, CPU speed or disk: Finish refuses the first missing
# cell and makes it current; the value is typed into the grid (keys to the focused window, Enter
# stores) and Finish pressed again, until the wizard closes.
machine_page() {
  local title="Machine Information" box value i
  for _ in $(seq 1 40); do
    must wizard --pid "$pid" --timeout "$timeout" --title "$title" finish
    # A box that is no refusal is the run's own next question: the wizard has closed.
    box=$(U msgbox-text --pid "$pid" --timeout 3000) || box=
    if [[ "$box" != "Reredav Exception: "* ]]; then
      U wait-gone --pid "$pid" --timeout "$timeout" --title "$title" >/dev/null && return 0
      fail "the machine page neither finished nor refused"
    fi
    must msgbox-press --pid "$pid" --timeout "$timeout" OK
    case "$box" in
      *"machine vendor"*) value=HP ;;
      *"machine model"*) value=RP7410 ;;
      *"CPU count"*) value=4 ;;
      *"CPU speed"*) value=875 ;;
      *"memory"*) value=4194304 ;;
      *"disk"*) value=120 ;;
      *) fail "the machine page refused: $box" ;;
    esac
    say "  machine page: ${box#Reredav Exception: } -> typed $value"
    sleep 0.5  # the grid takes the focus back at the next idle pass
    for ((i = 0; i < ${#value}; i++)); do
      must key --pid "$pid" --timeout "$timeout" --title "$title" "${value:i:1}"
    done
    must key --pid "$pid" --timeout "$timeout" --title "$title" ENTER
  done
  fail "the machine page never finished"
}
machine_page

say "reducing and packing"
answer "Processing complete!" OK "$run_timeout"
shown=$(U msgbox-text --pid "$pid" --timeout "$timeout") || fail "no mail question"
[[ "$shown" == *"$mailbox"* ]] || fail "unexpected box: $shown"
say "asked: ${shown//$'\n'/ } -> Yes"
must msgbox-press "${M[@]}" Yes

E=("${M[@]}" --title "Outgoing Mail (SMTP)")
must set-text "${E[@]}" --id 1037 127.0.0.1
say "mailing from $(U text "${E[@]}" --id 1038) through 127.0.0.1"
must click "${E[@]}" --id 1
answer "Mail successfully sent to $mailbox." OK "$run_timeout"
must wait-text "${M[@]}" --title "$main_title" --id 1000 Start
U items "${M[@]}" --title "$main_title" --id 1008 | tail -n 4 | sed 's/^/  /'
must wait-enabled "${M[@]}" --title "$main_title" --id 2 yes
must click "${M[@]}" --title "$main_title" --id 2
must wait-gone "${M[@]}" --title "$main_title"
exit 0
