#!/usr/bin/env bash
# Lets the mingw-w64 compiler link with lld (cmake/QelBuild.cmake asks for it with -fuse-ld=lld).
# That compiler calls its own GNU ld by full path and takes lld only from the same path with the
# suffix ".lld", which Debian's lld package does not provide: link it there.
set -euo pipefail
ld=/usr/bin/x86_64-w64-mingw32-ld
[ -x "$ld" ] && [ -x /usr/bin/ld.lld ] || exit 0
[ -e "$ld.lld" ] || ln -s ld.lld "$ld.lld"
