#!/bin/sh
# The password cell's copy and cut seen from outside Wine: the X clipboard holds a text put there
# with xclip, the password test presses Ctrl+C, Ctrl+X and Shift+Delete in an edited password
# cell. Each empties the clipboard and copies nothing, so the X side must end with an empty
# clipboard: neither the old text (the clipboard was not emptied) nor the password.
# usage: clipboard_check.sh <wine> <test.exe>
set -u
command -v xclip >/dev/null || { echo "xclip missing (scripts/setup installs it)"; exit 1; }
before="kept by xclip $$"
# xclip stays behind as the selection's owner (until another client takes it or the display
# ends): it must not hold the test's output open.
printf '%s' "$before" | xclip -selection clipboard -i >/dev/null 2>&1 || exit 1
"$1" "$2" --gtest_brief=1 --gtest_filter='*PasswordCellShowsStars*' || exit 1
after=$(timeout 10 xclip -selection clipboard -o 2>/dev/null)
case "$after" in
  *secret*) echo "the password reached the X clipboard: '$after'"; exit 1 ;;
esac
if [ -n "$after" ]; then
  echo "clipboard not emptied: '$after' (was '$before')"
  exit 1
fi
echo "clipboard emptied, nothing copied"
