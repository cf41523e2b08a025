#!/usr/bin/env bash
# Makes the Wine prefix with Windows 10's window metrics once per build; the
# suite's shared prefix keeps Wine's defaults, which the pixel tests rely on.
#   prefixo_win10.sh WINE_RUN PREFIX REGFILE
set -eu
wine_run=$1 prefix=$2 reg=$3
[ -f "$prefix/.lumora-ready" ] && exit 0
rm -rf "$prefix"
mkdir -p "$prefix"
reg_windows="Z:$(printf '%s' "$reg" | tr '/' '\\')"
LUMORA_WINEPREFIX=$prefix LUMORA_WINE_TIMEOUT=120 "$wine_run" regedit /S "$reg_windows" </dev/null >/dev/null 2>&1
WINEPREFIX=$prefix timeout 60 wineserver -w
touch "$prefix/.lumora-ready"
