# Shell helpers around the simulated SAP system for the Collector's scripts (source this file).
#   sapsim_binary SRC          prints the native sapsim to use ($QEL_SAPSIM, else the native tree
#                              beside $QEL_BINARY_DIR, else the newest built under
#                              SRC/build/*/sapsim/); fails when there is none
#   sapsim_start BIN LANDSCAPE READYFILE LIFETIME
#                              starts it; sets SAPSIM_PID, SAPSIM_ROUTES, SAPSIM_CONTROL (host:port)
#   sapsim_control COMMAND     one control line; prints the answer
#   sapsim_stop                "quit", then the process by its id

sapsim_binary() {
  local src=$1 best= c
  if [ -n "${QEL_SAPSIM:-}" ] && [ -x "$QEL_SAPSIM" ]; then echo "$QEL_SAPSIM"; return 0; fi
  # The native tree beside the test's own (scripts/test builds both under one root).
  c=${QEL_BINARY_DIR:-}/../native/sapsim/sapsim
  if [ -n "${QEL_BINARY_DIR:-}" ] && [ -x "$c" ]; then echo "$c"; return 0; fi
  for c in "$src"/build/*/sapsim/sapsim; do
    [ -x "$c" ] || continue
    case "$c" in */build/*sanitize*/*|*/build/*fuzz*/*) continue ;; esac
    if [ -z "$best" ] || [ "$c" -nt "$best" ]; then best=$c; fi
  done
  [ -n "$best" ] && echo "$best"
}

sapsim_start() {
  local bin=$1 landscape=$2 ready=$3 lifetime=$4 i
  rm -f "$ready"
  "$bin" --landscape "$landscape" --ready-file "$ready" --lifetime "$lifetime" </dev/null >/dev/null 2>&1 &
  SAPSIM_PID=$!
  for i in $(seq 1 200); do
    [ -s "$ready" ] && break
    kill -0 "$SAPSIM_PID" 2>/dev/null || break
    sleep 0.05
  done
  SAPSIM_ROUTES=$(sed -n 's/^routes //p' "$ready" 2>/dev/null)
  SAPSIM_CONTROL=$(sed -n 's/^control //p' "$ready" 2>/dev/null)
  [ -n "$SAPSIM_ROUTES" ] && [ -n "$SAPSIM_CONTROL" ]
}

sapsim_control() {
  local host=${SAPSIM_CONTROL%:*} port=${SAPSIM_CONTROL##*:} answer=
  exec 7<>"/dev/tcp/$host/$port" || return 1
  printf '%s\n' "$1" >&7
  IFS= read -r -t 5 answer <&7 || true
  exec 7>&-
  printf '%s\n' "${answer%$'\r'}"
}

sapsim_stop() {
  [ -n "${SAPSIM_CONTROL:-}" ] && sapsim_control quit >/dev/null 2>&1
  if [ -n "${SAPSIM_PID:-}" ]; then
    local i
    for i in $(seq 1 40); do kill -0 "$SAPSIM_PID" 2>/dev/null || break; sleep 0.05; done
    kill "$SAPSIM_PID" 2>/dev/null || true
    wait "$SAPSIM_PID" 2>/dev/null || true
  fi
  SAPSIM_PID=
  SAPSIM_CONTROL=
}
