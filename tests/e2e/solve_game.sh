#!/usr/bin/env bash
# A whole session of the real program in a real X server, the same on Linux and on Windows (Wine):
# started in a folder holding auto.bmp and a Surabeset.dat with Japanese names, Alt+G S starts a
# 3×3 game, the clock runs, the board is read off the screen and solved by mouse, the name entry
# takes a name, Alt+G E saves and ends; the file written is checked byte for byte.
# Usage: solve_game.sh SOLVE_BOARD PICTURE PROGRAM [RUNNER...]   e.g. … surabe.exe wine
set -euo pipefail
SOLVE_BOARD=$(readlink -f "$1")
PICTURE=$(readlink -f "$2")
SURABE=$(readlink -f "$3")
shift 3
runner=("$@")
source "$(dirname "$0")/xsession.sh"

# The settings file: level 1, block 1200, margins 600 (a 3×3 board of 80-pixel tiles, 40 pixels
# from the client area's corner), an empty 3×3 record and names that need code page 932.
settings_file() { # TIME NAME: the 3×3 record
    printf '%s\r\n' "$1" 29999 61 29999 29999 "\"$2\"" '"山田太郎"' '"ﾀﾛｳ"' '"alpha"' '""' 1200 600 600 1 |
        iconv -f UTF-8 -t CP932
}

# Wine's desktop stays on the display it was first made on (the tests of the offscreen platform
# make one on none): the game gets a Wine server and desktop of its own, on this test's display.
if [ ${#runner[@]} -gt 0 ]; then
    wineserver -k 2>/dev/null || true
    trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
fi

start_x
cp "$PICTURE" "$work/auto.bmp"
settings_file 29999 '？？？？？？？？' >"$work/Surabeset.dat"

if [ ${#runner[@]} -gt 0 ]; then
    start_window sh -c 'cd "$1" && shift && exec "$@"' _ "$work" "${runner[@]}" "$SURABE"
else
    start_game
fi
# The client area stands where the design puts it on the screen, below the menu bar.
CLIENT_X=23
CLIENT_Y=61
board_x=$((CLIENT_X + 40)); board_y=$((CLIENT_Y + 40))
preview_x=$((CLIENT_X + 340))
clock_top=$((CLIENT_Y + 320)); clock_bottom=$((CLIENT_Y + 345))

before_game=$(rows_checksum "$board_y" $((board_y + 239)))
keys alt+g s
started=""
for _ in $(seq 100); do
    [ "$(rows_checksum "$board_y" $((board_y + 239)))" != "$before_game" ] && { started=yes; break; }
    sleep 0.1
done
[ -n "$started" ] || fail "Alt+G S showed no board"
sleep 0.5

# The clock runs: its label changes within a few seconds.
clock=$(rows_checksum "$clock_top" "$clock_bottom")
ticked=""
for _ in $(seq 40); do
    sleep 0.1
    [ "$(rows_checksum "$clock_top" "$clock_bottom")" != "$clock" ] && { ticked=yes; break; }
done
[ -n "$ticked" ] || fail "the clock did not run"

# Read the board, slide it home tile by tile.
xwd -root -silent >"$work/board.xwd"
"$SOLVE_BOARD" "$work/board.xwd" "$board_x" "$board_y" "$preview_x" "$board_y" 80 >"$work/clicks" 2>"$work/solver.log" ||
    fail "the board could not be read off the screen"
echo "$(wc -l <"$work/clicks") slides: $(tr '\n' ' ' <"$work/clicks")"
while read -r cell; do
    column=$(( (cell - 1) % 3 )); row=$(( (cell - 1) / 3 ))
    xdotool mousemove $((board_x + column * 80 + 40)) $((board_y + row * 80 + 40)) click 1
    sleep 0.25
done <"$work/clicks"

# The name entry of a new record.
entry=$(find_window '^ハイスコアの記録$' 100)
[ -n "$entry" ] || fail "solving the board opened no name entry"
xdotool windowfocus --sync "$entry" 2>/dev/null || true
sleep 0.3
xdotool type --delay 80 "Wine"
xdotool key Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^ハイスコアの記録$' >/dev/null 2>&1 || break
    sleep 0.1
done

xdotool windowfocus --sync "$WID" 2>/dev/null || true
keys alt+g e
wait_for_exit || fail "the game ended with an error"

# The time is the session's own; everything else, byte for byte, is what the game must write.
seconds=$(head -n 1 "$work/Surabeset.dat" | tr -d '\r')
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 600 ] ||
    fail "the 3×3 record is no time of this game: $seconds"
settings_file "$seconds" Wine >"$work/expected.dat"
cmp "$work/Surabeset.dat" "$work/expected.dat" || {
    od -c "$work/Surabeset.dat" | head -20 >&2
    fail "Surabeset.dat is not what the game must write"
}
echo "solved in $seconds s; 1 passed, 0 failed"
