# Shell helpers around uidrive.exe for the main job's drivers (source this file; set wine, uidrive,
# out_file and define fail first).
#   U ACTION ARGS...     prints the driver's output without CR and keeps its exit status
#   must ACTION ARGS...  the same, silent; fails the job when the program did not behave
#   window_pid TITLE     prints the process id of the top-level window TITLE once it is up (30 s at most)
# The output goes through a file, not a pipe: a Wine helper that the call happens to start (the
# desktop process) inherits its standard output and would hold a pipe open for good. Each call is
# bounded like every wait of the driver itself.
U() {
  local rc
  timeout -k 5 120 "$wine" "$uidrive" "$@" </dev/null >"$out_file" 2>&1; rc=$?
  tr -d '\r' <"$out_file"
  return $rc
}
must() { U "$@" >/dev/null || fail "uidrive $* ($(tr -d '\r' <"$out_file" | tail -n 1))"; }
window_pid() {
  local pid
  for _ in $(seq 1 150); do
    pid=$(U list | awk -F'\t' -v title="$1" '$3 == title { print $2; exit }')
    [ -n "$pid" ] && { echo "$pid"; return 0; }
    sleep 0.2
  done
  return 1
}
