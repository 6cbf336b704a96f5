#!/usr/bin/env bash
# The Win32 conformance suite: builds every probe of tests/conformance/probes twice (against our
# layer, and with mingw-w64 for Windows), runs each build on private Xvfb servers without and
# with a window manager (openbox), the Windows build under Wine, and compares the two outputs
# key by key. Differences are printed as a table; the run fails on any difference that
# tests/conformance/wine_departs.txt does not list as a documented departure of Wine.
#
# Usage: scripts/conformance.sh [probe ...]      (default: every probe)
# Environment: CONF_MODES (default "bare openbox"), CONF_TIMEOUT (seconds per probe run, 30).
# Outputs and the report are kept in $VELVIX_BUILD/conformance/ (build/conformance/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" windows
native=${VELVIX_BUILD:-$root/build}
win=${VELVIX_WIN_BUILD:-$root/build-win}
modes=${CONF_MODES:-bare openbox}
probe_timeout=${CONF_TIMEOUT:-30}
departs=$root/tests/conformance/wine_departs.txt
started=$(date +%s)

# --- build: only the probes (the libraries are those of the normal and the Windows builds) -----
cmake -S "$root" -B "$native" -DVELVIX_BUILD_CONFORMANCE=ON >/dev/null
cmake --build "$native" -j2 --target velvix_probes >/dev/null
# The same options as scripts/windows.sh, so both scripts share one configured tree.
cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVELVIX_BUILD_TESTS=OFF -DVELVIX_BUILD_TOOLS=OFF \
  -DCMAKE_CXX_FLAGS=-Werror -DVELVIX_BUILD_CONFORMANCE=ON >/dev/null
cmake --build "$win" -j2 --target velvix_probes >/dev/null

if [ $# -gt 0 ]; then
  probes=("$@")
else
  probes=()
  for exe in "$win"/probes/probe_*.exe; do
    name=${exe##*/probe_}
    probes+=("${name%.exe}")
  done
fi
for p in "${probes[@]}"; do
  [ -f "$win/probes/probe_$p.exe" ] || { echo "conformance: no probe named $p" >&2; exit 2; }
done

out=$native/conformance
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  jobs -p | xargs -r kill 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# --- running one probe ----------------------------------------------------------------------------
# Waits (up to 10 s) for openbox to name itself on the root window.
wait_for_wm() {
  for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.05
  done
  echo "openbox did not start" >&2
  return 1
}

# Does what a probe asked on an `@ ...` line, then appends to conf-ack so the probe goes on.
# `ready TITLE`: waits until the window is viewable and gives it the keyboard focus the way
# the window manager (or, without one, the X server) does. `after SECONDS ARGS...`: runs
# xdotool ARGS that much later, in the background (for a probe that may stay blocked in a
# call). Anything else is xdotool's arguments.
drive() {
  local mode=$1 request=$2 wid
  read -r -a words <<<"$request"
  if [ "${words[0]}" = after ]; then
    (sleep "${words[1]}" && timeout 10 xdotool "${words[@]:2}" >/dev/null 2>&1) &
  elif [ "${words[0]}" = ready ]; then
    wid=$(timeout 15 xdotool search --sync --onlyvisible --name "^${words[1]}\$" | head -n1 || true)
    if [ -z "$wid" ]; then
      echo "driver: no viewable window ${words[1]}" >&2
    elif [ "$mode" = openbox ]; then
      timeout 10 xdotool windowactivate --sync "$wid" || echo "driver: activate failed" >&2
    else
      timeout 10 xdotool windowfocus --sync "$wid" || echo "driver: focus failed" >&2
    fi
  else
    timeout 10 xdotool "${words[@]}" || echo "driver: xdotool $request failed" >&2
  fi
  echo done >>conf-ack
}

# run_probe IMPL MODE PROBE: runs it on the lane's X server and writes $out/MODE/IMPL/PROBE.txt,
# with the probe's exit code as the key PROBE.exit.
run_probe() {
  local impl=$1 mode=$2 p=$3 dir=$work/run/$1-$2-$3 file=$out/$2/$1/$3.txt cmd pid code
  mkdir -p "$dir" "$out/$mode/$impl"
  cd "$dir"
  if [ "$impl" = wine ]; then
    cmd=(wine "$win/probes/probe_$p.exe")
  else
    cmd=("$native/probes/probe_$p")
  fi
  : >probe.out
  timeout "$probe_timeout" "${cmd[@]}" >probe.out 2>probe.err &
  pid=$!
  while IFS= read -r line; do
    line=${line%$'\r'}
    case $line in "@ "*) drive "$mode" "${line#@ }" 2>>driver.err ;; esac
  done < <(tail -s 0.1 -n +1 -f --pid="$pid" probe.out)
  code=0
  wait "$pid" || code=$?
  { cat probe.out; echo "$p.exit $code"; } >"$file"
  cat probe.err driver.err 2>/dev/null | head -n 20 >"${file%.txt}.err" || true
}

# run_lane IMPL MODE: every probe, one after the other, on one private Xvfb (with openbox in
# mode openbox). Wine keeps one server process per lane: starting it again for every probe
# would cost seconds each time.
run_lane() {
  local impl=$1 mode=$2 p
  (
    # shellcheck source=xvfb.sh
    source "$root/scripts/xvfb.sh"
    start_xvfb 1024x768x24
    if [ "$mode" = openbox ]; then
      openbox --sm-disable >/dev/null 2>&1 &
      wait_for_wm
    fi
    for p in "${probes[@]}"; do
      if [ "$impl" = wine ] || [ -x "$native/probes/probe_$p" ]; then
        run_probe "$impl" "$mode" "$p"
      fi
    done
    if [ "$impl" = wine ]; then
      wineserver -k 2>/dev/null || true
      wineserver -w 2>/dev/null || true
    fi
  )
}

# The native lanes and the Wine lanes run side by side (two cores).
native_lanes() {
  for mode in $modes; do run_lane native "$mode"; done
}
wine_lanes() {
  # No debugger on a crash: the probe's process ends, and its exit code says so.
  export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  (
    source "$root/scripts/xvfb.sh"
    start_xvfb 1024x768x24
    wine wineboot --init >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  )
  for mode in $modes; do run_lane wine "$mode"; done
}
native_lanes &
native_pid=$!
wine_lanes
wait "$native_pid"

# --- comparing ----------------------------------------------------------------------------------
# Departures: "KEY-GLOB MODE explanation", MODE one of any, bare, openbox.
dep_globs=() dep_modes=() dep_used=()
while read -r glob mode why; do
  case $glob in '' | '#'*) continue ;; esac
  if [ -z "$why" ] || [[ $mode != any && $mode != bare && $mode != openbox ]]; then
    echo "conformance: bad line in wine_departs.txt: $glob $mode $why" >&2
    exit 2
  fi
  dep_globs+=("$glob") dep_modes+=("$mode") dep_used+=(0)
done <"$departs"

departed() { # KEY MODE: the index of the departure that covers it, or nothing
  local i
  for i in "${!dep_globs[@]}"; do
    # shellcheck disable=SC2053
    if [[ $1 == ${dep_globs[$i]} ]] && [[ ${dep_modes[$i]} == any || ${dep_modes[$i]} == "$2" ]]; then
      echo "$i"
      return
    fi
  done
}

declare -A ours theirs
failing=() known=() pending=()
compared=0
for mode in $modes; do
  for p in "${probes[@]}"; do
    if [ ! -f "$out/$mode/native/$p.txt" ]; then
      pending+=("$p")
      continue
    fi
    ours=() theirs=()
    while read -r key value; do
      case $key in '' | '@' | '#'*) continue ;; esac
      ours[$key]=${value%$'\r'}
    done <"$out/$mode/native/$p.txt"
    while read -r key value; do
      case $key in '' | '@' | '#'*) continue ;; esac
      theirs[$key]=${value%$'\r'}
    done <"$out/$mode/wine/$p.txt"
    keys=$(printf '%s\n' "${!ours[@]}" "${!theirs[@]}" | sort -u -V)
    for key in $keys; do
      compared=$((compared + 1))
      a=${ours[$key]-(missing)} b=${theirs[$key]-(missing)}
      [ "$a" = "$b" ] && continue
      row=$(printf '%-8s %-11s %-34s | %-30s | %s' "$mode" "$p" "$key" "$a" "$b")
      i=$(departed "$key" "$mode")
      if [ -n "$i" ]; then
        dep_used[$i]=1
        known+=("$row")
      else
        failing+=("$row")
      fi
    done
  done
done

{
  header=$(printf '%-8s %-11s %-34s | %-30s | %s' mode probe key "our layer" Wine)
  if [ ${#failing[@]} -gt 0 ]; then
    echo "Differences (our layer against Wine):"
    echo "$header"
    printf '%s\n' "${failing[@]}"
    echo
  fi
  if [ ${#known[@]} -gt 0 ]; then
    echo "Known departures of Wine from the documentation (tests/conformance/wine_departs.txt):"
    echo "$header"
    printf '%s\n' "${known[@]}"
    echo
  fi
  for i in "${!dep_globs[@]}"; do
    [ "${dep_used[$i]}" = 1 ] || echo "note: departure ${dep_globs[$i]} (${dep_modes[$i]}) matched nothing"
  done
  if [ ${#pending[@]} -gt 0 ]; then
    echo "not in the native build yet (VELVIX_PROBES_PENDING): $(printf '%s\n' "${pending[@]}" | sort -u | xargs)"
  fi
  echo "conformance: ${#probes[@]} probes, $compared keys compared, ${#failing[@]} differences," \
       "${#known[@]} known departures, $(($(date +%s) - started)) s (outputs in $out)"
} | tee "$out/report.txt"
[ ${#failing[@]} -eq 0 ]
