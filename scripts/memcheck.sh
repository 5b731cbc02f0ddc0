#!/usr/bin/env bash
# Runs the picture code under valgrind's memcheck: AddressSanitizer cannot see pixels that a
# decoder left uninitialised, memcheck can. First the picture tests, then the picture fuzz
# target's seeds, and its corpus and findings where a fuzz run left them (build-fuzz/), replayed
# by a plain build of the target. Needs the default build (./run-tests makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
# libjpeg-turbo's SIMD code reads lanes that memcheck takes for uninitialised, though they never
# reach a pixel (its plain code gives the very same pixels): the JPEGs are checked through that.
export JSIMD_FORCENONE=1
memcheck=(valgrind --error-exitcode=1 --leak-check=no --track-origins=yes --quiet)
for test in picture_test bitmap_test cache_test; do
    "${memcheck[@]}" "$build/tests/$test"
done
"${memcheck[@]}" "$build/tests/photo_test"
"${memcheck[@]}" "$build/tests/mainwindow_test" unreadablePictureGivesANumberedBoard solvedBoardShowsThePreviewPixelForPixel

"$build/tests/fuzz/make_seeds" "$build/seeds" >/dev/null
inputs=("$build/seeds/picture")
for folder in build-fuzz/corpus/picture build-fuzz/findings/picture; do
    [[ -d $folder ]] && inputs+=("$folder")
done
echo "== memcheck over the picture inputs: ${inputs[*]}"
"${memcheck[@]}" "$build/tests/fuzz/picture_replay" "${inputs[@]}"
