#!/usr/bin/env bash
# Checks that the Windows download is reproducible: this tree, which must be committed, is built
# here, and a clean copy of its commit in a folder elsewhere, both unsigned and without running
# the tests (scripts/build-windows.sh --no-tests); surabe.exe, the zip and the installer of the
# two must be the same bytes. The copy is removed when they are, and kept to compare when not.
# Usage: scripts/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "Uncommitted changes: the copy is built from the commit, so commit them first." >&2
    git status --short --untracked-files=no >&2
    exit 1
fi
# A signature holds the time of signing: the builds compared are unsigned.
unset SURABE_SIGN_PKCS12 SURABE_SIGN_PASSWORD
# The copy has no history to take the commit's time from.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

copy=$(mktemp -d -t surabe-reproducible.XXXXXX)
keep=""
trap '[[ -n $keep ]] || rm -rf "$copy"' EXIT
git archive --format=tar --prefix=surabe/ HEAD | tar -x -C "$copy"
scripts/build-windows.sh --no-tests
(cd "$copy/surabe" && scripts/build-windows.sh --no-tests)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
different=()
for file in surabe.exe "surabe-$version-win64.zip" "surabe-$version-win64.exe"; do
    if cmp "build-windows/$file" "$copy/surabe/build-windows/$file"; then
        echo "same bytes: $file"
    else
        different+=("$file")
    fi
done
if [[ ${#different[@]} -gt 0 ]]; then
    keep=yes
    echo "NOT REPRODUCIBLE: ${different[*]} differ from the copy's in $copy/surabe/build-windows" >&2
    exit 1
fi
echo "Reproducible: two builds of $(git rev-parse --short HEAD) make the same surabe.exe, zip and installer."
