#!/usr/bin/env bash
# The picture chooser beside a mount that never answers, as a hard-mounted share whose server is
# gone: made in a private mount namespace; skipped (77) where the system allows none.
# Usage: silent_mount.sh SILENT_MOUNT DIALOGS_TEST
set -euo pipefail
silent_mount=$1
dialogs_test=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unshare --map-root-user --mount true 2>/dev/null || { echo "no private mount namespace here: skipped"; exit 77; }
unshare --map-root-user --mount bash -c '
    set -euo pipefail
    work=$1; silent_mount=$2; dialogs_test=$3
    mkdir "$work/silent"
    # Ended after a while, the mount fails every call: a chooser that waits for it fails then too.
    coproc holder { exec timeout 15 "$silent_mount" "$work/silent"; }
    pid=$holder_PID
    trap "kill $pid" EXIT
    if ! read -r line <&"${holder[0]}"; then
        wait "$pid" && status=0 || status=$?
        trap - EXIT
        echo "no mount that never answers here: skipped"
        exit $(( status == 77 ? 77 : 1 ))
    fi
    # The leak check of a sanitizer stops every thread before it looks, and a thread waiting on
    # the mount never stops while the mount stays: the other tests look for leaks, this one only
    # for a program that ends.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    SURABE_SILENT_MOUNT="$work/silent" "$dialogs_test" --own-entry pictureDialogOpensBesideASilentMount
' _ "$work" "$silent_mount" "$dialogs_test"
