#!/usr/bin/env bash
# Signs Windows programs in place (Authenticode, SHA-256) with the code-signing certificate the
# environment names: SURABE_SIGN_PKCS12, a PKCS#12 file holding the certificate and its private
# key, and SURABE_SIGN_PASSWORD, its password. Packing runs it on surabe.exe, the uninstaller and
# the installer; a program signed before is signed anew.
# Usage: scripts/sign-windows.sh PROGRAM...
set -euo pipefail
certificate=${SURABE_SIGN_PKCS12:?names no code-signing certificate}
[[ -r $certificate ]] || { echo "SURABE_SIGN_PKCS12: cannot read $certificate" >&2; exit 1; }
work=$(mktemp -d -t surabe-sign.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The password reaches osslsigncode in a file only this user reads, not on a command line that
# every user of the machine can see.
(umask 077 && printf '%s' "${SURABE_SIGN_PASSWORD-}" >"$work/password")
for program in "$@"; do
    osslsigncode sign -pkcs12 "$certificate" -readpass "$work/password" -h sha256 -n Surabe \
        -in "$program" -out "$work/signed" >/dev/null ||
        { echo "could not sign $program with $certificate" >&2; exit 1; }
    cp "$work/signed" "$program"
    rm "$work/signed"
done
