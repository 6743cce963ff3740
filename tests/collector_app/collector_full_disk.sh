#!/usr/bin/env bash
# The Collector stopped while the disk of its data folder is full: a Wine session of its own on a
# small file system of its own (scripts/with-small-disk: a tmpfs in a private mount namespace, where
# the Wine server must run too, since it opens the files). The UI-driven test fills the disk, stops,
# is offered to try again, frees the space and tries again; a second capture is given up. Then,
# from outside: the first session is whole (check_session.py) and the Reredav's reduction
# (reduce_session) reduces it; the given-up session holds no control file.
# Usage: collector_full_disk.sh BUILD_DIR
set -uo pipefail
build=$1
src=${QEL_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
if [ -z "${QEL_SMALL_DISK:-}" ]; then
  exec "$src/scripts/with-small-disk" 2m "$src/scripts/with-wine" "$0" "$@"
fi
wine=${QEL_WINE64:-/usr/lib/wine/wine64}
wine_run=$src/scripts/wine-run
dir=$build/tests/collector_app
work=$dir/full-disk-work
disk=${QEL_SMALL_DISK%/}
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$src/tools/collector/sapsim.sh"
sim=$(sapsim_binary "$src") || fail "no native sapsim binary (build the native tree first or set QEL_SAPSIM)"
rm -rf "$work" && mkdir -p "$work/shots" || fail "cannot make $work"
trap sapsim_stop EXIT
sapsim_start "$sim" "$src/tools/collector/landscape.txt" "$work/sapsim.ready" 300 || fail "sapsim did not start"

QEL_RFC_ROUTES=$SAPSIM_ROUTES QEL_E2E_WORK=$(winpath "$work") QEL_E2E_DISK=$(winpath "$disk")\\ \
QEL_E2E_COLLECTOR=$(winpath "$build/collector/app/collector.exe") \
  "$wine_run" "$dir/collector_e2e_test.exe" --gtest_brief=1 --gtest_filter='CollectorFullDisk.*' \
  || fail "the UI-driven run failed"

kept=("$disk"/KEPT/*/)
[ ${#kept[@]} -eq 1 ] && [ -d "${kept[0]}" ] || fail "expected one session in $disk/KEPT, found: ${kept[*]}"
/usr/bin/python3 "$src/tests/collector_app/check_session.py" "${kept[0]}" || fail "session directory ${kept[0]}"
out=$("$wine" "$build/tests/reduction/reduce_session.exe" "$(winpath "${kept[0]}")" --quiet 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "the reduction of ${kept[0]} ended with $rc: $out"
ls "${kept[0]}" | grep -q '\.sta$' || fail "the reduction wrote no .sta file: $(ls "${kept[0]}")"

given=("$disk"/GIVEN/*/)
[ ${#given[@]} -eq 1 ] && [ -d "${given[0]}" ] || fail "expected one session in $disk/GIVEN, found: ${given[*]}"
left=$(cd "${given[0]}" && ls timezone.ctl customer.col qel.col system.col database.col host.col instance.col *.tmp 2>/dev/null)
[ -z "$left" ] || fail "the given-up session holds control or temporary files: $left"
echo "collector on a full disk: all checks passed"
