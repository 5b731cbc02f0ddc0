#!/usr/bin/env bash
# Writes the notices that travel with surabe.exe: THIRD-PARTY-NOTICES.txt, the copyright and licence
# of every library linked into it, and the installer's licence page, the game's own licence naming
# that file. The static Qt's build left a notice for each library it built (share/notices); the
# compilers' runtimes and xxHash come from Debian's packages on this machine, whose copyright files
# are taken as they are. Each library's section opens with a line "==== NAMES: TITLE", NAMES being
# what the test of the linked libraries (tests/windows/linked_notices.sh) looks for.
# Usage: notices.sh QT_PREFIX LICENSE OUTPUT_NOTICES OUTPUT_LICENCE_PAGE
set -euo pipefail
qt_prefix=$1 licence=$2 output=$3 licence_page=$4
built=$qt_prefix/share/notices
for component in qt zlib libpng libjpeg-turbo libwebp lcms2 giflib; do
    [[ -s $built/$component.txt ]] ||
        { echo "$0: the static Qt has no notice $built/$component.txt (a Qt of one's own takes the Debian build's share/notices)" >&2; exit 1; }
done
package_version() { dpkg-query -W -f='${Version}' "$1"; }
# The Debian source package Qt was built from, as its notice names it: "qt6-base 6.4.2+dfsg-10".
qt_source=$(sed -n 's/^Built from .*source package \([^ ]*\) \([^ ]*\)\.$/\1 \2/p' "$built/qt.txt" | head -n 1)
[[ -n $qt_source ]] || qt_source=$(sed -n 's/^Built from the upstream source of \([^ ]*\) .*tarball of \([^)]*\)).*/\1 \2 (its upstream tarball)/p' "$built/qt.txt" | head -n 1)

section() { # NAMES TITLE, then the text on standard input
    printf '\n\n==== %s: %s\n\n' "$1" "$2"
    cat
}
{
    cat <<HEADER
Surabe for Windows: the libraries in surabe.exe
================================================

surabe.exe is Surabe (its licence: LICENSE.txt, the MIT licence) linked into one program with
the libraries below, each under its own licence. Each section gives a library's copyright and
licence as its Debian source package states them, and the source it was built from.

$(sed -n 's/^Credit: //p' "$built"/*.txt | sort -u)

Qt is used under the GNU Lesser General Public License, version 3 (its text, with the GNU
General Public License version 3 that it adds to, is in Qt's section). You may change Qt and
link Surabe with your changed Qt, and reverse-engineer surabe.exe to debug such changes:

  1. Surabe's complete source of this version is free software (MIT licence), published by
     its developers with this download (ask them for it if it did not come with yours). Its
     scripts build surabe.exe on Debian from Debian's own sources and nothing else: Qt from
     the source package ${qt_source:-qt6-base}, the libraries below from theirs.
  2. Build your changed Qt as scripts/build-windows-qt.sh builds Debian's (the same configure
     options, after the libraries it builds first), into a folder of your choice, and copy the
     share/notices folder of the Debian build into it: these notices are made from it.
  3. In Surabe's source, SURABE_QT_WINDOWS=<that folder> scripts/build-windows.sh makes
     build-windows/surabe.exe, linked with your Qt.
HEADER
    section qt "Qt 6 (Core, Gui, Widgets), with FreeType, HarfBuzz, PCRE2 and the other code it bundles" <"$built/qt.txt"
    section zlib "zlib, the deflate library" <"$built/zlib.txt"
    section libpng "libpng, the PNG library" <"$built/libpng.txt"
    section libjpeg-turbo "libjpeg-turbo, the JPEG library" <"$built/libjpeg-turbo.txt"
    section libwebp "libwebp, the WebP library" <"$built/libwebp.txt"
    section lcms2 "Little CMS, the colour management library" <"$built/lcms2.txt"
    section giflib "giflib, the GIF library" <"$built/giflib.txt"
    {
        echo "From Debian's package libxxhash-dev $(package_version libxxhash-dev) (its header, compiled in)."
        echo
        cat /usr/share/doc/libxxhash-dev/copyright
    } | section libxxhash-dev "xxHash, the hash of the picture file's fingerprint"
    {
        echo "From Debian's package mingw-w64-x86-64-dev $(package_version mingw-w64-x86-64-dev)."
        echo
        cat /usr/share/doc/mingw-w64-x86-64-dev/copyright
    } | section mingw-w64-x86-64-dev "the MinGW-w64 runtime: the C runtime's start-up and winpthreads"
    {
        echo "From Debian's packages gcc-mingw-w64-x86-64-posix and g++-mingw-w64-x86-64-posix" \
            "$(package_version gcc-mingw-w64-x86-64-posix), under the GCC Runtime Library Exception."
        echo
        cat /usr/share/doc/gcc-mingw-w64-x86-64-posix/copyright
    } | section "gcc-mingw-w64-x86-64-posix, g++-mingw-w64-x86-64-posix" "GCC's runtime libraries (libgcc, libstdc++)"
} >"$output"

# The installer's licence page: UTF-8 with its byte order mark, which NSIS needs to read it so.
{
    printf '\xef\xbb\xbf'
    cat "$licence"
    cat <<'PAGE'

----

surabe.exe には、ほかの作者によるライブラリ（GNU LGPL 3 の
Qt など）が含まれています。それぞれの著作権表示とライセンスは、
surabe.exe と同じフォルダーに入る THIRD-PARTY-NOTICES.txt に
あります。

surabe.exe also holds libraries by other authors (Qt, under the
GNU LGPL 3, and others): their copyright notices and licences are
in THIRD-PARTY-NOTICES.txt, installed beside surabe.exe.
PAGE
} >"$licence_page"
