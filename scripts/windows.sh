#!/usr/bin/env bash
# The Windows build: cross-compiles the framework and particelle.exe with Debian's mingw-w64
# (warnings are errors), then runs a smoke test of particelle.exe under Wine on a private Xvfb:
# the question appears, No opens the window titled "Particelle Volumetriche", the scene renders
# (the lit stone sphere shows where it should), Escape ends it with exit code 0.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" windows
win=${VELVIX_WIN_BUILD:-$root/build-win}

# The toolchain file alone makes the whole build; the picture generators are built for this
# machine and write the demo's pictures into $win/run.
cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVELVIX_BUILD_TESTS=OFF -DVELVIX_BUILD_TOOLS=ON \
  -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build "$win" -j"$(nproc)"

run=$(mktemp -d)
export WINEPREFIX=$run/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$run"; }
trap cleanup EXIT
cp "$win/run/stoneblocks.bmp" "$win/run/gas.tga" "$win/particelle.exe" "$run/"
source "$root/scripts/xvfb.sh"
start_xvfb 1024x768x24
trap 'cleanup; kill $VELVIX_XVFB_PID 2>/dev/null || true' EXIT
wine wineboot --init >/dev/null 2>&1

fail() { echo "windows smoke test: $*" >&2; exit 1; }
cd "$run"
wine particelle.exe >"$run/out.txt" 2>&1 &
pid=$!
timeout 90 xdotool search --sync --name "Video!" >/dev/null || fail "the start-up question did not appear"
sleep 1
xdotool key n
window=$(timeout 60 xdotool search --sync --name "Particelle Volumetriche" | head -n1 || true)
[ -n "$window" ] || fail "no window titled Particelle Volumetriche"
sleep 6 # a few frames of the full scene
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}')"
import -window root "$run/shot.png"
# The sphere's upper half, seen from the resting camera, sits at about (400, 188) of the client
# area: stone there is mid grey, neither the black background nor a white cloud.
mean=$(convert "$run/shot.png" -crop "40x30+$((x + 380))+$((y + 170))" -colorspace Gray \
       -format "%[fx:mean]" info:)
echo "sphere brightness $mean"
awk -v m="$mean" 'BEGIN { exit !(m > 0.12 && m < 0.65) }' || fail "no lit sphere in the picture"
cp "$run/shot.png" "$win/smoke.png"
xdotool key --window "$window" Escape
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not end the program"
code=0
wait "$pid" || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "windows smoke test passed (screenshot: $win/smoke.png)"
