#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix and home of its own: a silent install for the
# player alone, the Start menu entry that starts the game in the player's game folder holding
# auto.bmp, a second install that keeps the player's own picture, and an uninstall that leaves
# the game folder and its Surabeset.dat alone.
# Usage: windows_installer_test.sh INSTALLER PICTURE
set -euo pipefail
installer=$(readlink -f "$1")
picture=$(readlink -f "$2")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DISPLAY= wine wineboot -i >/dev/null 2>&1 </dev/null
local_appdata=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null </dev/null | tr -d '\r')" 2>/dev/null)
programs=$local_appdata/Programs/Surabe
game_folder=$local_appdata/Surabe
[ -d "$local_appdata" ] || fail "no LOCALAPPDATA in the prefix: $local_appdata"

DISPLAY= wine "$installer" /S </dev/null >/dev/null 2>&1
for file in surabe.exe auto.bmp LICENSE.txt Uninstall.exe; do
    [ -f "$programs/$file" ] || fail "the install lacks $file in $programs"
done
cmp "$game_folder/auto.bmp" "$picture" || fail "the game folder holds no default picture"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Surabe' >/dev/null 2>&1 </dev/null ||
    fail "the install is not registered for the player"
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Surabe' >/dev/null 2>&1 </dev/null; then
    fail "the install is registered for all users"
fi
shortcut=$(find "$(winepath -u 'C:\users')" -name Surabe.lnk | head -n 1)
[ -n "$shortcut" ] || fail "no Start menu entry"
strings -el "$shortcut" | grep -qi 'AppData\\Local\\Surabe$' || fail "the Start menu entry does not start in the game folder"

# The player's own picture and records stay through a second install and the uninstall.
printf 'BM the player'"'"'s own' >"$game_folder/auto.bmp"
printf '29999\r\n' >"$game_folder/Surabeset.dat"
DISPLAY= wine "$installer" /S </dev/null >/dev/null 2>&1
grep -q "player's own" "$game_folder/auto.bmp" || fail "a second install replaced the player's picture"
# _?= keeps the uninstaller where it is, so that it finishes before wine returns.
DISPLAY= wine "$programs/Uninstall.exe" /S "_?=$(winepath -w "$programs")" </dev/null >/dev/null 2>&1
[ ! -e "$programs/surabe.exe" ] || fail "the uninstall left surabe.exe"
[ -f "$game_folder/Surabeset.dat" ] || fail "the uninstall removed the player's Surabeset.dat"
grep -q "player's own" "$game_folder/auto.bmp" || fail "the uninstall removed the player's picture"
echo "1 passed, 0 failed"
