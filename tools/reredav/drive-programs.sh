#!/usr/bin/env bash
# Inside one Wine environment (scripts/with-wine): the Collector, then the Reredav it starts.
#   drive-programs.sh [--scripted] WIN64_BUILD_DIR WORK_DIR   (QEL_RFC_ROUTES set)
# Scripted, the Collector's offer of the reduction is accepted and the Reredav driven to the end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=()
[ "${1:-}" = --scripted ] && { mode=(--scripted); shift; }
build=$1
work=$2
reduce=()
((${#mode[@]})) && reduce=(--reduce)
"$here/../collector/drive-collector.sh" "${mode[@]}" "${reduce[@]}" --reredav-dir "$build/reredav/app" "$build" "$work" \
  || exit 1
"$here/drive-reredav.sh" "${mode[@]}" "$build" "$work"
