#!/usr/bin/env bash
# Installs node-pkware, the outside implode/explode used by the compression tests and the zip
# benchmark as a second opinion, into tools/node/ (never global). Quick when it is there already.
set -euo pipefail
cd "$(dirname "$0")/../.."
want=5.1.0
dir=tools/node
pkg=$dir/node_modules/node-pkware/package.json
if [ -f "$pkg" ] && grep -q "\"version\": \"$want\"" "$pkg"; then
  exit 0
fi
command -v npm >/dev/null || { echo "implode setup: npm is missing (nodejs package)" >&2; exit 1; }
mkdir -p "$dir"

echo "implode setup: installing node-pkware $want into $dir"
npm install --prefix "$dir" --no-audit --no-fund --no-save --no-package-lock "node-pkware@$want" >/dev/null
