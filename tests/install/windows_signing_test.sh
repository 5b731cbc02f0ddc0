#!/usr/bin/env bash
# The signed download. cpack in the Windows build folder, given a code-signing certificate as a
# publisher gives it (SURABE_SIGN_PKCS12 and SURABE_SIGN_PASSWORD; here a throwaway one made with
# openssl), packs a zip and an installer whose surabe.exe, installer and uninstaller carry its
# signature: osslsigncode verifies each against that certificate, and fails to against another;
# the signed surabe.exe, its signature taken off again, is the built one. The uninstaller is
# written by the installer: it is installed under Wine.
# Usage: windows_signing_test.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d -t surabe-signing.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A password with a space and a dollar sign, which a careless shell or command line would mangle.
# shellcheck disable=SC2016 # the dollar sign is part of the password
password='pass $word 1'
make_certificate() { # NAME: NAME.pem and NAME.p12
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Surabe test $1" \
        -addext extendedKeyUsage=codeSigning -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
    password=$password openssl pkcs12 -export -inkey "$work/$1.key" -in "$work/$1.pem" \
        -out "$work/$1.p12" -passout env:password
}
make_certificate publisher
make_certificate stranger

(cd "$build" && SURABE_SIGN_PKCS12=$work/publisher.p12 SURABE_SIGN_PASSWORD=$password \
    cpack -B "$work/packages" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack packed no signed download"; }
zip=$(find "$work/packages" -maxdepth 1 -name 'surabe-*-win64.zip')
installer=$(find "$work/packages" -maxdepth 1 -name 'surabe-*-win64.exe')
[ -f "$zip" ] && [ -f "$installer" ] || fail "cpack packed no zip and installer: $(ls "$work/packages")"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
"$here/../../scripts/wine-prefix.sh" "$WINEPREFIX"
DISPLAY='' wine "$installer" /S '/D=C:\Surabe' </dev/null >/dev/null 2>&1
installed=$WINEPREFIX/drive_c/Surabe

# Each row: what is signed, its file, and "built" where it is the built surabe.exe once unsigned.
signed=(
    "the zip's surabe.exe|$work/unpacked/surabe.exe|built"
    "the installer|$installer|"
    "the installed surabe.exe|$installed/surabe.exe|built"
    "the uninstaller|$installed/Uninstall.exe|"
)
for row in "${signed[@]}"; do
    IFS='|' read -r name file built <<<"$row"
    [ -f "$file" ] || fail "$name is missing"
    osslsigncode verify -CAfile "$work/publisher.pem" "$file" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log" >&2; fail "$name: no signature of the given certificate"; }
    ! osslsigncode verify -CAfile "$work/stranger.pem" "$file" >/dev/null 2>&1 ||
        fail "$name: verified against a certificate that did not sign it"
    if [ "$built" = built ]; then
        rm -f "$work/unsigned.exe"
        osslsigncode remove-signature -in "$file" -out "$work/unsigned.exe" >/dev/null
        cmp -s "$work/unsigned.exe" "$build/surabe.exe" || fail "$name, its signature taken off, is not the built surabe.exe"
    fi
done
echo "1 passed, 0 failed"
