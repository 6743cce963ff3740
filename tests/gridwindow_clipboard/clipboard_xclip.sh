#!/bin/sh
# The grid's clipboard seen from outside Wine: the window test copies a 2 x 2 block with Ctrl+C,
# this script reads it with xclip -o (it must be the cells' texts with a tab between cells and a
# line end after each row: CR LF, which Wine gives X as LF), then puts a text there with xclip -i that the test pastes with Ctrl+V.
# usage: clipboard_xclip.sh <wine> <test.exe>
set -u
command -v xclip >/dev/null || { echo "xclip missing (scripts/setup installs it)"; exit 1; }
dir=$(mktemp -d /tmp/qel-xclip.XXXXXX)
trap 'rm -rf "$dir"' EXIT
QEL_XCLIP_DIR="Z:$(printf '%s' "$dir" | tr / '\\')" "$1" "$2" --gtest_brief=1 \
  --gtest_filter='*CopiedBlockIsTabAndCrLfText*' > "$dir/test.log" 2>&1 &
test_pid=$!
i=0
while [ ! -f "$dir/copied" ] && [ $i -lt 300 ] && kill -0 $test_pid 2>/dev/null; do sleep 0.1; i=$((i + 1)); done
if [ ! -f "$dir/copied" ]; then
  wait $test_pid; cat "$dir/test.log"; echo "the test did not copy"; exit 1
fi
timeout 10 xclip -selection clipboard -o > "$dir/copied.txt" 2>/dev/null
# Wine hands CF_TEXT to X with the X line end: each CR LF the grid wrote arrives as LF.
printf 'a\tb\r\nc\td\r\n' > "$dir/expected.txt"
printf 'a\tb\nc\td\n' > "$dir/expected-x.txt"
status=0
if ! cmp -s "$dir/copied.txt" "$dir/expected.txt" && ! cmp -s "$dir/copied.txt" "$dir/expected-x.txt"; then
  echo "xclip read:"; od -c "$dir/copied.txt"; status=1
fi
# xclip stays behind as the selection's owner: it must not hold the test's output open.
printf 'x1\ty1\r\nx2\ty2' | xclip -selection clipboard -i >/dev/null 2>&1
touch "$dir/placed"
wait $test_pid || { cat "$dir/test.log"; status=1; }
[ $status -eq 0 ] && echo "clipboard exchanged with X"
exit $status
