#!/usr/bin/env bash
# A file mounted over another from a file system of its own, as containers mount /etc/hosts, is
# no drive; the file system it comes from, mounted where the path has a blank, is one. Made in a
# private mount namespace; skipped (77) where the system allows none.
# Usage: mounted_file.sh DRIVES_TEST
set -euo pipefail
drives_test=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/hosts"
unshare --map-root-user --mount true 2>/dev/null || { echo "no private mount namespace here: skipped"; exit 77; }
exec unshare --map-root-user --mount bash -c '
    set -e
    work=$1; drives_test=$2
    mkdir "$work/a volume"
    mount -t tmpfs tmpfs "$work/a volume"
    echo "127.0.0.1 localhost" > "$work/a volume/hosts"
    mount --bind "$work/a volume/hosts" "$work/hosts"
    SURABE_MOUNTED_FILE="$work/hosts" SURABE_MOUNTED_VOLUME="$work/a volume" "$drives_test" onlyTheRootsOfFileSystemsAreDrives
' _ "$work" "$drives_test"
