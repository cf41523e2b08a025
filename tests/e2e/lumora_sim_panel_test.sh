#!/usr/bin/env bash
# lumora-sim panel end to end: the real DLL's panel opened in the simulated
# host, clicked, and saved as a PNG of the client area; bad options give 2.
set -u
wine_run=$1 sim=$2 dll=$3 work=$4
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
fail=0
mkdir -p "$work"
rm -f "$work/painel.png"

"$wine_run" "$sim" panel --dll "$(winpath "$dll")" --png "$(winpath "$work/painel.png")" \
  --click 160,112 --hover 84,150 2>"$work/err.txt"
status=$?
[ $status -eq 0 ] || { echo "panel exited with $status"; cat "$work/err.txt"; fail=1; }
# PNG signature, then the IHDR's width and height, big-endian.
sig=$(od -An -tx1 -N8 "$work/painel.png" 2>/dev/null | tr -d ' \n')
[ "$sig" = "89504e470d0a1a0a" ] || { echo "not a PNG: $sig"; fail=1; }
size=$(od -An -tx1 -j16 -N8 "$work/painel.png" 2>/dev/null | tr -d ' \n')
[ "$size" = "0000014000000293" ] || { echo "not 320 x 659: $size"; fail=1; }
grep -q 'host actions run: 40297 40020 1016' "$work/err.txt" ||
  { echo "the click on PARAR did not stop everything:"; cat "$work/err.txt"; fail=1; }

# FECHAR LACUNAS opens its popup menu; the tool must close it and go on.
LUMORA_WINE_TIMEOUT=60 "$wine_run" "$sim" panel --dll "$(winpath "$dll")" \
  --png "$(winpath "$work/menu.png")" --click 240,287 2>"$work/err-menu.txt"
status=$?
[ $status -eq 0 ] || { echo "a click that opens a menu gave status $status"; cat "$work/err-menu.txt"; fail=1; }

"$wine_run" "$sim" panel --dll "$(winpath "$dll")" --png "$(winpath "$work/x.png")" --hover 1 \
  >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || { echo "a bad --hover gave status $status, not 2"; fail=1; }

[ $fail -eq 0 ] && echo "lumora-sim saves the panel"
exit $fail
