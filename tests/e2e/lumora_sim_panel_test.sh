#!/usr/bin/env bash
# lumora-sim panel end to end: the real DLL's panel opened in the simulated
# host, clicked, and saved as a PNG of the client area; bad options give 2.
set -u
wine_run=$1 sim=$2 dll=$3 work=$4
. "$(dirname "$0")/comum.sh"
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
fail=0
rm -rf "$work"
mkdir -p "$work"
manter_wine "$wine_run" "$work"

passo "a click and a hover"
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
passo "a click that opens a menu"
"$wine_run" "$sim" panel --dll "$(winpath "$dll")" \
  --png "$(winpath "$work/menu.png")" --click 240,287 2>"$work/err-menu.txt"
status=$?
[ $status -eq 0 ] || { echo "a click that opens a menu gave status $status"; cat "$work/err-menu.txt"; fail=1; }

# Each fault named, status 2, and no picture. Columns: case | stderr fragment | arguments...
m=$(winpath "$dll") x=$(winpath "$work/x.png")
while IFS='|' read -r caso trecho args; do
  [ -n "$caso" ] || continue
  eval "set -- $args"
  passo "$caso"
  rm -f "$work/x.png"
  "$wine_run" "$sim" panel "$@" >/dev/null 2>"$work/err-opcao.txt"
  status=$?
  if [ $status -ne 2 ] || ! grep -qF -- "$trecho" "$work/err-opcao.txt" || [ -e "$work/x.png" ]; then
    echo "$caso: status $status (wanted 2), stderr without \"$trecho\" or a picture written:"
    cat "$work/err-opcao.txt"; fail=1
  fi
done <<EOF_CASES
png without a value|--png: needs a value|--dll "$m" --png
hover without a comma|--hover 10: not a point X,Y in pixels|--dll "$m" --png "$x" --hover 10
hover not a number|--hover abc: not a point X,Y in pixels|--dll "$m" --png "$x" --hover abc
click right of the client area|--click 320,10: outside the panel's 320x659 client area|--dll "$m" --png "$x" --click 320,10
click above the client area|--click 10,-1: outside the panel's 320x659 client area|--dll "$m" --png "$x" --hover 5,5 --click 10,-1
png in a folder that does not exist|$work/nao-existe/p.png: the folder $work/nao-existe does not exist|--dll "$m" --png "$(winpath "$work/nao-existe/p.png")"
EOF_CASES

[ $fail -eq 0 ] || exit 1
rm -rf "$work"
echo "lumora-sim saves the panel"
