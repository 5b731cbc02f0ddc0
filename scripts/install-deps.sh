#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Surabe need, only those missing.
# With --checks, also what the fuzzers and the memory checks of CI need; with --windows, what the
# Windows build needs: the mingw-w64 cross compilers, the tools that unpack and build Debian's
# source packages of Qt and the image libraries, Wine, NSIS and osslsigncode.
set -euo pipefail

packages=(
    cmake g++ make pkg-config        # build
    qt6-base-dev qt6-base-dev-tools  # Qt 6 Widgets, Qt Test and their tools
    qt6-base-private-dev             # the tests hand windows the window system's close as Qt's platforms do
    libgtest-dev                     # engine tests
    libfontconfig-dev                # the face fontconfig gives for Japanese
    libxxhash-dev                    # the picture file's fingerprint (xxHash, header only)
    libpng-dev libjpeg-dev           # PNG and JPEG pictures, read a row at a time
    libwebp-dev                      # WebP pictures, read a band of rows at a time
    liblcms2-dev                     # a picture's embedded colour profile, turned into sRGB
    libgif-dev                       # GIF pictures, read a row at a time
    fonts-noto-cjk                   # the default font must show Japanese
    fonts-dejavu-core                # a Latin face the tests make a tall-lined face of
    xvfb xdotool x11-utils x11-apps  # real-window tests (xdpyinfo, xwd)
    libx11-dev                       # a window closed as a window manager closes it
    weston qt6-wayland               # the Wayland start-up test, in a headless compositor
    desktop-file-utils appstream     # install checks of the desktop entry and metainfo
    dpkg-dev file fakeroot lintian   # the .deb package and Debian's checker of it
    man-db groff-base                # the manual pages' own check
)
case "${1:-}" in
--checks)
    packages+=(clang libclang-rt-dev valgrind)  # libFuzzer with the sanitizers; memcheck
    ;;
--windows)
    packages+=(
        g++-mingw-w64-x86-64-posix mingw-w64-tools  # the cross compilers, windres
        dpkg-dev ninja-build                        # Qt's source package, unpacked and built
        nasm                                        # libjpeg-turbo's SIMD code
        zlib1g-dev libpng-dev libjpeg-dev           # the image libraries' versions, built for Windows
        wine fonts-wine                             # the tests, run as Windows programs; Tahoma
        nsis                                        # the installer
        osslsigncode openssl                        # signing; the signing test's certificate
        git                                         # the commit's time; the reproducibility check's copy
    )
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
