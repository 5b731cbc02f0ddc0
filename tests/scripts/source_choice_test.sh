#!/usr/bin/env bash
# Which Debian source the Windows build takes for a library, against a pretend mirror: each case
# gives the installed version, the versions the archive lists, those whose whole source package
# the mirror serves and those whose upstream tarball alone it serves, and the choice expected.
# Usage: source_choice_test.sh SCRIPTS_DIR
set -uo pipefail
source "$1/debian-sources.sh"

served_whole=() served_tarball=()
pretend_fetch() {
    local kind=$1 version=$2 served
    if [[ $kind == package ]]; then
        for served in "${served_whole[@]}"; do [[ $served == "$version" ]] && return 0; done
    else
        # A whole source package holds its upstream tarball too.
        for served in "${served_whole[@]}" "${served_tarball[@]}"; do [[ $served == "$version" ]] && return 0; done
    fi
    return 1
}

failures=0
# name | installed | listed | served whole | upstream tarball only | expected ("none": no source)
while IFS='|' read -r name installed listed whole tarball expected; do
    name=$(xargs <<<"$name")
    [[ -n $name && $name != \#* ]] || continue
    read -ra listed_versions <<<"$listed"
    read -ra served_whole <<<"$whole"
    read -ra served_tarball <<<"$tarball"
    chosen=$(choose_source pretend_fetch "$(xargs <<<"$installed")" "${listed_versions[@]}") || chosen=none
    expected=$(xargs <<<"$expected")
    if [[ $chosen != "$expected" ]]; then
        echo "FAIL: $name: took \"$chosen\", expected \"$expected\""
        failures=$((failures + 1))
    fi
done <<'CASES'
installed gone, newer revision whole, newest tarball only | 1.6.39-2+deb12u4 | 1.6.39-2+deb12u5 1.6.39-2+deb12u6 | 1.6.39-2+deb12u5 | 1.6.39-2+deb12u6 | package 1.6.39-2+deb12u5
both revisions whole: the newest                          | 1.6.39-2+deb12u4 | 1.6.39-2+deb12u6 1.6.39-2+deb12u5 | 1.6.39-2+deb12u5 1.6.39-2+deb12u6 | | package 1.6.39-2+deb12u6
a tenth update is newer than a ninth                      | 1.0-1+deb12u9 | 1.0-1+deb12u9 1.0-1+deb12u10 | 1.0-1+deb12u9 1.0-1+deb12u10 | | package 1.0-1+deb12u10
installed listed and whole, a newer revision too          | 1:1.2.13.dfsg-1 | 1:1.2.13.dfsg-1 1:1.2.13.dfsg-1+deb12u1 | 1:1.2.13.dfsg-1 1:1.2.13.dfsg-1+deb12u1 | | package 1:1.2.13.dfsg-1+deb12u1
an older revision whole rather than a bare tarball        | 2.0-3 | 2.0-2 2.0-3 | 2.0-2 | 2.0-3 | package 2.0-2
no package whole: the tarball of the installed upstream   | 1.6.39-2+deb12u4 | 1.6.39-2+deb12u5 1.6.39-2+deb12u6 | | 1.6.39-2+deb12u6 | upstream 1.6.39-2+deb12u6
the installed upstream before a newer upstream package    | 1.6.43-1 | 1.6.44-1 1.6.43-1 | 1.6.44-1 | 1.6.43-1 | upstream 1.6.43-1
installed upstream not served: the newest listed         | 2.1.5-2 | 2.1.4-1 2.1.5-3~bpo 3.0.0-1 | 2.1.4-1 3.0.0-1 | | package 3.0.0-1
the epoch ranks before the upstream version               | 1:1.2.13-1 | 2.0-1 1:1.2.12-1 | 2.0-1 1:1.2.12-1 | | package 1:1.2.12-1
a native package has no revision                          | 3.1 | 3.0 3.1 | 3.0 3.1 | | package 3.1
nothing served                                            | 1.0-1 | 1.0-1 1.0-2 | | | none
nothing listed                                            | 1.0-1 | | | | none
CASES

if ((failures > 0)); then
    exit 1
fi
echo "every source choice as expected"
