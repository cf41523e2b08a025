#!/usr/bin/env bash
# Makes the Wine prefix with Windows 10's window metrics once per build; the
# suite's shared prefix keeps Wine's defaults, which the pixel tests rely on.
#   prefixo_win10.sh WINE_RUN PREFIX REGFILE
set -eu
wine_run=$1 prefix=$2 reg=$3
. "$(dirname "$0")/comum.sh"
[ -f "$prefix/.lumora-ready" ] && { echo "the prefix is ready"; exit 0; }
passo "making the prefix and writing the metrics"
rm -rf "$prefix"
mkdir -p "$prefix"
reg_windows="Z:$(printf '%s' "$reg" | tr '/' '\\')"
LUMORA_WINEPREFIX=$prefix "$wine_run" regedit /S "$reg_windows" </dev/null >/dev/null 2>&1
# Wine writes the registry out when its server ends; the server is where
# wine-run keeps it, under /tmp.
passo "waiting for the prefix's server to end"
WINEPREFIX=$prefix TMPDIR=/tmp wineserver -w
touch "$prefix/.lumora-ready"
echo "the prefix is ready"
