#!/usr/bin/env bash
# Makes the API reference of the installed headers with Doxygen into build/docs/html (or
# $VELVIX_BUILD/docs/html), and fails when any public name of ours lacks a doc comment. The Win32
# declarations in platform/win32.h and platform/win32/ are left out: Win32's own documentation
# covers them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" docs
build=${VELVIX_BUILD:-$root/build}
cmake -S "$root" -B "$build" >/dev/null

# Doxygen checks the names of a header only when the header itself is documented, so a header
# without a \file comment would slip through unchecked: refuse it first.
mapfile -t headers < <(grep -o "$root/[^ ]*\.h" "$build/docs/Doxyfile")
missing=0
for h in "${headers[@]}"; do
  if ! grep -q '^/// \\file' "$h"; then
    echo "${h#"$root"/}:1: error: the header has no /// \\file comment, so its names go unchecked" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1

cmake --build "$build" --target docs
echo "API reference of ${#headers[@]} headers: $build/docs/html/index.html"
