#!/usr/bin/env bash
# Builds Surabe for 64-bit Windows on Debian: a static Qt (built once and cached), the game as one
# surabe.exe in build-windows/, its tests run as Windows programs through Wine, and what a player
# downloads: build-windows/surabe-<version>-win64.zip and the installer surabe-<version>-win64.exe.
# Usage: scripts/build-windows.sh [--no-tests]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-deps.sh --windows

SURABE_QT_WINDOWS=$(scripts/build-windows-qt.sh)
export SURABE_QT_WINDOWS
# The build runs programs of its own (the default picture, the icons, the end-to-end test's board
# reader): they come from the native build, which runs on this machine.
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" --target make_default_picture make_icons solve_board

cmake --preset windows
cmake --build --preset windows --parallel "$(nproc)"

if [[ "${1:-}" != --no-tests ]]; then
    # One Wine prefix for all the tests, made before they run side by side, and one Wine server
    # with its services kept up meanwhile, so that no test pays for starting them. The services
    # are started here: started by a test they would hold its output open, and ctest would wait
    # for them until the test's time ran out.
    export WINEPREFIX=$PWD/build-windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    scripts/wine-prefix.sh "$WINEPREFIX"
    wineserver -k 2>/dev/null || true # the one that made the prefix would end in a moment
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 </dev/null # a console program: no desktop is made without a display
    trap 'wineserver -k 2>/dev/null || true' EXIT
    ctest --preset windows --parallel "$(nproc)"
fi

(cd build-windows && cpack >/dev/null)
if [[ "${1:-}" != --no-tests ]]; then
    # The installer's upgrade is tested from an older version: the same files, packed as 0.9.0.
    (cd build-windows && cpack -G NSIS -D CPACK_PACKAGE_VERSION=0.9.0 \
        -D CPACK_PACKAGE_FILE_NAME=surabe-0.9.0-win64 -B older-installer >/dev/null)
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
    tests/install/windows_installer_test.sh "build-windows/surabe-$version-win64.exe" \
        build-windows/older-installer/surabe-0.9.0-win64.exe build-windows/auto.bmp \
        "build-windows/surabe-$version-win64.zip"
fi
ls -l build-windows/surabe.exe build-windows/surabe-*-win64.*
