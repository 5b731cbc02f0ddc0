#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source package, once, into a
# cache folder outside the tree; prints that folder. A cache that is present is reused as it is.
# Before Qt, zlib, libpng and libjpeg-turbo are built from Debian's source packages as static
# libraries into the same folder: Qt reads PNG and JPEG through them, and so does the game, which
# finds them there too, so that surabe.exe has one copy of each. So are the game's own libwebp
# (WebP pictures), giflib (GIF pictures) and Little CMS (colour profiles), which Qt does not use.
# Qt's source is the version of the host tools (moc, rcc, uic), which the cross build and the
# game's build use from Debian, so the two must be the same Qt. Each library's is Debian's newest
# source package of the upstream version the Linux build compiles against (scripts/debian-sources.sh
# says which, when a mirror lacks it). The folder's name follows the sources actually taken, and the
# folder keeps, under share/notices, each one's copyright and licence and where it came from.
# Usage: scripts/build-windows-qt.sh    (SURABE_QT_CACHE overrides the cache root)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake
source "$here/scripts/debian-sources.sh"

# Only what the game and its tests use: Core, Gui, Widgets, Test, the windows and offscreen
# platforms, with Qt's bundled PCRE, HarfBuzz and FreeType and the image libraries built here.
# Debian's tarball has no wintab (tablet events), and without Direct2D 1.1 the DirectWrite font
# database still links. Optimized for size: what the game does is never bound by Qt's speed, and
# a smaller program starts sooner.
options=(
    -static -static-runtime -release -optimize-size -xplatform win32-g++ -no-pkg-config
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-zstd
    -system-zlib -system-libpng -system-libjpeg
    -qt-pcre -qt-harfbuzz -qt-freetype
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-androiddeployqt -no-feature-tabletevent
    -no-feature-direct2d1_1
)
# Widgets, documents and services that neither the game nor its tests use: less to build, and
# less in surabe.exe. Kept: the progress bar and dialog, the Fusion and Windows styles, the
# accessibility of every control, the image formats a picture may come in, and what the themed
# Windows style draws whether or not a program shows it (tab bars, tree and table views, text
# editors, the input dialog).
lean_from=${#options[@]}
for feature in \
    treewidget tablewidget columnview datawidgetmapper undoview \
    commandlinkbutton datetimeedit calendarwidget textbrowser fontcombobox splashscreen \
    splitter lcdnumber dial toolbox dockwidget mdiarea formlayout scroller \
    graphicsview graphicseffect syntaxhighlighter keysequenceedit style-stylesheet \
    colordialog filedialog fontdialog errormessage wizard fscompleter \
    filesystemmodel pdf textodfwriter textmarkdownreader textmarkdownwriter cssparser \
    vulkan systemtrayicon sessionmanager movie picture undocommand undostack undogroup \
    imageformat_xbm sharedmemory systemsemaphore \
    jalalicalendar islamiccivilcalendar hijricalendar; do
    options+=("-no-feature-$feature")
done
# The libraries: static only, without their programs and tests where their build can leave them
# out. libpng calls its programs PNG_TOOLS from 1.6.41 on, PNG_EXECUTABLES before.
png_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF -DPNG_EXECUTABLES=OFF)
# With its SIMD code, assembled by nasm: a build without would be slower, not broken, so its
# absence stops the build rather than passing unseen.
jpeg_options=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON)
# libwebp with its encoder (the tests make WebP pictures) but none of its programs.
webp_options=(
    -DBUILD_SHARED_LIBS=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
)
# Little CMS builds with autotools alone (its Meson build is newer than some of Debian's): the
# library and its headers, without the programs that would want libjpeg and libtiff.
lcms_options=(--disable-shared --enable-static --without-jpeg --without-tiff --without-zlib)
# giflib's own makefile, its static library alone (its programs and documentation need more).
gif_options=(libgif.a OFLAGS=-O2)

# Source package and version (e.g. qt6-base 6.4.2+dfsg-10) of an installed package: the source's
# own version, not the binary's, which a rebuild of the binary alone gives a +bN.
installed_source() {
    dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"
}
read -r qt_name qt_installed < <(installed_source qt6-base-dev-tools)
read -r zlib_name zlib_installed < <(installed_source zlib1g-dev)
read -r png_name png_installed < <(installed_source libpng-dev)
read -r jpeg_name jpeg_installed < <(installed_source libjpeg-dev)
read -r webp_name webp_installed < <(installed_source libwebp-dev)
read -r lcms_name lcms_installed < <(installed_source liblcms2-dev)
read -r gif_name gif_installed < <(installed_source libgif-dev)
qt_version=$(upstream_version "$qt_installed")
qt_version=${qt_version%%+*}
# From Qt 6.7 on, the Windows 11 style, in the plugin that also holds the Windows Vista style,
# includes the headers of widgets whatever Qt is configured with (graphics effects, command link
# buttons, ...): there the cuts of widgets and services above are left out, and Qt keeps only
# the modules, libraries and platforms chosen first.
if dpkg --compare-versions "$qt_version" ge 6.7; then
    options=("${options[@]:0:lean_from}")
fi
host_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
cache_root=${SURABE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/surabe}
mkdir -p "$cache_root"
work=$(mktemp -d "${TMPDIR:-/tmp}/surabe-qt-win.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The source packages come through a private list of deb-src entries made from the system's own
# entries, so that the system's apt configuration is left alone.
mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/src"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$file"
done > "$work/apt/sources.list"
for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && sed 's/^Types:.*$/Types: deb-src/' "$file" && echo
done > "$work/apt/parts/system.sources" || true
apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts"
    -o "Dir::State::Lists=$work/apt/lists"
)
apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 || {
    cat "$work/apt-update.log" >&2
    exit 1
}

listed_versions() {
    apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p'
}
# Fetches one candidate of the source package $fetch_name into a fresh folder under
# $work/src/$fetch_name (apt leaves what it got of a failed try behind) and unpacks it there.
fetch_into_work() {
    local kind=$1 version=$2 into=$work/src/$fetch_name/$1-$2
    rm -rf "$into"
    mkdir -p "$into"
    local only=()
    [[ $kind == package ]] || only=(--tar-only)
    (cd "$into" && apt-get "${apt_options[@]}" -q source "${only[@]}" "$fetch_name=$version") >>"$work/fetch.log" 2>&1 &&
        { [[ $kind == package ]] || unpack_tarballs "$into"; } || { rm -rf "$into"; return 1; }
}
unpack_tarballs() {
    local tarball
    for tarball in "$1"/*.orig.tar.*; do
        [[ $tarball == *.asc ]] || tar -xf "$tarball" -C "$1" || return 1
    done
}
# The source tree a fetch unpacked.
unpacked_tree() {
    find "$work/src/$1/$2-$3" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
# Whether a candidate of $fetch_name is served, without fetching the (large) upstream tarball:
# for a source package, its .dsc and Debian tarball are fetched; a listed upstream tarball is
# taken as served, and the build stops if it is not.
probe_served() {
    local kind=$1 version=$2 uri name
    [[ $kind == package ]] || return 0
    mkdir -p "$work/probe"
    apt-get "${apt_options[@]}" -q source --print-uris "$fetch_name=$version" 2>/dev/null |
        sed -n "s/^'\([^']*\)' \([^ ]*\) .*/\1 \2/p" >"$work/probe/uris"
    [[ -s $work/probe/uris ]] || return 1
    while read -r uri name; do
        [[ $name == *.orig.tar.* ]] && continue
        /usr/lib/apt/apt-helper download-file "$uri" "$work/probe/$name" >>"$work/fetch.log" 2>&1 || return 1
    done <"$work/probe/uris"
}
# The source of one library: "KIND VERSION FOLDER", the folder being the unpacked source tree.
library_source() {
    local name=$1 installed=$2 versions=() kind version
    mapfile -t versions < <(listed_versions "$name")
    fetch_name=$name
    read -r kind version < <(choose_source fetch_into_work "$installed" "${versions[@]}") || {
        echo "No source of $name is served: neither Debian's source package nor the upstream tarball of any of: ${versions[*]:-(none listed)}" >&2
        return 1
    }
    echo "$kind $version $(unpacked_tree "$name" "$kind" "$version")"
}
tell_kind() { # NAME KIND VERSION INSTALLED
    if [[ $2 == upstream ]]; then
        echo "WARNING: $1: no Debian source package of upstream version $(upstream_version "$3") is served;" \
            "built from its upstream tarball, WITHOUT Debian's changes and security fixes (the download's notices say so)" >&2
    elif [[ $3 != "$4" ]]; then
        echo "$1: Debian's source package $3 (the installed -dev package is $4)" >&2
    fi
}
read -r zlib_kind zlib_version zlib_dir < <(library_source "$zlib_name" "$zlib_installed") || exit 1
read -r png_kind png_version png_dir < <(library_source "$png_name" "$png_installed") || exit 1
read -r jpeg_kind jpeg_version jpeg_dir < <(library_source "$jpeg_name" "$jpeg_installed") || exit 1
read -r webp_kind webp_version webp_dir < <(library_source "$webp_name" "$webp_installed") || exit 1
read -r lcms_kind lcms_version lcms_dir < <(library_source "$lcms_name" "$lcms_installed") || exit 1
read -r gif_kind gif_version gif_dir < <(library_source "$gif_name" "$gif_installed") || exit 1
# Qt: the host tools' version alone; its source package, or failing that its upstream tarball.
fetch_name=$qt_name
if ! listed_versions "$qt_name" | grep -qxF -- "$qt_installed"; then
    echo "No source package $qt_name $qt_installed: is the installed Qt older than the archive's? Upgrade qt6-base-dev-tools." >&2
    exit 1
fi
read -r qt_kind _ < <(choose_source probe_served "$qt_installed" "$qt_installed") || {
    echo "No source of $qt_name $qt_installed is served" >&2
    exit 1
}
# Said at every build, cached or not: a download built without Debian's changes is never silent.
tell_kind "$zlib_name" "$zlib_kind" "$zlib_version" "$zlib_installed"
tell_kind "$png_name" "$png_kind" "$png_version" "$png_installed"
tell_kind "$jpeg_name" "$jpeg_kind" "$jpeg_version" "$jpeg_installed"
tell_kind "$webp_name" "$webp_kind" "$webp_version" "$webp_installed"
tell_kind "$lcms_name" "$lcms_kind" "$lcms_version" "$lcms_installed"
tell_kind "$gif_name" "$gif_kind" "$gif_version" "$gif_installed"
tell_kind "$qt_name" "$qt_kind" "$qt_installed" "$qt_installed"

tag=$(printf '%s\n' "$qt_name $qt_kind $qt_installed" "${options[@]}" \
    "$zlib_name $zlib_kind $zlib_version" \
    "$png_name $png_kind $png_version" "${png_options[@]}" \
    "$jpeg_name $jpeg_kind $jpeg_version" "${jpeg_options[@]}" \
    "$webp_name $webp_kind $webp_version" "${webp_options[@]}" "$lcms_name $lcms_kind $lcms_version" "${lcms_options[@]}" \
    "$gif_name $gif_kind $gif_version" "${gif_options[@]}" \
    "$(cat "$toolchain")" "$(cat "$here/scripts/debian-sources.sh")" |
    sha256sum | cut -c1-10)
prefix=$cache_root/qt-$qt_version-win64-static-$tag
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

log=$cache_root/qt-$qt_version-win64-static-$tag.log
rm -rf "$prefix"
echo "Building static Qt $qt_version for Windows into $prefix (log: $log); this takes half an hour or more" >&2
# From here on everything goes to the log; a build that fails shows the log's end.
exec 3>&1 4>&2 >"$log" 2>&1
trap 'status=$?; rm -rf "$work"; if ((status != 0)); then tail -n 40 "$log" >&4; fi' EXIT
fetch_into_work "$qt_kind" "$qt_installed" || { echo "Could not fetch the source of $qt_name $qt_installed" >&4; exit 1; }
qt_dir=$(unpacked_tree "$qt_name" "$qt_kind" "$qt_installed")

# What the download owes each library: its copyright and licence, from Debian's source package
# (debian/copyright) or, for a bare upstream tarball, the tarball's own licence files, under a line
# that says which source it is, and the credit its licence asks the program's documentation to give.
notices=$prefix/share/notices
write_notice() { # COMPONENT SOURCE_NAME KIND VERSION SOURCE_DIR CREDIT [EXTRA_FILE...]
    local component=$1 name=$2 kind=$3 version=$4 dir=$5 credit=$6 file
    shift 6
    mkdir -p "$notices"
    {
        [[ -z $credit ]] || echo "Credit: $credit"
        if [[ $kind == package ]]; then
            echo "Built from Debian's source package $name $version."
            echo
            cat "$dir/debian/copyright"
        else
            echo "Built from the upstream source of $name $(upstream_version "$version") as Debian's archive serves it"
            echo "(the tarball of $version), without Debian's changes: fixes Debian made to it are missing."
            # zlib's tarball states its licence in its README alone.
            local licences=()
            for file in "$dir"/LICENSE* "$dir"/COPYING* "$dir"/COPYRIGHT* "$dir"/README.ijg; do
                [[ -f $file ]] && licences+=("$file")
            done
            ((${#licences[@]} > 0)) || licences=("$dir/README")
            for file in "${licences[@]}"; do
                echo
                echo "--- $(basename "$file")"
                cat "$file"
            done
        fi
        for file in "$@"; do
            echo
            echo "--- $(basename "$file")"
            cat "$file"
        done
    } >"$notices/$component.txt"
}

# Each library is cross-compiled for Windows and installed into the prefix, where the next ones and
# Qt find what is already there: the prefix is a root of their searches.
configure_library() {
    local name=$1 source_dir=$2
    shift 2
    cmake -S "$source_dir" -B "$work/build-$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@"
}
build_library() {
    configure_library "$@"
    nice cmake --build "$work/build-$1" --parallel "$(nproc)"
    cmake --install "$work/build-$1"
}
# zlib's build makes its DLL too, from a resource file Debian's source leaves out: only the static
# library is built, and installed under the name its zlib.pc links (-lz).
configure_library zlib "$zlib_dir" -DSKIP_INSTALL_LIBRARIES=ON
nice cmake --build "$work/build-zlib" --target zlibstatic
cmake --install "$work/build-zlib"
install -D -m 644 "$work/build-zlib/libzlibstatic.a" "$prefix/lib/libz.a"
build_library libpng "$png_dir" "${png_options[@]}"
build_library libjpeg-turbo "$jpeg_dir" "${jpeg_options[@]}"
build_library libwebp "$webp_dir" "${webp_options[@]}"
mingw_triple=x86_64-w64-mingw32
(
    cd "$lcms_dir"
    ./configure --host=$mingw_triple CC=$mingw_triple-gcc-posix AR=$mingw_triple-ar RANLIB=$mingw_triple-ranlib \
        --prefix="$prefix" "${lcms_options[@]}"
    nice make -C src -j "$(nproc)" install
    make -C include install
)
(
    cd "$gif_dir"
    nice make -j "$(nproc)" CC=$mingw_triple-gcc-posix AR=$mingw_triple-ar "${gif_options[@]}"
    install -D -m 644 libgif.a "$prefix/lib/libgif.a"
    install -D -m 644 gif_lib.h "$prefix/include/gif_lib.h"
)

mkdir -p "$work/build"
cd "$work/build"
"$qt_dir/configure" -prefix "$prefix" -qt-host-path /usr "${options[@]}" -- \
    -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$host_multiarch/cmake
nice cmake --build . --parallel "$(nproc)"
cmake --install .

write_notice zlib "$zlib_name" "$zlib_kind" "$zlib_version" "$zlib_dir" ""
write_notice libpng "$png_name" "$png_kind" "$png_version" "$png_dir" ""
write_notice libjpeg-turbo "$jpeg_name" "$jpeg_kind" "$jpeg_version" "$jpeg_dir" \
    "This software is based in part on the work of the Independent JPEG Group."
# libwebp's licence asks for its patent grant to travel with it too.
write_notice libwebp "$webp_name" "$webp_kind" "$webp_version" "$webp_dir" "" "$webp_dir/PATENTS"
write_notice lcms2 "$lcms_name" "$lcms_kind" "$lcms_version" "$lcms_dir" ""
write_notice giflib "$gif_name" "$gif_kind" "$gif_version" "$gif_dir" ""
# Qt's copyright covers the libraries it bundles (FreeType, HarfBuzz, PCRE2, double-conversion and
# others); Qt is taken under the LGPL 3, which is the GPL 3 with its additional permissions.
# FreeType is taken under its own licence, which asks for a credit with the year of its release.
freetype_year=$(sed -n 's/^ \* Copyright (C) [0-9]*-\([0-9]*\) by$/\1/p' \
    "$qt_dir/src/3rdparty/freetype/include/freetype/freetype.h" | head -n 1)
write_notice qt "$qt_name" "$qt_kind" "$qt_installed" "$qt_dir" \
    "Portions of this software are copyright © ${freetype_year:?} The FreeType Project (www.freetype.org). All rights reserved." \
    "$qt_dir/LICENSES/LGPL-3.0-only.txt" "$qt_dir/LICENSES/GPL-3.0-only.txt"

# Marked only when whole: a build that stopped half way is made again.
touch "$prefix/.complete"
echo "$prefix" >&3
