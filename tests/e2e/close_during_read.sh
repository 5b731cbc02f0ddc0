#!/usr/bin/env bash
# The window system's close (WM_DELETE_WINDOW, what a close button sends) while a new game reads
# its picture from a mount that never answers, as a share whose server is gone: the program ends
# at once, whether the close comes before the progress window shows or while it stands over the
# board. Made in a private mount namespace; skipped (77) where the system allows none. The same
# on Windows: the close Wine's window gets from the window system is the one a player's gets.
# Usage: close_during_read.sh SURABE SILENT_MOUNT SEND_CLOSE [RUNNER...]   e.g. … surabe.exe … wine
set -euo pipefail
if [ -z "${SURABE_CLOSE_NAMESPACE:-}" ]; then
    unshare --map-root-user --mount true 2>/dev/null || { echo "no private mount namespace here: skipped"; exit 77; }
    SURABE_CLOSE_NAMESPACE=1 exec unshare --map-root-user --mount "$0" "$@"
fi
SURABE=$(readlink -f "$1")
silent_mount=$(readlink -f "$2")
send_close=$(readlink -f "$3")
shift 3
runner=("$@")
source "$(dirname "$0")/xsession.sh"
# A thread that waits on the mount never stops for a leak check: this test looks for a program
# that ends, the others for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

mkdir "$work/silent"
coproc holder { exec "$silent_mount" "$work/silent"; }
holder_pid=$holder_PID
# The game first, while the mount still holds its reader; then the mount, which fails every call
# once its holder has gone; then the folder.
finish() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ ${#runner[@]} -eq 0 ] || wineserver -k 2>/dev/null || true
    kill "$holder_pid" 2>/dev/null || true
    umount -l "$work/silent" 2>/dev/null || true
    cleanup
}
# Wine's desktop stays on the display it was first made on: the game gets a Wine server of its own.
[ ${#runner[@]} -eq 0 ] || wineserver -k 2>/dev/null || true
trap finish EXIT
if ! read -r _ <&"${holder[0]}"; then
    wait "$holder_pid" && status=0 || status=$?
    echo "no mount that never answers here: skipped"
    exit $(( status == 77 ? 77 : 1 ))
fi
ln -s "$work/silent/picture.bmp" "$work/auto.bmp"
start_x

# The pixels of a window's rectangle: as the window holds them, or, with "screen", as the screen
# shows them, whatever stands over it. (xwd -root leaves out windows of a visual other than the
# root's, as Qt's are here.)
pixels_of() {
    local dump="$work/window${2:+-$2}.xwd"
    xwd -id "$1" -silent ${2:+-screen} >"$dump"
    tail -c +$(( $(big_endian_at "$dump" 0) + $(big_endian_at "$dump" 76) * 12 + 1 )) "$dump"
}

# The game in its folder, under the runner where there is one.
start_surabe() {
    if [ ${#runner[@]} -gt 0 ]; then
        start_window sh -c 'cd "$1" && shift && exec "$@"' _ "$work" "${runner[@]}" "$SURABE"
    else
        start_game
    fi
}

# Sends the close and waits up to `most` tenths of a second for the program to end; `took` is
# how many it needed.
close_and_wait() {
    local most=$1 what=$2
    "$send_close" "$WID"
    for ((took = 0; took <= most; took++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the close did not end the program ($what)"
    wait "$app_pid" || fail "the program ended with $? on the close ($what)"
    app_pid=""
}

# A close at rest, which every close during a read is held to, with three seconds to spare. (Wine
# with no window manager waits some two seconds for each window it takes down, and the progress
# window is one more.)
start_surabe
sleep 0.5
close_and_wait 100 "at rest"
at_rest=$took
echo "closed at rest in $((at_rest * 100)) ms or less"

# Each round: a new game (Alt+G S), whose read never ends, then the close, `after` seconds on;
# with `progress`, once the progress window shows, which must then be what the screen shows.
close_during_read() {
    local after=$1 progress=$2 window
    start_surabe
    keys alt+g s
    if [ -n "$progress" ]; then
        window=$(find_window '^画像の読み込み$')
        [ -n "$window" ] || fail "no progress window while the picture is read"
        sleep 0.3
        cmp -s <(pixels_of "$window") <(pixels_of "$window" screen) || fail "the progress window is not what the screen shows"
        [ "$(pixels_of "$window" | od -An -v -tx4 -w4 | sort -u | wc -l)" -gt 2 ] || fail "the progress window is blank"
    fi
    sleep "$after"
    close_and_wait $((at_rest + 30)) "after ${after}s${progress:+, progress shown}"
    echo "closed during the read in $((took * 100)) ms or less: after ${after}s${progress:+, the progress window shown}"
}
close_during_read 0 ""
close_during_read 0.3 yes
