#!/bin/sh
# The password cell's copy and cut seen from outside Wine: the X clipboard holds a text put there
# with xclip, the password test presses Ctrl+C, Ctrl+X and Shift+Delete in an edited password
# cell, and the X clipboard must still hold the same text afterwards.
# usage: clipboard_check.sh <wine> <test.exe>
set -u
command -v xclip >/dev/null || { echo "xclip missing (scripts/setup installs it)"; exit 1; }
before="kept by xclip $$"
# xclip stays behind as the selection's owner (until another client takes it or the display
# ends): it must not hold the test's output open.
printf '%s' "$before" | xclip -selection clipboard -i >/dev/null 2>&1 || exit 1
"$1" "$2" --gtest_brief=1 --gtest_filter='*PasswordCellShowsStars*' || exit 1
after=$(timeout 10 xclip -selection clipboard -o 2>/dev/null)
if [ "$after" != "$before" ]; then
  echo "clipboard changed: '$after' (was '$before')"
  exit 1
fi
echo "clipboard unchanged"
