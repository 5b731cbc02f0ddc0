#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source package, once, into a
# cache folder outside the tree; prints that folder. A cache that is present is reused as it is.
# Before Qt, zlib, libpng and libjpeg-turbo are built from Debian's source packages as static
# libraries into the same folder: Qt reads PNG and JPEG through them, and so does the game, which
# finds them there too, so that surabe.exe has one copy of each.
# Each source is the version of an installed package: Qt's that of the host tools (moc, rcc, uic),
# which the cross build and the game's build use from Debian, so the two must be the same Qt; the
# libraries' that of the -dev packages the Linux build compiles against.
# Usage: scripts/build-windows-qt.sh    (SURABE_QT_CACHE overrides the cache root)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake

# Only what the game and its tests use: Core, Gui, Widgets, Test, the windows and offscreen
# platforms, with Qt's bundled PCRE, HarfBuzz and FreeType and the image libraries built here.
# Debian's tarball has no wintab (tablet events), and without Direct2D 1.1 the DirectWrite font
# database still links.
options=(
    -static -static-runtime -release -xplatform win32-g++ -no-pkg-config
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-zstd
    -system-zlib -system-libpng -system-libjpeg
    -qt-pcre -qt-harfbuzz -qt-freetype
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-androiddeployqt -no-feature-tabletevent
    -no-feature-direct2d1_1
)
# The libraries: static only, without their programs and tests where their build can leave them
# out. libpng calls its programs PNG_TOOLS from 1.6.41 on, PNG_EXECUTABLES before.
png_options=(-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_TOOLS=OFF -DPNG_EXECUTABLES=OFF)
# With its SIMD code, assembled by nasm: a build without would be slower, not broken, so its
# absence stops the build rather than passing unseen.
jpeg_options=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON)

# Source package and version (e.g. qt6-base=6.4.2+dfsg-10) of an installed package: the source's
# own version, not the binary's, which a rebuild of the binary alone gives a +bN.
installed_source() {
    dpkg-query -W -f='${source:Package}=${source:Version}' "$1"
}
qt_source=$(installed_source qt6-base-dev-tools)
zlib_source=$(installed_source zlib1g-dev)
png_source=$(installed_source libpng-dev)
jpeg_source=$(installed_source libjpeg-dev)

host_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
qt_version=${qt_source#*=}
qt_version=${qt_version%%+*}
qt_version=${qt_version%%-*}
tag=$(printf '%s\n' "$qt_source" "${options[@]}" "$zlib_source" \
    "$png_source" "${png_options[@]}" "$jpeg_source" "${jpeg_options[@]}" "$(cat "$toolchain")" |
    sha256sum | cut -c1-10)
cache_root=${SURABE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/surabe}
prefix=$cache_root/qt-$qt_version-win64-static-$tag
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/surabe-qt-win.XXXXXX")
log=$cache_root/qt-$qt_version-win64-static-$tag.log
rm -rf "$prefix"
mkdir -p "$cache_root"
echo "Building static Qt $qt_version for Windows into $prefix (log: $log); this takes up to an hour" >&2
# From here on everything goes to the log; a build that fails shows the log's end.
exec 3>&1 4>&2 >"$log" 2>&1
trap 'status=$?; rm -rf "$work"; if ((status != 0)); then tail -n 40 "$log" >&4; fi' EXIT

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
apt-get "${apt_options[@]}" -q update

# Unpacks a source package of the given version (SOURCE=VERSION) into a folder of its own and prints
# the folder it makes. The archive keeps only the newest version of a package: an installed one older
# than that has to be upgraded. With --library, a library whose version the archive (or a mirror)
# holds no source package of is taken at the archive's own, and where a mirror holds only the
# version's upstream tarball, from that alone, without Debian's changes: the Windows build compiles
# against its own copy, not the system's. Qt's version must be the host tools' own, with Debian's
# changes.
fetch_source() {
    local name=${1%%=*} into=$work/src/${1%%=*}
    mkdir -p "$into"
    (cd "$into" && apt-get "${apt_options[@]}" -q source "$1") >&2 ||
        { [[ ${2:-} == --library ]] && (cd "$into" && apt-get "${apt_options[@]}" -q source "$name") >&2; } ||
        { [[ ${2:-} == --library ]] && fetch_upstream "$1" "$into"; } || {
        echo "No source package $1: is the installed package older than the archive's?" >&4
        return 1
    }
    find "$into" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
fetch_upstream() {
    rm -rf "${2:?}"/*
    (cd "$2" && apt-get "${apt_options[@]}" -q source --tar-only "$1") >&2 || return 1
    local tarball
    for tarball in "$2"/*.orig.tar.*; do
        [[ $tarball == *.asc ]] || tar -xf "$tarball" -C "$2" || return 1
    done
    echo "Only the upstream source of $1 could be fetched: it is built without Debian's changes" >&4
}
zlib_dir=$(fetch_source "$zlib_source" --library)
png_dir=$(fetch_source "$png_source" --library)
jpeg_dir=$(fetch_source "$jpeg_source" --library)
qt_dir=$(fetch_source "$qt_source")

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

mkdir -p "$work/build"
cd "$work/build"
"$qt_dir/configure" -prefix "$prefix" -qt-host-path /usr "${options[@]}" -- \
    -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$host_multiarch/cmake
nice cmake --build . --parallel "$(nproc)"
cmake --install .

# Marked only when whole: a build that stopped half way is made again.
touch "$prefix/.complete"
echo "$prefix" >&3
