#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source package, once, into a
# cache folder outside the tree; prints that folder. A cache that is present is reused as it is.
# The source is the version of the installed host tools (moc, rcc, uic), which the cross build
# and the game's build use from Debian: the two must be the same Qt.
# Usage: scripts/build-windows-qt.sh    (SURABE_QT_CACHE overrides the cache root)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64-x86_64.cmake

# Only what the game and its tests use: Core, Gui, Widgets, Test, the windows and offscreen
# platforms, with Qt's bundled libraries. Debian's tarball has no wintab (tablet events), and
# without Direct2D 1.1 the DirectWrite font database still links.
options=(
    -static -static-runtime -release -xplatform win32-g++ -no-pkg-config
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-zstd -no-libjpeg
    -qt-zlib -qt-pcre -qt-harfbuzz -qt-libpng -qt-freetype
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-androiddeployqt -no-feature-tabletevent
    -no-feature-direct2d1_1
)

# The source package's version, not the binary's: a rebuild of the binary alone adds +bN to it.
host_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)  # e.g. 6.4.2+dfsg-10
host_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
qt_version=${host_version%%+*}
qt_version=${qt_version%%-*}
tag=$(printf '%s\n' "$host_version" "${options[@]}" "$(cat "$toolchain")" | sha256sum | cut -c1-10)
cache_root=${SURABE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/surabe}
prefix=$cache_root/qt-$qt_version-win64-static-$tag
if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/surabe-qt-win.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$cache_root/qt-$qt_version-win64-static-$tag.log
rm -rf "$prefix"
mkdir -p "$cache_root"
echo "Building static Qt $qt_version for Windows into $prefix (log: $log); this takes about half an hour" >&2

# The source package through a private list of deb-src entries made from the system's own
# entries, so that the system's apt configuration is left alone.
mkdir -p "$work/apt/lists/partial" "$work/src"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$file"
done > "$work/apt/sources.list"
for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && sed 's/^Types:.*$/Types: deb-src/' "$file" && echo
done > "$work/apt/sources.sources" || true
mkdir -p "$work/apt/parts"
mv "$work/apt/sources.sources" "$work/apt/parts/system.sources"
apt_options=(
    -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts"
    -o "Dir::State::Lists=$work/apt/lists"
)
apt-get "${apt_options[@]}" -q update >>"$log" 2>&1
(cd "$work/src" && apt-get "${apt_options[@]}" -q source "qt6-base=$host_version") >>"$log" 2>&1
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[[ -n $source_dir ]] || { echo "qt6-base $host_version: no source unpacked (see $log)" >&2; exit 1; }

mkdir -p "$work/build"
cd "$work/build"
{
    "$source_dir/configure" -prefix "$prefix" -qt-host-path /usr "${options[@]}" -- \
        -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$host_multiarch/cmake
    nice cmake --build . --parallel "$(nproc)"
    cmake --install .
} >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }

# Marked only when whole: a build that stopped half way is made again.
touch "$prefix/.complete"
echo "$prefix"
