#!/usr/bin/env bash
# Every library linked into surabe.exe has its notice in THIRD-PARTY-NOTICES.txt. The linker's map
# names each archive a member was taken from and each object file loaded; each is traced to what
# it belongs to: the game's own build, the static Qt's folder (Qt, or a library built with it), or
# the Debian package that installed it. That name must open a section of the notices ("==== NAMES:").
# Usage: linked_notices.sh MAP NOTICES QT_PREFIX BUILD_DIR
set -euo pipefail
map=$1 notices=$2 qt_prefix=$(realpath "$3") build_dir=$(realpath "$4")
cd "$build_dir" # the map names the game's own files from the build folder

# What the program is made of: the archives members were taken from, and the objects loaded.
mapfile -t inputs < <(
    {
        sed -n '/^Archive member included/,/^Discarded input sections/{s/^\([^ (][^(]*\.a\)(.*/\1/p}' "$map"
        sed -n 's/^LOAD \(.*\.\(o\|obj\)\)$/\1/p' "$map"
    } | while read -r path; do realpath -m "$path"; done | sort -u
)
((${#inputs[@]} > 0)) || { echo "FAIL: no input read from the map $map"; exit 1; }

# The notice an input needs. The libraries built with Qt: by the file's name.
owner() {
    local path=$1
    case $path in
    "$build_dir"/*) echo surabe ;;
    "$qt_prefix"/lib/libz.a) echo zlib ;;
    "$qt_prefix"/lib/libpng*.a) echo libpng ;;
    "$qt_prefix"/lib/libjpeg.a) echo libjpeg-turbo ;;
    "$qt_prefix"/lib/libwebp*.a | "$qt_prefix"/lib/libsharpyuv.a) echo libwebp ;;
    "$qt_prefix"/lib/liblcms2.a) echo lcms2 ;;
    "$qt_prefix"/lib/libgif.a) echo giflib ;;
    "$qt_prefix"/*) echo qt ;;
    *) { dpkg-query -S "$path" 2>/dev/null || true; } | head -n 1 | cut -d: -f1 ;;
    esac
}
declare -A needed=()
for path in "${inputs[@]}"; do
    name=$(owner "$path")
    [[ -n $name ]] || { echo "FAIL: $path is linked into the program, from no package or build we know"; exit 1; }
    needed[$name]+=" $(basename "$path")"
done

failures=0
for name in "${!needed[@]}"; do
    [[ $name == surabe ]] && continue # the game's own, under LICENSE.txt
    if ! grep -Eq "^==== ([^:]*, )?${name//+/\\+}(, [^:]*)?: " "$notices"; then
        echo "FAIL: no notice for $name, linked in:${needed[$name]}"
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "every library linked in has its notice: $(printf '%s ' "${!needed[@]}" | tr ' ' '\n' | sort | xargs)"
