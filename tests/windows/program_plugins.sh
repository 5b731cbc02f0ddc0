#!/usr/bin/env bash
# The plugins linked into a static Windows program, read off the program itself: each static
# plugin carries its class name in its metadata, so a plugin the program lacks has no name in it.
# Usage: program_plugins.sh PROGRAM CLASS...   e.g. surabe.exe QWindowsIntegrationPlugin
set -euo pipefail
program=$1
shift
missing=()
for class in "$@"; do
    grep -aq -- "$class" "$program" || missing+=("$class")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: $(basename "$program") lacks the plugins ${missing[*]}" >&2
    exit 1
fi
echo "$(basename "$program") has $*"
