#!/usr/bin/env bash
# The start-up of surabe.exe under Wine against its floors, a bare window of the same static Qt
# (bare_window.exe) empty and with a line of Japanese: the time from the start of each program
# until its window is shown on Wine's desktop, the median of several starts, and the ratios.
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

# Milliseconds from the start of PROGRAM (with its ARGUMENTS) until a visible window titled TITLE stands.
start_time() { # TITLE PROGRAM [ARGUMENTS...]
    local title=$1 begin end pid
    shift
    begin=$(date +%s%N)
    (cd "$work" && exec wine "$@") >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "$1 ended without a window" >&2; return 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    while xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.05; done
    echo $(((end - begin) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

bare=("$build/bench/bare_window.exe")
# One start of each first, not counted: the files are then in the page cache for all.
start_time '^bare window$' "${bare[@]}" >/dev/null
start_time '^bare Japanese window$' "${bare[@]}" --japanese >/dev/null
start_time '^Surabe    For Windows$' "$build/surabe.exe" >/dev/null
empty=() japanese=() game=()
for ((i = 0; i < starts; i++)); do
    empty+=("$(start_time '^bare window$' "${bare[@]}")")
    japanese+=("$(start_time '^bare Japanese window$' "${bare[@]}" --japanese)")
    game+=("$(start_time '^Surabe    For Windows$' "$build/surabe.exe")")
done
empty_median=$(printf '%s\n' "${empty[@]}" | median)
japanese_median=$(printf '%s\n' "${japanese[@]}" | median)
game_median=$(printf '%s\n' "${game[@]}" | median)
printf 'start-up under Wine, median of %d starts:\n' "$starts"
printf '  bare window, empty (floor)         %5d ms  (%s)\n' "$empty_median" "${empty[*]}"
printf '  bare window with Japanese (floor)  %5d ms  (%s)\n' "$japanese_median" "${japanese[*]}"
printf '  surabe.exe                         %5d ms  (%s)\n' "$game_median" "${game[*]}"
awk -v g="$game_median" -v e="$empty_median" -v j="$japanese_median" \
    'BEGIN { printf "  ratio to the empty window   %5.2f\n  ratio to the Japanese one   %5.2f\n", g / e, g / j }'
printf '  sizes: surabe.exe %d bytes, bare_window.exe %d bytes\n' \
    "$(stat -c %s "$build/surabe.exe")" "$(stat -c %s "$build/bench/bare_window.exe")"
