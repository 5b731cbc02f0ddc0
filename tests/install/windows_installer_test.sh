#!/usr/bin/env bash
# The Windows installer under Wine, for a player whose user name holds a space and Japanese
# characters, in a Wine prefix and home of its own. An older version goes into a folder the
# player chose and a newer one upgrades it there; the game, started as the Start menu entry
# starts it, plays in the game folder; the uninstaller removes the program, its Start menu entry
# and its registry entries and leaves the game folder. Then a player who wants no Start menu
# entry still gets the game folder, and an upgrade in the default folder leaves one program.
# Last, the player's own picture and records in the folder chosen for the install (the program
# folder, the game folder, a folder the zip was unpacked into) outlast the install, an upgrade
# and the uninstall.
# Wine's user counts as an administrator; the installer has one way for every account (the
# player's own folders and HKCU alone), and the test checks that nothing lands outside them.
# Usage: windows_installer_test.sh INSTALLER OLDER_INSTALLER PICTURE ZIP
set -euo pipefail
installer=$(readlink -f "$1")
older_installer=$(readlink -f "$2")
picture=$(readlink -f "$3")
zip=$(readlink -f "$4")
version_of() { basename "$1" | sed -n 's/^surabe-\(.*\)-win64\.exe$/\1/p'; }
newer_version=$(version_of "$installer")
older_version=$(version_of "$older_installer")
source "$(dirname "$0")/../e2e/xsession.sh"
[ -n "$newer_version" ] && [ -n "$older_version" ] || fail "installers are named surabe-VERSION-win64.exe"
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export USER='山田 太郎' LOGNAME='山田 太郎'
mkdir -p "$HOME"
trap 'wineserver -k 2>/dev/null || true; cleanup' EXIT

"$(dirname "$0")/../../scripts/wine-prefix.sh" "$WINEPREFIX"
unix_path() { winepath -u "$1" 2>/dev/null; }
profile=$(unix_path 'C:\users')/$USER
[ -d "$profile" ] || fail "Wine made no profile folder for the user '$USER'"
local_appdata=$profile/AppData/Local
default_folder=$local_appdata/Programs/Surabe
game_folder=$local_appdata/Surabe
chosen_folder_windows='C:\Games\My Surabe'
chosen_folder=$(unix_path "$chosen_folder_windows")
start_menu=$profile/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/Surabe
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Surabe'

run_silently() { DISPLAY= wine "$@" </dev/null >/dev/null 2>&1; }
registry_value() { # KEY NAME: the value's data, or nothing when there is none
    wine reg query "$1" /v "$2" 2>/dev/null </dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
installed_version() { registry_value "$uninstall_key" DisplayVersion; }
programs_installed() { # how many surabe.exe there are under the profile and the chosen folder
    find "$profile" "$(dirname "$chosen_folder")" -iname surabe.exe 2>/dev/null | wc -l
}
# Nothing of the install outside the player's own profile and registry.
nothing_for_all_users() {
    local machine_key
    for machine_key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Surabe' \
        'HKLM\Software\Surabe developers'; do
        ! wine reg query "$machine_key" >/dev/null 2>&1 </dev/null || fail "$1: $machine_key exists"
    done
    local shared
    for shared in 'C:\Program Files\Surabe' 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Surabe' \
        'C:\users\Public\Desktop\Surabe.lnk'; do
        [ ! -e "$(unix_path "$shared")" ] || fail "$1: $shared exists"
    done
}
shortcut_starts_in_game_folder() {
    [ -f "$start_menu/Surabe.lnk" ] || fail "$1: no Start menu entry in $start_menu"
    strings -el "$start_menu/Surabe.lnk" | grep -q 'AppData\\Local\\Surabe$' ||
        fail "$1: the Start menu entry does not start in the game folder"
}

# 1. An older version into a folder the player chose.
# NSIS takes the rest of its command line after /D= as the folder, unquoted; wine would quote an
# argument with a space, so the folder goes in as words of its own and wine joins them with one.
# shellcheck disable=SC2086
run_silently "$older_installer" /S /D=$chosen_folder_windows
for file in surabe.exe LICENSE.txt THIRD-PARTY-NOTICES.txt Uninstall.exe; do
    [ -f "$chosen_folder/$file" ] || fail "the install lacks $file in $chosen_folder"
done
cmp -s "$chosen_folder/THIRD-PARTY-NOTICES.txt" "$(dirname "$installer")/THIRD-PARTY-NOTICES.txt" ||
    fail "the installed notices are not the ones of the libraries in surabe.exe"
[ ! -e "$chosen_folder/auto.bmp" ] || fail "the install put a picture in the program folder, not the game folder alone"
[ "$(installed_version)" = "$older_version" ] || fail "the older install is registered as '$(installed_version)'"
cmp -s "$game_folder/auto.bmp" "$picture" || fail "the game folder holds no default picture"
shortcut_starts_in_game_folder "older install"
nothing_for_all_users "older install"

# The player's own picture (the default one with another first pixel) and records.
cp "$picture" "$work/own.bmp"
offset=$(od -An -tu4 -j10 -N4 "$picture" | tr -d ' ')
printf '\x12\x34\x56' | dd of="$work/own.bmp" bs=1 seek="$offset" conv=notrunc status=none
cp "$work/own.bmp" "$game_folder/auto.bmp"
printf '%s\r\n' 61 29999 29999 29999 29999 '"ﾀﾛｳ"' '"？"' '"？"' '"？"' '"？"' 1200 600 600 1 |
    iconv -f UTF-8 -t CP932 >"$game_folder/Surabeset.dat"
cp "$game_folder/Surabeset.dat" "$work/own.dat"

# 2. The newer version, told nothing, upgrades the chosen folder.
run_silently "$installer" /S
[ "$(installed_version)" = "$newer_version" ] || fail "the upgrade is registered as '$(installed_version)'"
[ "$(programs_installed)" -eq 1 ] || fail "the upgrade left $(programs_installed) programs: $(find "$profile" "$(dirname "$chosen_folder")" -iname surabe.exe)"
[ -f "$chosen_folder/surabe.exe" ] || fail "the upgrade went elsewhere than the chosen folder"
cmp -s "$game_folder/auto.bmp" "$work/own.bmp" || fail "the upgrade replaced the player's picture"
cmp -s "$game_folder/Surabeset.dat" "$work/own.dat" || fail "the upgrade touched the player's records"
shortcut_starts_in_game_folder "upgrade"
nothing_for_all_users "upgrade"

# 3. The game plays where the Start menu entry starts it: a board of the player's picture, and
# the records written back at the exit through the menu.
# Wine's desktop stays on the display it was first made on: the game gets a server of its own.
wineserver -k 2>/dev/null || true
start_x
start_window sh -c 'cd "$1" && exec wine "$2"' _ "$game_folder" "$chosen_folder/surabe.exe"
# The client area stands where the game puts it on the screen, below the menu bar; the board of
# the player's level 1 and block 1200 is 240 pixels square, 40 pixels from its corner.
CLIENT_Y=61
board_rows() { rows_checksum $((CLIENT_Y + 40)) $((CLIENT_Y + 279)); }
before_game=$(board_rows)
keys alt+g s
started=""
for _ in $(seq 100); do
    [ "$(board_rows)" != "$before_game" ] && { started=yes; break; }
    sleep 0.1
done
[ -n "$started" ] || fail "the installed game showed no board"
touch -d '2000-01-01' "$game_folder/Surabeset.dat"
keys alt+g e
wait_for_exit || fail "the installed game did not end through the menu"
[ "$game_folder/Surabeset.dat" -nt "$work/own.bmp" ] || fail "the game wrote no Surabeset.dat in the game folder"
cmp -s "$game_folder/Surabeset.dat" "$work/own.dat" || fail "the game changed the player's records on the way"

# 4. The uninstaller, as Windows' list of programs starts it (_?= keeps it where it is, so that
# it finishes before wine returns).
uninstaller=$(registry_value "$uninstall_key" UninstallString | tr -d '"')
[ -n "$uninstaller" ] || fail "no UninstallString"
# shellcheck disable=SC2086
run_silently "$uninstaller" /S _?=$chosen_folder_windows # unquoted for the same reason as /D=
[ ! -e "$chosen_folder/surabe.exe" ] || fail "the uninstall left surabe.exe"
[ ! -e "$start_menu" ] || fail "the uninstall left the Start menu folder: $(ls "$start_menu")"
! wine reg query "$uninstall_key" >/dev/null 2>&1 </dev/null || fail "the uninstall left the uninstall key"
! wine reg query 'HKCU\Software\Surabe developers\Surabe' >/dev/null 2>&1 </dev/null ||
    fail "the uninstall left the install folder's key"
cmp -s "$game_folder/auto.bmp" "$work/own.bmp" || fail "the uninstall removed the player's picture"
cmp -s "$game_folder/Surabeset.dat" "$work/own.dat" || fail "the uninstall removed the player's records"

# 5. A new player who wants no Start menu entry gets the game folder and its picture all the
# same; an upgrade in the default folder keeps that choice and leaves one program.
rm -rf "$game_folder"
run_silently "$older_installer" /S /NOSTARTMENU
[ -f "$default_folder/surabe.exe" ] || fail "no install in the default folder $default_folder"
cmp -s "$game_folder/auto.bmp" "$picture" || fail "without a Start menu entry there is no game folder picture"
[ ! -e "$start_menu" ] || fail "a Start menu entry was made against the player's choice"
run_silently "$installer" /S
[ "$(installed_version)" = "$newer_version" ] || fail "the default-folder upgrade is registered as '$(installed_version)'"
[ "$(programs_installed)" -eq 1 ] || fail "the default-folder upgrade left $(programs_installed) programs"
[ ! -e "$start_menu" ] || fail "the upgrade made a Start menu entry against the player's choice"
nothing_for_all_users "default-folder upgrade"
# shellcheck disable=SC2046
run_silently "$default_folder/Uninstall.exe" /S _?=$(winepath -w "$default_folder")
[ ! -e "$default_folder/surabe.exe" ] || fail "the second uninstall left surabe.exe"
[ -f "$game_folder/auto.bmp" ] || fail "the second uninstall removed the game folder"

# 6. The player's picture and records in the folder the player installs into, then upgrades
# and uninstalls: each stays byte for byte, the game folder gets the shipped picture only where
# it has none, and the uninstall leaves the two files and nothing of the program.
# Each row: the folder, and "zip" where the zip was unpacked there before the player played.
player_folders=(
    "$default_folder|"                       # the program folder
    "$game_folder|"                          # the game folder
    "$(unix_path 'C:\Games\Surabe')|zip"    # a folder the zip was unpacked into
)
own_files_kept() { # FOLDER WHEN
    cmp -s "$1/auto.bmp" "$work/own.bmp" || fail "$2 in $1: the player's picture is not as it was"
    cmp -s "$1/Surabeset.dat" "$work/own.dat" || fail "$2 in $1: the player's records are not as they were"
}
for row in "${player_folders[@]}"; do
    IFS='|' read -r folder unpacked <<<"$row"
    rm -rf "$folder" "$game_folder"
    mkdir -p "$folder"
    if [ "$unpacked" = zip ]; then
        (cd "$folder" && cmake -E tar xf "$zip")
        [ -f "$folder/surabe.exe" ] || fail "the zip holds no surabe.exe"
        cmp -s "$folder/THIRD-PARTY-NOTICES.txt" "$(dirname "$installer")/THIRD-PARTY-NOTICES.txt" ||
            fail "the zip lacks the notices of the libraries in surabe.exe"
    fi
    cp "$work/own.bmp" "$folder/auto.bmp"
    cp "$work/own.dat" "$folder/Surabeset.dat"
    folder_windows=$(winepath -w "$folder" 2>/dev/null)

    # shellcheck disable=SC2086
    run_silently "$older_installer" /S /D=$folder_windows
    [ "$(installed_version)" = "$older_version" ] || fail "the install in $folder_windows is registered as '$(installed_version)'"
    [ -f "$folder/Uninstall.exe" ] || fail "the install went elsewhere than $folder_windows"
    own_files_kept "$folder" "the install"
    if [ "$folder" != "$game_folder" ]; then
        cmp -s "$game_folder/auto.bmp" "$picture" || fail "the install in $folder_windows gave the game folder no picture"
    fi

    run_silently "$installer" /S
    [ "$(installed_version)" = "$newer_version" ] || fail "the upgrade in $folder_windows is registered as '$(installed_version)'"
    [ "$(programs_installed)" -eq 1 ] || fail "the upgrade in $folder_windows left $(programs_installed) programs"
    own_files_kept "$folder" "the upgrade"

    # Without _?= the uninstaller runs from a copy of itself elsewhere, so as to remove itself
    # too, as Windows' list of programs starts it; the copy goes on after wine returns.
    run_silently "$folder/Uninstall.exe" /S
    wineserver -w
    own_files_kept "$folder" "the uninstall"
    left=$(cd "$folder" && LC_ALL=C ls -A | tr '\n' ' ')
    [ "$left" = "Surabeset.dat auto.bmp " ] || fail "the uninstall in $folder_windows left: $left"
done
echo "1 passed, 0 failed"
