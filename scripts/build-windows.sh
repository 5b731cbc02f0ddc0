#!/usr/bin/env bash
# Builds Surabe for 64-bit Windows on Debian: a static Qt (built once and cached), the game as one
# surabe.exe in build-windows/, its tests run as Windows programs through Wine, and what a player
# downloads: build-windows/surabe-<version>-win64.zip and the installer surabe-<version>-win64.exe.
# With a code-signing certificate (SURABE_SIGN_PKCS12, a PKCS#12 file, and SURABE_SIGN_PASSWORD,
# its password) surabe.exe, the uninstaller and the installer are signed as they are packed.
# Usage: scripts/build-windows.sh [--no-tests]
set -euo pipefail
if [[ -n ${SURABE_SIGN_PKCS12:-} ]]; then
    # Checked now rather than after the build; named from here on by a path that does not depend
    # on the folder it is used in.
    [[ -f $SURABE_SIGN_PKCS12 && -r $SURABE_SIGN_PKCS12 ]] ||
        { echo "SURABE_SIGN_PKCS12: no readable certificate file $SURABE_SIGN_PKCS12" >&2; exit 1; }
    SURABE_SIGN_PKCS12=$(readlink -f "$SURABE_SIGN_PKCS12")
    export SURABE_SIGN_PKCS12
fi
cd "$(dirname "$0")/.."
# Times in the download are the commit's, so that two builds of one commit are the same bytes; a
# copy of the tree without its history is given SOURCE_DATE_EPOCH.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || true)
fi
if [[ -n $SOURCE_DATE_EPOCH ]]; then
    export SOURCE_DATE_EPOCH
else
    unset SOURCE_DATE_EPOCH
    echo "No commit and no SOURCE_DATE_EPOCH: the download takes the build's times and is not reproducible" >&2
fi
scripts/install-deps.sh
scripts/install-deps.sh --windows

# Without the tests, neither they nor the benchmark are built: a build only to pack is the game alone.
testing=ON
[[ "${1:-}" != --no-tests ]] || testing=OFF

# The static Qt: the one SURABE_QT_WINDOWS names when it is set (a Qt changed and built as
# scripts/build-windows-qt.sh builds Debian's, with its share/notices), else Debian's, built once.
if [[ -z ${SURABE_QT_WINDOWS:-} ]]; then
    SURABE_QT_WINDOWS=$(scripts/build-windows-qt.sh)
fi
export SURABE_QT_WINDOWS
# The build runs programs of its own (the default picture, the icons, the end-to-end test's board
# reader): they come from the native build, which runs on this machine.
cmake --preset default >/dev/null
host_programs=(make_default_picture make_icons)
[[ $testing == OFF ]] || host_programs+=(solve_board silent_mount send_close)
cmake --build --preset default --parallel "$(nproc)" --target "${host_programs[@]}"

# A build made against another Qt keeps that Qt's packages in its cache: it is made anew.
if [[ -f build-windows/CMakeCache.txt ]] &&
    ! grep -q "^CMAKE_TOOLCHAIN_FILE:[A-Z]*=$SURABE_QT_WINDOWS/lib/cmake/Qt6/qt.toolchain.cmake\$" build-windows/CMakeCache.txt; then
    rm -rf build-windows
fi
cmake --preset windows -DBUILD_TESTING=$testing
cmake --build --preset windows --parallel "$(nproc)"

if [[ $testing == ON ]]; then
    # One Wine prefix for all the tests, made before they run side by side, and one Wine server
    # with its services kept up meanwhile, so that no test pays for starting them. The services
    # are started here: started by a test they would hold its output open, and ctest would wait
    # for them until the test's time ran out.
    export WINEPREFIX=$PWD/build-windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    scripts/wine-prefix.sh "$WINEPREFIX"
    scripts/wine-prefix.sh --bare "$PWD/build-windows/wineprefix-bare" # the dialogs' fonts as a Wine user has them
    wineserver -k 2>/dev/null || true # the one that made the prefix would end in a moment
    wineserver -p
    wine cmd /c exit >/dev/null 2>&1 </dev/null # a console program: no desktop is made without a display
    trap 'wineserver -k 2>/dev/null || true' EXIT
    ctest --preset windows --parallel "$(nproc)"
fi

# The zip's DOS times are local times: the same on every machine in UTC.
(cd build-windows && TZ=UTC cpack >/dev/null)
if [[ $testing == ON ]]; then
    # The installer's upgrade is tested from an older version: the same files, packed as 0.9.0.
    (cd build-windows && cpack -G NSIS -D CPACK_PACKAGE_VERSION=0.9.0 \
        -D CPACK_PACKAGE_FILE_NAME=surabe-0.9.0-win64 -B older-installer >/dev/null)
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
    tests/install/windows_installer_test.sh "build-windows/surabe-$version-win64.exe" \
        build-windows/older-installer/surabe-0.9.0-win64.exe build-windows/auto.bmp \
        "build-windows/surabe-$version-win64.zip"
    tests/install/windows_signing_test.sh build-windows
fi
ls -l build-windows/surabe.exe build-windows/surabe-*-win64.*
if [[ -n ${SURABE_SIGN_PKCS12:-} ]]; then
    echo "The zip's surabe.exe, the uninstaller and the installer are signed with $SURABE_SIGN_PKCS12."
else
    echo "The download is UNSIGNED: Windows will warn that its publisher is unknown. To sign it, set"
    echo "SURABE_SIGN_PKCS12 (a PKCS#12 certificate file) and SURABE_SIGN_PASSWORD (see README.md)."
fi
