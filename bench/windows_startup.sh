#!/usr/bin/env bash
# The start-up of surabe.exe under Wine against its floor, a bare window of the same static Qt
# (bare_window.exe): the time from the start of each program until its window is shown on Wine's
# desktop, the median of several starts, and the ratio of the two.
# Usage: bench/windows_startup.sh [BUILD_DIR] [STARTS]   (BUILD_DIR: build-windows)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build-windows}")
starts=${2:-7}
source "$here/tests/e2e/xsession.sh"
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ -d $WINEPREFIX ]] || "$here/scripts/wine-prefix.sh" "$WINEPREFIX"
wineserver -k 2>/dev/null || true
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT
start_x
wineserver -p # the server and Wine's services stay up between starts, as on a running Windows
wine cmd /c exit >/dev/null 2>&1 </dev/null
cp "$build/auto.bmp" "$work/"

# Milliseconds from the start of PROGRAM until a visible window titled TITLE stands.
start_time() { # PROGRAM TITLE
    local begin end pid
    begin=$(date +%s%N)
    (cd "$work" && exec wine "$1") >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$1 ended without a window" >&2; return 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    while xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.05; done
    echo $(((end - begin) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start of each first, not counted: the files are then in the page cache for both.
start_time "$build/bench/bare_window.exe" '^bare window$' >/dev/null
start_time "$build/surabe.exe" '^Surabe    For Windows$' >/dev/null
bare=() game=()
for ((i = 0; i < starts; i++)); do
    bare+=("$(start_time "$build/bench/bare_window.exe" '^bare window$')")
    game+=("$(start_time "$build/surabe.exe" '^Surabe    For Windows$')")
done
bare_median=$(printf '%s\n' "${bare[@]}" | median)
game_median=$(printf '%s\n' "${game[@]}" | median)
printf 'start-up under Wine, median of %d starts:\n' "$starts"
printf '  bare window (floor)  %5d ms  (%s)\n' "$bare_median" "${bare[*]}"
printf '  surabe.exe           %5d ms  (%s)\n' "$game_median" "${game[*]}"
awk -v g="$game_median" -v b="$bare_median" 'BEGIN { printf "  ratio to the floor   %5.2f\n", g / b }'
printf '  sizes: surabe.exe %d bytes, bare_window.exe %d bytes\n' \
    "$(stat -c %s "$build/surabe.exe")" "$(stat -c %s "$build/bench/bare_window.exe")"
