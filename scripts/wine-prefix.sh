#!/usr/bin/env bash
# Makes a Wine prefix whose fonts resolve as on a Japanese Windows, for the Windows tests and the
# installer's: Wine's own Tahoma stands behind "MS Shell Dlg" and "MS Shell Dlg 2" (Qt's default
# font on Windows), and the Japanese UI faces are Debian's Noto Sans CJK JP. Without them Qt
# falls back to whatever face comes first, and a text box may draw its line outside itself.
# With --bare, the prefix is as a Wine user has it: wineboot's, with no font set-up at all, where
# Wine finds the system's own faces and Qt none of those Windows names for its dialogs.
# Usage: scripts/wine-prefix.sh [--bare] PREFIX   (made once; an existing prefix is brought up to date)
set -euo pipefail
bare=false
if [[ $1 == --bare ]]; then
    bare=true
    shift
fi
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[[ -f $WINEPREFIX/system.reg ]] || DISPLAY= wine wineboot -i >/dev/null 2>&1 </dev/null

registry=$(mktemp --suffix=.reg)
trap 'rm -f "$registry"' EXIT
# A program that ends abnormally ends its test at once, with no crash window to wait on.
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n' >"$registry"
if ! $bare; then
    # Wine finds fonts in the Windows font folder; Debian's fonts-wine keeps its faces elsewhere.
    fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$fonts/"
fi

# Japanese Windows' UI faces, mapped through the font substitutes a Windows program reads.
japanese_faces=("MS UI Gothic" "Yu Gothic UI" "Meiryo UI" "MS Gothic" "MS PGothic" "Yu Gothic" "Meiryo")
$bare || {
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for face in "${japanese_faces[@]}"; do
        printf '"%s"="Noto Sans CJK JP"\r\n' "$face"
    done
    printf '"MS Shell Dlg"="Tahoma"\r\n"MS Shell Dlg 2"="Tahoma"\r\n'
    # Registered as a Windows font is: DirectWrite (Qt 6.8's font database) knows no other. Not
    # under the names Wine gives the fonts it finds outside the font folder ("Tahoma (TrueType)"
    # for its own copy): Wine deletes those names once the font is in the folder, and ours with them.
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
    printf '"Tahoma, font folder (TrueType)"="tahoma.ttf"\r\n"Tahoma Bold, font folder (TrueType)"="tahomabd.ttf"\r\n'
} >>"$registry"
DISPLAY= wine regedit /S "$(winepath -w "$registry")" </dev/null >/dev/null 2>&1
