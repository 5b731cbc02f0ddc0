# Which Debian source the Windows build takes for a library, sourced by build-windows-qt.sh and by
# its test. The Windows build compiles its own copy of each library, so it need not be the very
# version installed for the Linux build: a machine may come with a -dev package older than any the
# archive still lists, and a mirror may serve a version's upstream tarball without its .dsc and
# Debian tarball. What is taken, the first that the mirror serves:
#   1. a source package (Debian's changes included) of the installed upstream version, newest
#      Debian revision first: the security fixes of the newest, the same library as Linux's;
#   2. the upstream tarball of that version, without Debian's changes;
#   3. failing both, another listed version, newest first, as a source package, then as a tarball.

# The upstream part of a Debian version: no epoch, no Debian revision.
upstream_version() {
    local version=${1#*:}
    [[ $version == *-* ]] && version=${version%-*}
    printf '%s\n' "$version"
}

# Prints "KIND VERSION" lines, most wanted first, KIND being "package" or "upstream".
# Usage: source_candidates INSTALLED_VERSION LISTED_VERSION...
source_candidates() {
    local installed=$1 version
    shift
    local wanted
    wanted=$(upstream_version "$installed")
    local newest_first=()
    mapfile -t newest_first < <(printf '%s\n' "$@" | sort -u | newest_first_versions)
    local same=() other=()
    for version in "${newest_first[@]}"; do
        [[ -n $version ]] || continue
        if [[ $(upstream_version "$version") == "$wanted" ]]; then
            same+=("$version")
        else
            other+=("$version")
        fi
    done
    for version in "${same[@]}"; do echo "package $version"; done
    for version in "${same[@]}"; do echo "upstream $version"; done
    for version in "${other[@]}"; do
        echo "package $version"
        echo "upstream $version"
    done
}

# Sorts Debian versions on standard input, newest first (dpkg's own comparison).
newest_first_versions() {
    local versions=() version i j
    mapfile -t versions
    # An insertion sort: a package lists a handful of versions.
    for ((i = 1; i < ${#versions[@]}; i++)); do
        version=${versions[i]}
        for ((j = i - 1; j >= 0; j--)); do
            dpkg --compare-versions "${versions[j]}" lt "$version" || break
            versions[j + 1]=${versions[j]}
        done
        versions[j + 1]=$version
    done
    ((${#versions[@]} == 0)) || printf '%s\n' "${versions[@]}"
}

# Tries the candidates in order with FETCH KIND VERSION (a command that fetches and unpacks one
# candidate, failing when the mirror does not serve it) and prints the "KIND VERSION" of the first
# that it fetched; fails when none was.
# Usage: choose_source FETCH INSTALLED_VERSION LISTED_VERSION...
choose_source() {
    local fetch=$1 kind version
    shift
    while read -r kind version; do
        if "$fetch" "$kind" "$version" </dev/null; then
            echo "$kind $version"
            return 0
        fi
    done < <(source_candidates "$@")
    return 1
}
