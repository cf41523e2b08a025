#!/usr/bin/env bash
# The main job end to end: lumora-sim loads the real DLL under Wine and slices
# the shipped speech recording; a file it cannot read is refused with status 2.
set -u
wine_run=$1 sim=$2 dll=$3 fala=$4 work=$5
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | tr '/' '\\')"; }
fail=0
mkdir -p "$work"

out=$("$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$fala")" 2>"$work/err.txt")
status=$?
[ $status -eq 0 ] || { echo "slice exited with $status"; cat "$work/err.txt"; fail=1; }
header=$(printf '%s\n' "$out" | head -1 | tr -d '\r')
[ "$header" = "$(printf 'track\tposition\tlength\tfadein\tfadeout')" ] || { echo "bad header: $header"; fail=1; }
pieces=$(printf '%s\n' "$out" | tail -n +2 | grep -c .)
# Three sentences separated by long pauses, words inside them: several pieces.
[ "$pieces" -ge 3 ] || { echo "expected at least 3 pieces, got $pieces"; printf '%s\n' "$out"; fail=1; }
bad=$(printf '%s\n' "$out" | tail -n +2 | tr -d '\r' |
  awk -F'\t' 'NF!=5 || $1!=1 || $3<=0 || $4!="0.005000" || $5!="0.005000" {print}')
[ -z "$bad" ] || { echo "malformed or unfaded pieces:"; printf '%s\n' "$bad"; fail=1; }
grep -q 'item(s) kept' "$work/err.txt" || { echo "no summary on stderr"; cat "$work/err.txt"; fail=1; }

printf 'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x02\x00\x01\x00\x44\xac\x00\x00\x88\x58\x01\x00\x02\x00\x10\x00data\x00\x00\x00\x00' >"$work/adpcm.wav"
"$wine_run" "$sim" slice --dll "$(winpath "$dll")" "$(winpath "$work/adpcm.wav")" >/dev/null 2>"$work/err2.txt"
status=$?
[ $status -eq 2 ] || { echo "an ADPCM file gave status $status, not 2"; fail=1; }
grep -q 'adpcm.wav: unsupported encoding' "$work/err2.txt" || { echo "refusal does not name file and reason:"; cat "$work/err2.txt"; fail=1; }

[ $fail -eq 0 ] && echo "lumora-sim slices the speech example"
exit $fail
