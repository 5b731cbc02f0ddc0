#!/usr/bin/env bash
# Runs a Windows program through Wine on Windows' own platform, with Wine's desktop on a private
# X server: what a player's Windows draws, not the offscreen platform of the other tests.
# Usage: on_wine_desktop.sh PROGRAM [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/../e2e/xsession.sh"
# Wine's desktop stays on the display it was first made on: a server of the test's own.
wineserver -k 2>/dev/null || true
trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
start_x
wine "$@"
